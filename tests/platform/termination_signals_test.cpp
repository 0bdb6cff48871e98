#include "platform/termination_signals.h"

#include <pthread.h>

#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace {

bool blocked(int number) {
    sigset_t current;
    pthread_sigmask(SIG_BLOCK, nullptr, &current);
    return sigismember(&current, number) == 1;
}

}  // namespace

// Stop requests held back at the start reach the kiosk once it can answer them.
class TerminationSignalsTest : public QObject {
    Q_OBJECT

  private slots:
    void aRequestHeldBackArrivesOnceTaken() {
        holdTerminationSignals();
        // Pending, not delivered: without the hold this would end the test process.
        std::raise(SIGTERM);
        TerminationSignals stops;
        QSignalSpy requested(&stops, &TerminationSignals::requested);
        QVERIFY(!blocked(SIGTERM));
        QVERIFY(requested.wait(2000));
        QCOMPARE(requested.takeFirst().at(0).toInt(), SIGTERM);
    }

    // A second instance catches nothing, but must not leave the requests held back for good.
    void aSecondInstanceStillLetsRequestsThrough() {
        const TerminationSignals first;
        holdTerminationSignals();
        QTest::ignoreMessage(QtWarningMsg, "Stop requests from the system cannot be caught");
        const TerminationSignals second;
        QVERIFY(!blocked(SIGTERM));
        QVERIFY(!blocked(SIGINT));
        QVERIFY(!blocked(SIGHUP));
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "termination_signals_test.moc"
