// The home screen's patch check after its first frame: the notices, the pause and the restart.
#include <QElapsedTimer>
#include <QTest>

#include "screens/home_page.h"
#include "test_http_server.h"
#include "test_kiosk.h"

namespace {

using Status = PatchUpdater::Status;
using Request = FakePatchUpdater::Request;

struct Notice {
    QString text;
    qint64 displayMs = 0;
    qint64 atMs = 0;  // since the window was shown

    // Leaves out atMs, so the expected lists in the data rows can be written as text and duration
    // alone and match whatever the timing was. Only the pause test reads atMs.
    bool operator==(const Notice& other) const {
        return text == other.text && displayMs == other.displayMs;
    }
};

// One restart answer the test picks.
enum class RestartReply { accepted, refused, throws };

// The placeholder takes the whole patch label, not just a number: "Patch 5 pending" gives "Update
// ready. Restarting to install Patch 5 pending."
const QString readyText = QStringLiteral("Update ready. Restarting to install %1.");
const QString restartFailedText =
    QStringLiteral("Update ready, but auto-restart failed. Please restart the app manually.");

}  // namespace

// Qt Test keeps data table values as QVariant, so each of these types must be known to the
// meta-type system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(RestartReply)
Q_DECLARE_METATYPE(QList<Notice>)

namespace QTest {
// Lets a failed comparison of two notice lists print the differing entry, such as "some text (3000
// ms)". Qt Test frees the result with delete[], which is why it has to come from qstrdup.
template <>
char* toString(const Notice& notice) {
    return qstrdup(qPrintable(QStringLiteral("%1 (%2 ms)").arg(notice.text).arg(notice.displayMs)));
}
}  // namespace QTest

class HomeUpdateCheckTest : public QObject {
    Q_OBJECT

  private:
    // Declared before kiosk_, so it is also destroyed after it: the kiosk is built on this
    // server's address.
    std::unique_ptr<TestHttpServer> server_;
    std::unique_ptr<TestKiosk> kiosk_;
    QList<Notice> notices_;
    QElapsedTimer sinceShown_;

    // A kiosk whose pause before the restart is pauseMs; the updater is set up before the
    // first frame, which starts the check.
    void build(int pauseMs = 2000) {
        // The connection is made here, before show(), so a notice raised by the very first frame
        // is recorded too. The display time is read inside the handler because the signal carries
        // only the text.
        Durations durations;
        durations.pauseBeforeRestart = std::chrono::milliseconds(pauseMs);
        kiosk_ = std::make_unique<TestKiosk>(server_->baseUrl(), durations);
        Notices& notices = kiosk_->context().notices();
        connect(&notices, &Notices::shown, this, [this, &notices](const QString& text) {
            notices_.append({text, notices.displayTime().count(), sinceShown_.elapsed()});
        });
    }

    // The clock starts before the window is shown, so atMs is already valid for a notice raised
    // while show() is still running.
    void show() {
        sinceShown_.start();
        QVERIFY(kiosk_->show());
    }

    HomePage* home() { return kiosk_->window().findChild<HomePage*>(); }
    FakePatchUpdater& updater() { return kiosk_->updater(); }
    FakeRestart& restart() { return kiosk_->restart(); }

  private slots:
    // Runs before every test function and every data row, so no row sees the notices or server
    // replies of the one before.
    void init() {
        server_ = std::make_unique<TestHttpServer>();
        notices_.clear();
    }

    // The kiosk goes first, while the server it talks to still exists.
    void cleanup() {
        kiosk_.reset();
        server_.reset();
    }

    // Each row sets up the fake updater and the restart answer, then names the notices in their
    // expected order and the number of restart requests.
    void eachOutcomeHasItsNotice_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("current");  // 0: none
        QTest::addColumn<int>("next");     // 0: none
        QTest::addColumn<Status>("status");
        QTest::addColumn<Request>("failing");
        QTest::addColumn<RestartReply>("reply");
        QTest::addColumn<QList<Notice>>("notices");
        QTest::addColumn<int>("restarts");

