#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// The home screen's inactivity rule. A restart begins a run of ticks counted from 0; from the
// 15th tick on each tick reports the seconds left (120 minus the count); the 120th stops the run
// and reports the expiry. The timer stays stopped until the next restart.
//
class InactivityCountdown : public QObject {
    Q_OBJECT

  public:
    static constexpr int limitTicks = 120;
    static constexpr int noticeStartTick = 15;

    explicit InactivityCountdown(std::chrono::milliseconds tick, QObject* parent = nullptr);

    // The notice for that many seconds left.
    static QString noticeText(int remainingSeconds);

    // Throws the running count away and starts a new run.
    void restart();
    void stop();
    bool isRunning() const { return inactivityTimer_.isActive(); }

  signals:
    void secondsLeft(int remainingSeconds);
    void expired();

  private:
    void onTick();

    QTimer inactivityTimer_{this};
    int elapsedTicks_ = 0;
};
