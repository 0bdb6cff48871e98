/*
 * Runs the countdown on a 10 ms tick and checks its two signals by count, by value and by earliest
 * arrival. After restart() fourteen ticks pass in silence, ticks 15 to 119 each report what is
 * left, and tick 120 expires the count and stops it. The second test restarts a count that is
 * already reporting and expects the whole silent stretch again.
 */
#include "screens/inactivity_countdown.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

constexpr auto tick = 10ms;
// A coarse timer may fire up to 5% early; only lower bounds are asked, never upper ones.
constexpr qint64 earliest(int ticks) {
    // Multiplied before dividing, so the whole-number division costs less than a millisecond: 15
    // ticks give 14250 / 100 = 142 ms, 120 ticks give 1140 ms.
    return ticks * tick.count() * 95 / 100;
}

}  // namespace

// The real timer on a short tick: what counts is the number of ticks, not the tick's length.
class InactivityCountdownTest : public QObject {
    Q_OBJECT

  private slots:
    void itCountsDownFromTheFifteenthTickAndExpiresAtTheHundredAndTwentieth() {
        InactivityCountdown countdown(tick);
        QSignalSpy left(&countdown, &InactivityCountdown::secondsLeft);
        QSignalSpy expired(&countdown, &InactivityCountdown::expired);
        QElapsedTimer since;
        since.start();
        countdown.restart();
        QVERIFY(left.wait(5000));
        QVERIFY2(since.elapsed() >= earliest(15), qPrintable(QString::number(since.elapsed())));
        QVERIFY(expired.wait(10000));
        QVERIFY2(since.elapsed() >= earliest(120), qPrintable(QString::number(since.elapsed())));

        // Tick 15 reports 120 - 15 = 105 and tick 119 reports 1, which makes 105 reports; zero is
        // never reported, expired takes its place.
        QCOMPARE(left.count(), 105);
        for (int index = 0; index < left.count(); ++index) {
            QCOMPARE(left.at(index).at(0).toInt(), 105 - index);
        }
        QVERIFY(!countdown.isRunning());
        // Twenty more ticks would reveal a timer that kept running after the expiry.
        QTest::qWait(20 * tick.count());
        QCOMPARE(expired.count(), 1);
        QCOMPARE(left.count(), 105);
    }

    void aRestartThrowsTheRunningCountAway() {
        InactivityCountdown countdown(tick);
        QSignalSpy left(&countdown, &InactivityCountdown::secondsLeft);
        countdown.restart();
        QTRY_VERIFY_WITH_TIMEOUT(left.count() >= 5, 5000);
        QElapsedTimer since;
        since.start();
        countdown.restart();
        // Drops the old count's reports. The event loop has not run since restart(), so no tick of
        // the new count is lost.
        left.clear();
        QVERIFY(left.wait(5000));
        QCOMPARE(left.first().at(0).toInt(), 105);
        QVERIFY2(since.elapsed() >= earliest(15), qPrintable(QString::number(since.elapsed())));
    }
};

QTEST_GUILESS_MAIN(InactivityCountdownTest)
#include "inactivity_countdown_test.moc"