        const Request none = Request::none;
        const RestartReply accepted = RestartReply::accepted;
        QTest::newRow("up to date")
            << true << 2 << 0 << Status::upToDate << none << accepted << QList<Notice>{} << 0;
        QTest::newRow("no updater in this install")
            << false << 0 << 0 << Status::upToDate << none << accepted
            << QList<Notice>{{"Shorebird not embedded in this install", 8000}} << 0;
        QTest::newRow("feed unreachable")
            << true << 2 << 0 << Status::unavailable << none << accepted
            << QList<Notice>{{"Shorebird server unavailable", 8000}} << 0;
        // Fails one step later than the next row, at the update instead of the check, yet the user
        // must see the same notice.
        QTest::newRow("the download fails")
            << true << 2 << 0 << Status::outdated << Request::update << accepted
            << QList<Notice>{{"Could not check for app updates. The installed version will keep "
                              "running.",
                              6000}}
            << 0;
        QTest::newRow("the check fails")
            << true << 2 << 0 << Status::outdated << Request::check << accepted
            << QList<Notice>{{"Could not check for app updates. The installed version will keep "
                              "running.",
                              6000}}
            << 0;
        QTest::newRow("patch 5 downloaded")
            << true << 4 << 0 << Status::outdated << none << accepted
            << QList<Notice>{{readyText.arg("Patch 5 pending"), 3000}} << 1;
        // The label must come from next here: with no current patch the fake would install 0 + 1 =
        // 1, but the notice has to say 4.
        QTest::newRow("patch 4 installed before, running the release")
            << true << 0 << 4 << Status::restartRequired << none << accepted
            << QList<Notice>{{readyText.arg("Patch 4 pending"), 3000}} << 1;
        // restarts stays 1 although the restart does not happen, because it counts requests. The
        // second notice follows the first one and does not replace it in the list.
        QTest::newRow("restart refused")
            << true << 4 << 0 << Status::outdated << none << RestartReply::refused
            << QList<Notice>{{readyText.arg("Patch 5 pending"), 3000}, {restartFailedText, 12000}}
            << 1;
        QTest::newRow("restart throws")
            << true << 4 << 0 << Status::outdated << none << RestartReply::throws
            << QList<Notice>{{readyText.arg("Patch 5 pending"), 3000}, {restartFailedText, 12000}}
            << 1;
    }

    void eachOutcomeHasItsNotice() {
        QFETCH(bool, available);
        QFETCH(int, current);
        QFETCH(int, next);
        QFETCH(Status, status);
        QFETCH(Request, failing);
        QFETCH(RestartReply, reply);
        QFETCH(QList<Notice>, notices);
        QFETCH(int, restarts);

        // A short pause keeps the rows quick; the 200 ms wait below leaves 150 ms beyond it for
        // the restart and its failure notice.
        build(50);
        updater().available = available;
        updater().current = current > 0 ? std::optional<int>(current) : std::nullopt;
        updater().next = next > 0 ? std::optional<int>(next) : std::nullopt;
        updater().status = status;
        updater().failing = failing;
        // A row with current 4 therefore downloads patch 5, the number its notice expects.
        updater().installsPatch = current + 1;
        if (reply == RestartReply::refused) {
            restart().answer = RestartAnswer{false, QStringLiteral("denied"), std::nullopt};
        } else if (reply == RestartReply::throws) {
            restart().failure = QStringLiteral("no such program");
        }
        show();
        const AppUpdateService& updates = kiosk_->context().appUpdates();
        // Both conditions are needed: before the check begins the service is not busy either, so
        // isBusy() alone could end the wait too early.
        QVERIFY(QTest::qWaitFor(
            [&] { return updates.phase() != AppUpdatePhase::idle && !updates.isBusy(); }));
        QTest::qWait(200);  // the pause and the restart, when there is one

        QCOMPARE(notices_, notices);
        QCOMPARE(restart().restarts, restarts);
    }

    // The restart is asked for only when the pause is over, after the notice.
    void theRestartWaitsForThePauseAfterTheNotice() {
        // The pause is long enough for the fixed 200 ms wait below to end well inside it, where
        // the restart count must still be 0.
        build(400);
        updater().current = 4;
        updater().status = Status::outdated;
        updater().installsPatch = 5;
        show();
        QVERIFY(QTest::qWaitFor([this] { return !notices_.isEmpty(); }));
        const qint64 noticeAt = notices_.first().atMs;
        QCOMPARE(restart().restarts, 0);
        QTest::qWait(200);
        QCOMPARE(restart().restarts, 0);
        QVERIFY(QTest::qWaitFor([this] { return restart().restarts == 1; }));
        // The limit is 20 ms under the 400 ms pause because a coarse Qt timer may fire up to 5
        // percent early.
        QVERIFY2(sinceShown_.elapsed() - noticeAt >= 380,
                 qPrintable(QString::number(sinceShown_.elapsed() - noticeAt)));
        QCOMPARE(kiosk_->context().appUpdates().phase(), AppUpdatePhase::restarting);
    }

    // A screen that goes away during a wait shows nothing and asks for no restart.
    void nothingHappensWhenTheScreenWentAway_data() {
        QTest::addColumn<bool>("duringTheCheck");
        QTest::newRow("during the check") << true;
        QTest::newRow("during the pause") << false;
    }

    void nothingHappensWhenTheScreenWentAway() {
        QFETCH(bool, duringTheCheck);
        build(300);
        updater().current = 4;
        updater().status = Status::outdated;
        updater().installsPatch = 5;
        // With the delay the check is still running when show() returns, so the screen can be
        // disposed in the middle of it. Without it the test waits for the notice, which marks the
        // start of the pause.
        updater().checkDelayMs = duringTheCheck ? 300 : 0;
        show();
        if (duringTheCheck) {
            QVERIFY(kiosk_->context().appUpdates().isBusy());
        } else {
            QVERIFY(QTest::qWaitFor([this] { return !notices_.isEmpty(); }));
        }
        // Counted before the disposal, since the pause case already has its ready notice and only
        // later ones would be wrong.
        const qsizetype noticesBefore = notices_.size();
        home()->dispose();
        // Outlasts the 300 ms check and the 300 ms pause together, so a restart that was merely
        // late would still be caught.
        QTest::qWait(800);

        QCOMPARE(notices_.size(), noticesBefore);
        QCOMPARE(restart().restarts, 0);
        // The check itself still ran to its end, so the footers of other screens follow it.
        QCOMPARE(kiosk_->context().appUpdates().phase(), AppUpdatePhase::restartRequired);
    }

    // The count is checked before show() as well, which proves that building the kiosk alone does
    // not mark the patch.
    void theFirstFrameMarksTheRunningPatchHealthy() {
        build();
        QCOMPARE(updater().healthyMarks, 0);
        show();
        QVERIFY(QTest::qWaitFor([this] { return updater().healthyMarks == 1; }));
    }
};

QTEST_MAIN(HomeUpdateCheckTest)
#include "home_update_check_test.moc"
