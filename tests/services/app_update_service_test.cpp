/*
 * Checks how the update service moves through its phases while it looks for a patch, downloads it
 * and asks for a restart. A scene joins the real service to a fake updater and a fake restart, and
 * records each announced phase by name. The tests script the fakes, run the service's coroutines
 * to their end, and compare the result, the phases, the requests made and the log. A restart is
 * asked for only from the restartRequired phase, so the restart tests run a check first to get
 * there.
 */
#include "services/app_update_service.h"

#include <QCoroTask>
#include <QTest>

#include "fake_patch_updater.h"
#include "log_capture.h"

namespace {

using Status = PatchUpdater::Status;
using Request = FakePatchUpdater::Request;

// Gives phases as text so that lists of them can be compared and printed on a failure. The switch
// has no default, which lets a compiler warn about an enumerator it lacks; error leaves the switch
// and gets its name from the final return.
const char* phaseName(AppUpdatePhase phase) {
    switch (phase) {
        case AppUpdatePhase::idle:
            return "idle";
        case AppUpdatePhase::checking:
            return "checking";
        case AppUpdatePhase::downloading:
            return "downloading";
        case AppUpdatePhase::upToDate:
            return "upToDate";
        case AppUpdatePhase::restartRequired:
            return "restartRequired";
        case AppUpdatePhase::restarting:
            return "restarting";
        case AppUpdatePhase::unavailable:
            return "unavailable";
        case AppUpdatePhase::error:
            break;
    }
    return "error";
}

// Lets a data row write "no patch" as 0: 2 becomes an optional holding 2, while 0 becomes nullopt.
std::optional<int> patchOrNone(int patch) {
    return patch > 0 ? std::optional<int>(patch) : std::nullopt;
}

// The service over a fake updater and restart, with every phase it announced.
struct Scene {
    // The lambda keeps this scene's address, so the scene has to stay where it was built.
    // Connecting here, before a test can call the service, means that no phase is missed.
    Scene() {
        QObject::connect(&service, &AppUpdateService::phaseChanged, &service,
                         [this](AppUpdatePhase phase) { phases.append(phaseName(phase)); });
    }

    // waitFor runs an event loop until the coroutine ends, so delayed answers still arrive while
    // the test blocks here.
    AppUpdateResult check() { return QCoro::waitFor(service.checkAndInstallLatest()); }
    AppRestartResult restart() { return QCoro::waitFor(service.restartToApplyUpdate()); }

    // The fakes come before the service because it is built from them, and members are destroyed
    // in reverse order, so they also outlive it. The service refers to these objects, which is why
    // a test can still script them after the scene exists.
    FakePatchUpdater updater;
    FakeRestart restarter;
    AppUpdateService service{updater, restarter};
    QStringList phases;
};

}  // namespace

// Lets Qt Test keep these types in data columns. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace and before the first use as a column.
Q_DECLARE_METATYPE(AppUpdateResult)
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(RestartAnswer)

class AppUpdateServiceTest : public QObject {
    Q_OBJECT

  private slots:
    void checkEndsInItsPhaseAndResult_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("current");  // 0: none
        QTest::addColumn<int>("next");     // 0: none
        QTest::addColumn<Status>("status");
        QTest::addColumn<Request>("failing");
        QTest::addColumn<AppUpdateResult>("result");
        QTest::addColumn<QStringList>("phases");
        QTest::addColumn<QString>("lastMessage");  // "-": none
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("logLines");

