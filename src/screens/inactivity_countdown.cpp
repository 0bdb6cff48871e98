/*
 * Counts timer ticks since the last restart and turns them into seconds-left reports and one
 * expiry.
 */
#include "screens/inactivity_countdown.h"

InactivityCountdown::InactivityCountdown(std::chrono::milliseconds tick, QObject* parent)
    : QObject(parent) {
    inactivityTimer_.setObjectName(QStringLiteral("inactivityTimer"));
    inactivityTimer_.setInterval(tick);
    // The seconds shown and the two minutes are counted in full.
    inactivityTimer_.setTimerType(Qt::PreciseTimer);
    connect(&inactivityTimer_, &QTimer::timeout, this, &InactivityCountdown::onTick);
}

QString InactivityCountdown::noticeText(int remainingSeconds) {
    return QStringLiteral("Due to inactivity, the application will be closed in %1 seconds")
        .arg(remainingSeconds);
}

void InactivityCountdown::restart() {
    elapsedTicks_ = 0;
    // Starting a running QTimer begins its interval anew, so the first tick comes a full interval
    // after the restart.
    inactivityTimer_.start();
}

void InactivityCountdown::stop() {
    inactivityTimer_.stop();
}

void InactivityCountdown::onTick() {
    ++elapsedTicks_;
    if (elapsedTicks_ >= limitTicks) {
        // Stopped before the signal, so a directly connected slot that calls restart() leaves the
        // timer running.
        inactivityTimer_.stop();
        emit expired();
        return;
    }
    if (elapsedTicks_ >= noticeStartTick) {
        // Tick 15 reports 105 and tick 119 reports 1; 0 is never reported, as tick 120 expires
        // instead.
        emit secondsLeft(limitTicks - elapsedTicks_);
    }
}
