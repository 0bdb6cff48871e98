/*
 * Runs the clock-in and clock-out screen against a test server, a fake camera and a location and
 * clock under the test's control, then checks the posted punch, the notice and the routes left
 * open. A test builds a ClockScreenScene from an employee record, opens it, takes a photo and
 * presses the punch button; a clock-out also needs work-done items tapped, unless the employee is
 * salaried. The press starts a site lookup, a selfie upload and the punch request, which finish in
 * the event loop, so results are awaited. Replies and delays must be set before the step they
 * shape.
 */
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "clock_screen_scene.h"
#include "fake_camera.h"
#include "notice_colours.h"
#include "sample_time_sheet.h"
#include "widgets/common/time_sheet_table.h"
#include "widgets/face_capture_widget.h"
#include "widgets/work_done_selection_widget.h"

namespace {

const QString punchPath = QStringLiteral("/Auth/CardAccess");
// The two colours of a punch turned down before anything is sent: dark red for errors, amber for a
// photo not yet taken.
const QColor darkRed(0x9E, 0x1E, 0x15);
const QColor amber(0xC8, 0x78, 0x14);

// Counts by prefix, so it does not matter how the path goes on for a single upload.
int uploads(ClockScreenScene& scene) {
    int count = 0;
    for (const RecordedRequest& request : scene.server().requests()) {
        count += request.path.startsWith(ClockScreenScene::blobPath) ? 1 : 0;
    }
    return count;
}

// allWidgets() also lists hidden and parentless widgets, so a view that is left behind after its
// screen has gone is still counted.
int workDoneViews() {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        count += qobject_cast<WorkDoneSelectionWidget*>(widget) ? 1 : 0;
    }
    return count;
}

// The record comes by value: the removal changes a copy, and a key that is not there leaves it as
// it was.
QJsonObject withoutKey(QJsonObject record, const QString& key) {
    record.remove(key);
    return record;
}

}  // namespace

// Each test builds its own scene as a local variable, so request counts, store and open screens do
// not carry over from one test to the next.
class ClockInOutScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void aClockInSendsTheRecordsShiftTypeAndNoWorkDone() {
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"), sampleTimeSheetRows());
        QVERIFY(scene.open());
        QCOMPARE(scene.screen()->tabTitles(), QStringList({"Time Sheet", "Book Time-Off"}));
        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        QTRY_COMPARE(scene.server().count(punchPath), 1);

        const QJsonObject body = scene.server().last(punchPath).json();
        QCOMPARE(body.value("cardId").toString(), QString("41702155"));
        QCOMPARE(body.value("isClockIn"), QJsonValue(true));
        // The key is spelled "puchType" in the request body, and the test has to ask for it in
        // that form.
        QCOMPARE(body.value("puchType").toString(), QString("Hourly"));
        QCOMPARE(body.value("workDone").toString(), QString(""));
        QCOMPARE(body.value("siteLocation").toString(), QString("VIVIDERE"));
        QCOMPARE(body.value("deviceName").toString(), QString("YARD-KIOSK-01"));
        // The scene's clock stands at 17:04:00. The time is sent with milliseconds and without a
        // zone or offset.
        QCOMPARE(body.value("dateTime").toString(), QString("2025-03-04T17:04:00.000"));
        // The direction of the punch picks the key of the selfie address. The other key is left
        // out altogether, not sent empty.
        QVERIFY(body.value("SelfieInUrl").toString().contains(ClockScreenScene::blobPath));
        QVERIFY(!body.contains("SelfieOutUrl"));