        // One read of the patch state makes these two requests in this order. The rows build
        // longer sequences from it.
        const QStringList readState{"current", "next"};
        // Without an updater the service must not send it a single request, not even a read of the
        // current patch.
        QTest::newRow("no updater in this install")
            << false << 0 << 0 << Status::upToDate << Request::none << AppUpdateResult::unavailable
            << QStringList{"checking", "unavailable"} << "Shorebird not embedded in this install"
            << QStringList{} << QStringList{};
        // The state is read before the check, and an upToDate answer ends the run without a second
        // read.
        QTest::newRow("up to date on patch 2")
            << true << 2 << 2 << Status::upToDate << Request::none
            << AppUpdateResult::alreadyRunningLatest << QStringList{"checking", "upToDate"} << "-"
            << readState + QStringList{"check"}
            << QStringList{"Shorebird current patch: 2, next patch: 2",
                           "Shorebird update status: upToDate"};
        // Patch 3 is running and patch 4 is already installed, so nothing is downloaded. The state
        // is read again after the check.
        QTest::newRow("patch 4 installed before")
            << true << 3 << 4 << Status::restartRequired << Request::none
            << AppUpdateResult::restartAlreadyRequired << QStringList{"checking", "restartRequired"}
            << "-" << readState + QStringList{"check"} + readState
            << QStringList{"Shorebird update status: restartRequired"};
        // With both patches absent, the log says "base" for the current one and "none" for the
        // next.
        QTest::newRow("service unreachable")
            << true << 0 << 0 << Status::unavailable << Request::none
            << AppUpdateResult::unavailable << QStringList{"checking", "unavailable"}
            << "Shorebird server unavailable" << readState + QStringList{"check"}
            << QStringList{"Shorebird current patch: base, next patch: none",
                           "Shorebird update status: unavailable"};
        // The full path is read, check, update, read, check. No patch exists at the start, and the
        // second read finds patch 1, which the log line with "next patch: 1" shows.
        QTest::newRow("outdated: downloads and installs")
            << true << 0 << 0 << Status::outdated << Request::none
            << AppUpdateResult::downloadedRestartRequired
            << QStringList{"checking", "downloading", "restartRequired"} << "-"
            << readState + QStringList{"check", "update"} + readState + QStringList{"check"}
            << QStringList{"Shorebird update status: outdated",
                           "Shorebird current patch: base, next patch: 1"};
        // The first request fails, so neither the next patch nor the status is asked for. The
        // failure goes to the log, and lastMessage stays unset.
        QTest::newRow("reading the patch fails")
            << true << 0 << 0 << Status::upToDate << Request::readCurrent << AppUpdateResult::failed
            << QStringList{"checking", "error"} << "-" << QStringList{"current"}
            << QStringList{"Shorebird update failed: the fake updater failed at current"};
        QTest::newRow("the check fails")
            << true << 1 << 1 << Status::upToDate << Request::check << AppUpdateResult::failed
            << QStringList{"checking", "error"} << "-" << readState + QStringList{"check"}
            << QStringList{"Shorebird update failed: the fake updater failed at check"};
        // The downloading phase is announced before the update request, so it appears even though
        // the download fails. No second read follows.
        QTest::newRow("the download fails")
            << true << 1 << 1 << Status::outdated << Request::update << AppUpdateResult::failed
            << QStringList{"checking", "downloading", "error"} << "-"
            << readState + QStringList{"check", "update"}
            << QStringList{"Shorebird update failed: the fake updater failed at update"};
    }

    void checkEndsInItsPhaseAndResult() {
        QFETCH(bool, available);
        QFETCH(int, current);
        QFETCH(int, next);
        QFETCH(Status, status);
        QFETCH(Request, failing);
        QFETCH(AppUpdateResult, result);
        QFETCH(QStringList, phases);
        QFETCH(QString, lastMessage);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, logLines);

        Scene scene;
        scene.updater.available = available;
        scene.updater.current = patchOrNone(current);
        scene.updater.next = patchOrNone(next);
        scene.updater.status = status;
        scene.updater.failing = failing;
        // Created before the check, so that the lines logged during it are captured.
        LogCapture log;

        QCOMPARE(scene.check(), result);
        QCOMPARE(scene.phases, phases);
        // Mapping an absent message to "-" keeps it apart from a message that is present but
        // empty.
        QCOMPARE(scene.service.lastMessage().value_or("-"), lastMessage);
        QCOMPARE(scene.updater.requests, requests);
        // The service must be free again after failures too, or a later check would return at once
        // without doing anything.
        QVERIFY(!scene.service.isBusy());
        // The expected lines are searched for as parts of the log, so other lines may appear and
        // the order is not checked. The message names the line that was not found.
        for (const QString& line : logLines) {
            QVERIFY2(!log.linesContaining(line).isEmpty(), qPrintable(line));
        }
    }

    // The next label depends on both numbers: equal patches give the plain name, and a differing
    // next patch adds "pending".
    void labelsFollowTheReadPatches_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("currentLabel");
        QTest::addColumn<QString>("nextLabel");
        QTest::newRow("same patch") << 3 << 3 << "Patch 3"
                                    << "Patch 3";
        QTest::newRow("no patch at all") << 0 << 0 << ""
                                         << "";
        QTest::newRow("a newer one pending") << 3 << 4 << "Patch 3"
                                             << "Patch 4 pending";
        QTest::newRow("first patch pending") << 0 << 2 << ""
                                             << "Patch 2 pending";
        // With no next patch the label falls back to the running one, so current 5 and next 0 give
        // "Patch 5" for both.
        QTest::newRow("running a patch, none installed") << 5 << 0 << "Patch 5"
                                                         << "Patch 5";
    }

    void labelsFollowTheReadPatches() {
        QFETCH(int, current);
        QFETCH(int, next);
        QFETCH(QString, currentLabel);
        QFETCH(QString, nextLabel);

        Scene scene;
        // Before a check has read any patch, the label is empty.
        QCOMPARE(scene.service.currentPatchLabel(), QString());
        scene.updater.current = patchOrNone(current);
        scene.updater.next = patchOrNone(next);
        scene.check();
        QCOMPARE(scene.service.currentPatchLabel(), currentLabel);
        QCOMPARE(scene.service.nextPatchLabel(), nextLabel);
    }

    void secondCheckWhileBusyReturnsAtOnce() {
        Scene scene;
        // Holds the first check at the updater long enough for a second one to be started.
        scene.updater.checkDelayMs = 100;
        // A QCoro task starts running when it is called, up to its first suspension, so the
        // service is already busy on the next line.
        QCoro::Task<AppUpdateResult> first = scene.service.checkAndInstallLatest();
        QVERIFY(scene.service.isBusy());

        // Here alreadyRunningLatest means that the call was turned away, not that the patch was
        // found to be the latest; the first check has no answer yet.
        QCOMPARE(QCoro::waitFor(scene.service.checkAndInstallLatest()),
                 AppUpdateResult::alreadyRunningLatest);
        QCOMPARE(scene.phases, QStringList{"checking"});

        // A task can be moved but not copied, so it is handed over to waitFor.
        QCOMPARE(QCoro::waitFor(std::move(first)), AppUpdateResult::alreadyRunningLatest);
        QCOMPARE(scene.phases, (QStringList{"checking", "upToDate"}));
        // A single set of requests shows that the second call never reached the updater.
        QCOMPARE(scene.updater.requests, (QStringList{"current", "next", "check"}));
    }

    void checkFromRestartRequiredEndsThereAgain() {
        Scene scene;
        scene.updater.status = Status::outdated;
        QCOMPARE(scene.check(), AppUpdateResult::downloadedRestartRequired);
        // Nothing is scripted between the two checks, so this one sees what the first download
        // left behind and must not report a new download.
        QCOMPARE(scene.check(), AppUpdateResult::restartAlreadyRequired);
        QCOMPARE(scene.service.phase(), AppUpdatePhase::restartRequired);
        QCOMPARE(scene.service.nextPatchLabel(), QString("Patch 1 pending"));
    }

    // The reported text is chosen in order: the message, then the code, then a fixed text. With
    // "E42" and "The kiosk is locked" the message wins; with "E42" alone the code is shown.
    void restartAnswers_data() {
        QTest::addColumn<RestartAnswer>("answer");
        QTest::addColumn<QString>("failure");  // the facility fails with it when not empty
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");  // "-": none
        QTest::addColumn<QStringList>("phases");

        QTest::newRow("accepted") << RestartAnswer{true, {}, {}} << "" << true << "-"
                                  << QStringList{"restarting"};
        QTest::newRow("refused with a message")
            << RestartAnswer{false, QString("E42"), QString("The kiosk is locked")} << "" << false
            << "The kiosk is locked" << QStringList{"restarting", "restartRequired"};
        QTest::newRow("refused with a code only")
            << RestartAnswer{false, QString("E42"), {}} << "" << false << "E42"
            << QStringList{"restarting", "restartRequired"};
        QTest::newRow("refused without a reason")
            << RestartAnswer{false, {}, {}} << "" << false << "Unknown restart error"
            << QStringList{"restarting", "restartRequired"};
        // The answer would accept the restart, but the failure text makes the request itself fail,
        // and that text becomes the message.
        QTest::newRow("the request fails")
            << RestartAnswer{true, {}, {}} << "no process table" << false << "no process table"
            << QStringList{"restarting", "restartRequired"};
    }

    void restartAnswers() {
        QFETCH(RestartAnswer, answer);
        QFETCH(QString, failure);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QStringList, phases);

        Scene scene;
        // Brings the service to restartRequired, without which the restart would not be asked for.
        // The phases are then cleared so that the comparison sees those of the restart alone. A
        // failed one has to return to restartRequired, which leaves another attempt possible.
        scene.updater.status = Status::restartRequired;
        scene.check();
        scene.phases.clear();
        scene.restarter.answer = answer;
        scene.restarter.failure = failure;
        LogCapture log;

        const AppRestartResult result = scene.restart();
        QCOMPARE(result.success, success);
        QCOMPARE(result.message.value_or("-"), message);
        QCOMPARE(scene.phases, phases);
        QCOMPARE(scene.restarter.restarts, 1);
        // A failure is logged exactly once with the same text the caller gets. On success the
        // message is "-", and no such line may exist.
        QCOMPARE(log.linesContaining("App restart failed: " + message).size(), success ? 0 : 1);
    }

    void restartOutsideRestartRequiredIsNotAsked_data() {
        QTest::addColumn<Status>("status");  // of a check before; unavailable: no check
        QTest::newRow("idle") << Status::unavailable;
        QTest::newRow("up to date") << Status::upToDate;
    }

    // For the idle row the check is skipped, so the service keeps the phase it was built with; the
    // other row reaches upToDate first.
    void restartOutsideRestartRequiredIsNotAsked() {
        QFETCH(Status, status);
        Scene scene;
        if (status != Status::unavailable) {
            scene.updater.status = status;
            scene.check();
        }
        const AppUpdatePhase before = scene.service.phase();
        scene.phases.clear();

        const AppRestartResult result = scene.restart();
        QVERIFY(!result.success);
        // A restart that was never asked for carries no message, unlike a refused one, which gives
        // at least "Unknown restart error".
        QVERIFY(!result.message);
        QCOMPARE(scene.service.phase(), before);
        QVERIFY(scene.phases.isEmpty());
        QCOMPARE(scene.restarter.restarts, 0);
    }
};

// A QCoreApplication is enough here: the coroutines need an event loop, but nothing is drawn.
QTEST_GUILESS_MAIN(AppUpdateServiceTest)
#include "app_update_service_test.moc"
