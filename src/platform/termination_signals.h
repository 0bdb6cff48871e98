#pragma once

#include <QObject>

class QSocketNotifier;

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