        // A successful punch closes the screen. The notice belongs to the kiosk's context, not to
        // the screen, so it can still be read afterwards.
        QTRY_COMPARE(scene.kiosk().navigator().routeNames(), QStringList({"/"}));
        QCOMPARE(scene.kiosk().context().notices().text(), QString("Clocked In successfully!"));
        QCOMPARE(scene.kiosk().context().notices().background(), notice_colour::green);
    }

    void aClockOutSendsThreeItemsInTapOrderAndTheOutSelfie() {
        ClockScreenScene scene(ClockScreenScene::record(false, "Hourly"), sampleTimeSheetRows());
        QVERIFY(scene.open());
        QCOMPARE(scene.screen()->tabTitles(),
                 QStringList({"Work Done", "Time Sheet", "Book Time-Off"}));
        QVERIFY(scene.takePhoto());
        // The order differs from the alphabetical one (Grain, Malt, Pulp), so the joined text
        // below can only match if the items are kept in the order of the taps.
        for (const QString item : {"Pulp", "Grain - Bulk to Bag", "Malt"}) {
            QVERIFY(scene.tapWorkDone(item));
        }
        scene.press("clockOutButton");
        QTRY_COMPARE(scene.server().count(punchPath), 1);
        const QJsonObject body = scene.server().last(punchPath).json();
        QCOMPARE(body.value("workDone").toString(), QString("Pulp, Grain - Bulk to Bag, Malt"));
        QCOMPARE(body.value("isClockIn"), QJsonValue(false));
        QVERIFY(body.contains("SelfieOutUrl"));
        QVERIFY(!body.contains("SelfieInUrl"));
        QTRY_COMPARE(scene.kiosk().context().notices().text(),
                     QString("Clocked Out successfully!"));
    }

    void aFailedUploadStillPostsWithoutASelfie() {
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"));
        // Refuses every upload whatever its full path. The punch must still go out, without either
        // selfie key, and the green notice mentions the failed upload.
        scene.server().replyUnder(ClockScreenScene::blobPath, 403);
        QVERIFY(scene.open());
        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        QTRY_COMPARE(scene.server().count(punchPath), 1);
        const QJsonObject body = scene.server().last(punchPath).json();
        QVERIFY(!body.contains("SelfieInUrl"));
        QVERIFY(!body.contains("SelfieOutUrl"));
        QTRY_COMPARE(scene.kiosk().context().notices().text(),
                     QString("Clocked In successfully, but selfie upload failed."));
        QCOMPARE(scene.kiosk().context().notices().background(), notice_colour::green);
        QTRY_COMPARE(scene.kiosk().navigator().depth(), 1);
    }

    void aRefusedPunchShowsTheBackendsReasonAndKeepsTheScreen() {
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"));
        // The status is 200, so the refusal lies in the body alone: "success" is false and the
        // first entry of "errors" becomes the notice.
        scene.server().replyJson(
            punchPath, 200,
            QJsonObject{{"success", false}, {"errors", QJsonArray{"Shift already open"}}});
        QVERIFY(scene.open());
        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        QTRY_COMPARE(scene.kiosk().context().notices().text(), QString("Shift already open"));
        QCOMPARE(scene.kiosk().context().notices().background(), notice_colour::red);
        // The punch has ended and the screen is still open, so the employee can press again.
        QVERIFY(!scene.screen()->isPunching());
        QCOMPARE(scene.kiosk().navigator().routeNames(), QStringList({"/", "/clockInOutScreen"}));
    }

    // Each row breaks one condition and meets the others, so the notice can be traced to that
    // condition. The missing photo has its own wording for each direction and a milder colour.
    void aPunchThatCannotGoAheadSaysWhy_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QStringList>("workDone");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QColor>("colour");
        const QString itemsNotice = "Error: Please select between 1 and 3 work done items!";
        QTest::newRow("card id missing")
            << withoutKey(ClockScreenScene::record(true), "cardId") << true << QStringList()
            << "Unable to clock in or out because the employee card ID is missing." << darkRed;
        QTest::newRow("no photo at a clock-in")
            << ClockScreenScene::record(true) << false << QStringList()
            << "Please capture your photo before clocking in" << amber;
        // One item is given, so the number of items is valid and only the photo is missing.
        QTest::newRow("no photo at a clock-out")
            << ClockScreenScene::record(false) << false << QStringList({"Pulp"})
            << "Please capture your photo before clocking out" << amber;
        QTest::newRow("no shift type")
            << withoutKey(ClockScreenScene::record(true), "shiftType") << true << QStringList()
            << "Error: Please select a shift type!" << darkRed;
        QTest::newRow("no work done at a clock-out")
            << ClockScreenScene::record(false) << true << QStringList() << itemsNotice << darkRed;
        // All four taps are accepted; the upper limit of three is applied when the button is
        // pressed.
        QTest::newRow("four work-done items")
            << ClockScreenScene::record(false) << true
            << QStringList({"Pulp", "Malt", "RAVA", "ZOR"}) << itemsNotice << darkRed;
    }

    void aPunchThatCannotGoAheadSaysWhy() {
        QFETCH(QJsonObject, record);
        QFETCH(bool, photo);
        QFETCH(QStringList, workDone);
        QFETCH(QString, notice);
        QFETCH(QColor, colour);
        ClockScreenScene scene(record);
        QVERIFY(scene.open());
        if (photo) {
            QVERIFY(scene.takePhoto());
        }
        for (const QString& item : workDone) {
            QVERIFY(scene.tapWorkDone(item));
        }
        // The screen has one button or the other depending on the record, so the name is taken
        // from the same field.
        scene.press(record.value("isClockIn").toBool() ? "clockInButton" : "clockOutButton");
        // Compared without waiting: these conditions are checked within the press itself, before
        // any lookup begins.
        QCOMPARE(scene.kiosk().context().notices().text(), notice);
        QCOMPARE(scene.kiosk().context().notices().background(), colour);
        // A count of zero means little right after the press. The pause gives a punch started by
        // mistake time to reach the server.
        QTest::qWait(200);
        QCOMPARE(scene.server().count(punchPath), 0);
        QCOMPARE(uploads(scene), 0);
        QVERIFY(!scene.screen()->isPunching());
    }

    void twoQuickPressesPostOnePunch() {
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"));
        // Keeps the first punch waiting for its site, so the second press falls while it is in
        // flight and must be ignored. Without the delay the first could be over too soon to prove
        // this.
        scene.kiosk().location().fixDelay = std::chrono::milliseconds(100);
        QVERIFY(scene.open());
        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        scene.press("clockInButton");
        QTRY_COMPARE(scene.kiosk().navigator().depth(), 1);
        QCOMPARE(scene.server().count(punchPath), 1);
        QCOMPARE(uploads(scene), 1);
    }

    void closingTheScreenDuringTheLookupPostsNothing() {
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"));
        // The lookup starts when the screen opens, so a full second leaves room to take the photo
        // and press while it is still running. The wait of 1200 ms below outlasts it, and its
        // result then comes to a screen already closed.
        scene.kiosk().location().fixDelay = std::chrono::milliseconds(1000);
        QVERIFY(scene.open());
        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        // Makes sure the pop really falls inside a punch; otherwise the zero counts below would
        // prove nothing.
        QVERIFY(scene.screen()->isPunching());
        scene.kiosk().navigator().pop();
        QTest::qWait(1200);
        QCOMPARE(scene.server().count(punchPath), 0);
        QCOMPARE(uploads(scene), 0);
        QVERIFY(!scene.kiosk().context().notices().isShowing());
    }

    void aFailingSiteLookupAbandonsThePunchQuietly() {
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"));
        // Set before the opening, so the lookup made there fails too. That is request 1, the first
        // press makes request 2, and the press after the failure is lifted makes request 3.
        scene.kiosk().location().failFix = true;
        QVERIFY(scene.open());
        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        QTRY_VERIFY(!scene.screen()->isPunching());
        QCOMPARE(scene.server().count(punchPath), 0);
        QVERIFY(!scene.kiosk().context().notices().isShowing());
        // A failed fix is made again at the next press, which then goes ahead.
        QCOMPARE(scene.kiosk().location().fixRequests, 2);
        scene.kiosk().location().failFix = false;
        scene.press("clockInButton");
        QTRY_COMPARE(scene.server().count(punchPath), 1);
        QCOMPARE(scene.kiosk().location().fixRequests, 3);
    }

    void theScreenMakesOneSiteFixForTheOfferAndThePunch() {
        ClockScreenScene scene(ClockScreenScene::record(false, "Hourly"));
        // With the lookup still slow, the screen needs the site for its work-done items and again
        // for the punch. Both have to share one request, so the count stays at 1.
        scene.kiosk().location().fixDelay = std::chrono::milliseconds(100);
        QVERIFY(scene.open());
        QVERIFY(scene.takePhoto());
        QVERIFY(scene.tapWorkDone("Pulp"));
        scene.press("clockOutButton");
        QTRY_COMPARE(scene.server().count(punchPath), 1);
        QCOMPARE(scene.kiosk().location().fixRequests, 1);
    }

    // The work-done view is made only where the layout shows it and never outlives the screen.
    void noWorkDoneViewOutlivesTheScreen_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<int>("shownViews");
        QTest::newRow("clock-in") << ClockScreenScene::record(true, "Hourly") << 0;
        QTest::newRow("clock-out") << ClockScreenScene::record(false, "Hourly") << 1;
        // A salaried employee gets no work-done view even at a clock-out, although the shift type
        // in the record is "Hourly".
        QTest::newRow("salaried clock-out")
            << ClockScreenScene::record(false, "Hourly", "salary") << 0;
    }

    void noWorkDoneViewOutlivesTheScreen() {
        QFETCH(QJsonObject, record);
        QFETCH(int, shownViews);
        {
            // The inner block ends the scene before the last count, so a view that only goes, or
            // stays behind, when the whole kiosk is destroyed is told apart from one removed by
            // the pop.
            ClockScreenScene scene(record);
            QVERIFY(scene.open());
            QTRY_COMPARE(workDoneViews(), shownViews);
            scene.kiosk().navigator().pop();
            // Awaited, because a popped screen is deleted later by the event loop and not within
            // pop().
            QTRY_COMPARE(workDoneViews(), 0);
        }
        QCOMPARE(workDoneViews(), 0);
    }

    void aCameraStepEndingAfterThePopShowsNothing_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("the camera opening") << int(FakeCamera::Step::Opening);
        QTest::newRow("the photo") << int(FakeCamera::Step::Capture);
    }

    // A popped screen is disposed at once and deleted later: a camera step that ends in between
    // must leave its view as it was and report no photo to the screen.
    void aCameraStepEndingAfterThePopShowsNothing() {
        QFETCH(int, step);
        const auto held = FakeCamera::Step(step);
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"));
        FakeCamera& camera = scene.kiosk().camera();
        // The hold has to be in place before the step begins. The camera starts with the screen,
        // so an opening is held before open(), while a capture is held only once the preview runs,
        // as the camera must first open normally.
        if (held == FakeCamera::Step::Opening) {
            camera.hold(held);
        }
        QVERIFY(scene.open());
        // A QPointer turns null when its widget is deleted, which lets the test tell a disposed
        // view from a deleted one.
        const QPointer<FaceCaptureWidget> view = scene.screen()->findChild<FaceCaptureWidget*>();
        QVERIFY(view);
        if (held == FakeCamera::Step::Capture) {
            QTRY_COMPARE(view->captureState(), FaceCaptureWidget::CaptureState::Previewing);
            camera.hold(held);
            scene.press("captureButton");
        }
        // The pop may only come once the step is really waiting in the camera. The state noted
        // next is the one that must survive the end of that step.
        QTRY_COMPARE(camera.waiting(held), 1);
        const FaceCaptureWidget::CaptureState before = view->captureState();
        QSignalSpy photos(view.data(), &FaceCaptureWidget::captured);

        scene.kiosk().navigator().pop();
        camera.letGo(held);
        // Runs whatever resumes after the camera step. Plain processEvents() calls leave the
        // deferred deletion pending here, whereas QTest::qWait() would also carry it out and
        // remove the view before it could be checked.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
        }
        QVERIFY2(view, "the screen was deleted before the step ended");
        QCOMPARE(camera.waiting(held), 0);
        QCOMPARE(view->captureState(), before);
        QCOMPARE(photos.count(), 0);

        // Carries out the pending deletion by hand. After it the view must be gone, and no camera
        // may be left unreleased even though its step ended after the pop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);
        QCOMPARE(camera.unreleased(), 0);
    }

    void aSalariedClockOutDropsTheWorkDoneTab() {
        ClockScreenScene scene(ClockScreenScene::record(false, "Hourly", "salary"));
        QVERIFY(scene.open());
        // The pay type "salary" overrides the record's "Hourly": the type becomes "Salaried" and
        // the "Work Done" tab goes. No item is tapped below, so the rule of one to three items
        // does not apply here.
        QTRY_COMPARE(scene.screen()->tabTitles(), QStringList({"Time Sheet", "Book Time-Off"}));
        QCOMPARE(scene.screen()->punchType(), QString("Salaried"));
        QVERIFY(scene.takePhoto());
        scene.press("clockOutButton");
        QTRY_COMPARE(scene.server().count(punchPath), 1);
        QCOMPARE(scene.server().last(punchPath).json().value("puchType").toString(),
                 QString("Salaried"));
    }

    void aSalariedClockInStartsAsSalariedWithTwoTabs() {
        // Written in capitals on purpose: the pay type is compared without regard to case.
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly", "SALARY"));
        QVERIFY(scene.open());
        QCOMPARE(scene.screen()->punchType(), QString("Salaried"));
        QCOMPARE(scene.screen()->tabTitles(), QStringList({"Time Sheet", "Book Time-Off"}));
    }

    void aShiftTypeChosenAtAClockInChangesTheTypeButNotTheTabs() {
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"));
        QVERIFY(scene.open());
        // The pill replaces the type taken from the record. The tabs stay at two, as a clock-in
        // has no "Work Done" tab to add or remove.
        scene.tap("shiftPill:Piece Work/Hourly");
        QCOMPARE(scene.screen()->punchType(), QString("Piece Work/Hourly"));
        QCOMPARE(scene.screen()->tabTitles(), QStringList({"Time Sheet", "Book Time-Off"}));
    }

    void aMissingOrBrokenRecordClosesTheScreen_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("no record") << QString();
        QTest::newRow("not JSON") << QString("{oops");
        // The text "true" is not accepted as a boolean. Guessing the direction of a punch from it
        // could book the wrong one, so the record counts as broken.
        QTest::newRow("isClockIn a text") << QString(R"({"isClockIn": "true"})");
    }

    void aMissingOrBrokenRecordClosesTheScreen() {
        QFETCH(QString, stored);
        ClockScreenScene scene(ClockScreenScene::record(true));
        // The kiosk is shown without scene.open(), so the test itself decides what is stored and
        // then pushes the route.
        QVERIFY(scene.kiosk().show());
        if (!stored.isEmpty()) {
            scene.kiosk().store().values.insert("userInfo", stored);
            // Must be announced before the push that causes the warning, and fails the test if the
            // warning does not come. With no record stored, none is expected.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading user info: "));
        }
        scene.kiosk().navigator().pushNamed("/clockInOutScreen");
        QTRY_COMPARE(scene.kiosk().navigator().depth(), 1);
    }

    // A failed fetch is not an empty period: the tab says so, and the screen stays usable.
    void aFailedTimesheetSaysSo_data() {
        QTest::addColumn<bool>("isClockIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shownPage");
        QTest::newRow("401") << true << 401 << QByteArray(R"({"errors":["no"]})")
                             << "timeSheetFailed";
        QTest::newRow("500 at a clock-out") << false << 500 << QByteArray() << "timeSheetFailed";
        QTest::newRow("garbage") << true << 200 << QByteArray("<html>oops") << "timeSheetFailed";
        // Valid JSON with status 200, but an object where a list belongs. It counts as a failure,
        // not as a period without rows.
        QTest::newRow("rows not a list")
            << true << 200 << QByteArray(R"({"rows":[]})") << "timeSheetFailed";
        QTest::newRow("empty period") << true << 200 << QByteArray("[]") << "timeSheetEmpty";
        // An empty period has its own page at a clock-out, so the expected name differs from the
        // row above for the same reply.
        QTest::newRow("empty period at a clock-out")
            << false << 200 << QByteArray("[]") << "noTimeSheetData";
    }

    void aFailedTimesheetSaysSo() {
        QFETCH(bool, isClockIn);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shownPage);
        ClockScreenScene scene(ClockScreenScene::record(isClockIn));
        scene.server().reply("/TimeSheet/GetAllTimeSheets", status, body);
        QVERIFY(scene.open());
        auto* page = scene.screen()->findChild<QStackedWidget*>("timeSheetPage");
        // The current page is either the table, which holds the expected text as a child, or a
        // plain page known by its object name; the cast gives null for the latter. isVisibleTo()
        // is used because the tab itself may lie behind another one.
        auto* table = qobject_cast<TimeSheetTable*>(page->currentWidget());
        // The table shows its own empty text.
        QCOMPARE(table ? table->findChild<QWidget*>(shownPage)->isVisibleTo(table)
                       : page->currentWidget()->objectName() == shownPage,
                 true);
        if (shownPage == "timeSheetFailed") {
            QCOMPARE(scene.screen()->findChild<QLabel*>("timeSheetFailedText")->text(),
                     QString("Could not load the timesheet"));
        }
        QVERIFY(scene.takePhoto());
        if (!isClockIn) {
            QVERIFY(scene.tapWorkDone("Pulp"));
        }
        scene.press(isClockIn ? "clockInButton" : "clockOutButton");
        // Whatever happened to the timesheet, a punch must still go through.
        QTRY_COMPARE(scene.server().count(punchPath), 1);
    }

    // The home screen's reset falls due in the middle of a punch: it waits for the notice.
    void anInactivityResetWaitsForThePunchInFlight() {
        Durations durations;
        // With a tick of one hour the real timer stays silent during the test; the loop below
        // fires it by hand, one call for each second of inactivity.
        durations.inactivityTick = std::chrono::hours(1);
        ClockScreenScene scene(ClockScreenScene::record(true, "Hourly"), {}, durations);
        // The answer takes 600 ms, which keeps the punch in flight while the 120 ticks of the full
        // inactivity time are sent.
        scene.server().replyJson(
            punchPath, 200,
            QJsonObject{{"success", false}, {"errors", QJsonArray{"Shift already open"}}}, 600);
        QVERIFY(scene.open());
        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        QVERIFY(scene.screen()->isPunching());
        // The timer belongs to the home screen beneath, so it is looked up through the window.
        auto* inactivity = scene.kiosk().window().findChild<QTimer*>("inactivityTimer");
        for (int tick = 0; tick < 120; ++tick) {
            QMetaObject::invokeMethod(inactivity, "timeout");
        }
        // The count has run out, yet both routes are still there. Once the answer has been shown
        // the delayed reset closes the screen, and the notice must outlast it so that the employee
        // can read the refusal.
        QCOMPARE(scene.kiosk().navigator().routeNames(), QStringList({"/", "/clockInOutScreen"}));
        QTRY_COMPARE(scene.kiosk().context().notices().text(), QString("Shift already open"));
        QTRY_COMPARE(scene.kiosk().navigator().routeNames(), QStringList({"/"}));
        QCOMPARE(scene.server().count(punchPath), 1);
        QVERIFY(scene.kiosk().context().notices().isShowing());
    }

    void theClockTicksEverySecond() {
        Durations durations;
        // The label reads the kiosk's clock at each refresh. A short refresh lets the test see the
        // change at once, while the time shown moves only by the 1000 ms advanced below.
        durations.clockRefresh = std::chrono::milliseconds(20);
        ClockScreenScene scene(ClockScreenScene::record(true), {}, durations);
        QVERIFY(scene.open());
        auto* time = scene.screen()->findChild<QLabel*>("appBarTime");
        QCOMPARE(time->text(), QString("05:04:00 PM"));
        scene.kiosk().clock().advance(1000);
        QTRY_COMPARE(time->text(), QString("05:04:01 PM"));
    }
};

QTEST_MAIN(ClockInOutScreenTest)
#include "clock_in_out_screen_test.moc"
