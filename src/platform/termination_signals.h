#pragma once

#include <QObject>

class QSocketNotifier;

// Holds stop requests back until a TerminationSignals takes them, so one that comes before the
// application object exists ends in a clean stop too. Called before any thread starts: a thread
// keeps the signal mask it started with, and the first TerminationSignals releases it on its own.
void holdTerminationSignals();

// Turns a request to stop the process (SIGTERM, SIGINT, SIGHUP on POSIX systems) into the Qt
// signal requested() on the GUI thread. The handler only writes one byte to a pipe; everything
// else runs from the event loop. One instance per process, made after the application object.
class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  signals:
    void requested(int signalNumber);

  private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};
