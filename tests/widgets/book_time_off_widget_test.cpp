/*
 * Drives the time-off panel by clicks against a local test server, and checks what it shows, which
 * notices appear and which requests go out. Most tests set the server's replies, call openPanel,
 * wait with loaded() and then act; init and cleanup give each of them a fresh scene. A reply stays
 * in force for its path until another replaces it, so one that should differ has to be set before
 * the click that asks for it. Two tests build the whole clock screen instead, to see how the panel
 * behaves inside it.
 */
#include "widgets/book_time_off/book_time_off_widget.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

#include "clock_screen_scene.h"
#include "log_capture.h"
#include "notice_colours.h"
#include "sample_time_off.h"
#include "time_off_scene.h"
#include "view_driving.h"
#include "widgets/book_time_off/confirm_delete_dialog.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/book_time_off/time_off_request_form.h"
#include "widgets/book_time_off/time_off_requests_table.h"
#include "widgets/supervisor_searchable_dropdown.h"

namespace {

QJsonObject queryOf(const RecordedRequest& request) {
    QJsonObject items;
    // Each pair is cut at its first equals sign, so a value may contain further ones. Values are
    // not percent-decoded, and a repeated key keeps its last value.
    for (const QString& pair : request.query.split('&')) {
        items.insert(pair.section('=', 0, 0), pair.section('=', 1));
    }
    return items;
}

QString pageAsked(const TestHttpServer& server) {
    return queryOf(server.last(TimeOffScene::listPath)).value("page").toString();
}

// Where the panel's controls are on the window, to tap there again once they are hidden.
QList<QPoint> spotsOf(BookTimeOffWidget* panel) {
    QList<QPoint> spots;
    for (const char* name : {"requestTimeOffButton", "editRequest", "deleteRequest", "nextPage",
                             "previousPage", "retryTimeOffLoad"}) {
        // Controls that are not visible are left out, so the length of the list tells how many
        // were on show. A disabled button still counts.
        if (auto* widget = shown<QWidget>(panel, QLatin1String(name))) {
            // The centre goes through global coordinates into those of the window, because the
            // taps are sent to the window and not to the control.
            spots << widget->window()->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
        }
    }
    return spots;
}

// Keys as a keyboard sends them to the window and taps on the given spots of it.
void pressAndTap(QWidget* window, const QList<QPoint>& spots) {
    // Input sent to the QWindow takes Qt's usual way through focus, modal dialogs and disabled
    // controls. Sent straight to a widget, it would pass by part of what should block it.
    QWindow* handle = window->windowHandle();
    // Tab moves the focus on, Space presses a focused button and Return may trigger a default one.
    // Twelve rounds carry the focus over many controls.
    for (int step = 0; step < 12; ++step) {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return}) {
            QTest::keyClick(handle, key);
        }
    }
    // One step backwards tries the order of focus in the other direction too.
    QTest::keyClick(handle, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(handle, Qt::Key_Space);
    for (const QPoint& spot : spots) {
        QTest::mouseClick(handle, Qt::LeftButton, {}, spot);
    }
}

// Holds back the deletion the navigator asks for, so a popped screen stays disposed but there.
class DeletionHold : public QObject {
  public:
    explicit DeletionHold(QObject* target) { target->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true swallows the event deleteLater posts, so the target lives on until it is
        // deleted directly. Other events pass unchanged.
        return event->type() == QEvent::DeferredDelete;
    }
};

}  // namespace

class BookTimeOffWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TimeOffScene> scene_;
    // Declared after the scene, so that it is destroyed first: the panel works with the views the
    // scene gave it.
    std::unique_ptr<BookTimeOffWidget> panel_;

    // The first load follows from showing the panel, with no further call, so the list reply has
    // to be set before this.
    BookTimeOffWidget* openPanel() {
        panel_ = std::make_unique<BookTimeOffWidget>(scene_->views(), "u-7");
        panel_->resize(820, 620);
        panel_->show();
        return panel_.get();
    }

    // Runs the event loop while it waits, which lets the server's reply in. It gives false when
    // the time runs out, so callers wrap it in QVERIFY, and it returns at once if nothing is
    // loading.
    bool loaded() {
        return QTest::qWaitFor([this] { return !panel_->isLoading(); });
    }

    // Searched anew on each call and null while no form is visible, so the tests use it both to
    // wait for the form and to see that it has closed.
    TimeOffRequestForm* form() { return shown<TimeOffRequestForm>(panel_.get()); }

    QString notice() { return scene_->context().notices().text(); }

    // Sums up the pager in three texts, with a disabled button in parentheses: {"(Previous)",
    // "Page 1 of 3 (25 items)", "Next"} is the first of three pages. A hidden pager gives an empty
    // list.
    QStringList pagerTexts() {
        auto* pager = panel_->findChild<QWidget*>("timeOffPager");
        if (!pager->isVisible()) {
            return {};
        }
        return {panel_->findChild<QPushButton*>("previousPage")->isEnabled() ? "Previous"
                                                                             : "(Previous)",
                panel_->findChild<QLabel*>("pageLabel")->text(),
                panel_->findChild<QPushButton*>("nextPage")->isEnabled() ? "Next" : "(Next)"};
    }

  private slots:
    void init() {
        scene_ = std::make_unique<TimeOffScene>();
        // A fixed morning of 4 March 2025 keeps the dates the tests pick, 10 to 12 March, in the
        // future whenever they run.
        scene_->kiosk().clock().set(QDateTime(QDate(2025, 3, 4), QTime(8, 0)));
    }

    void cleanup() {
        // The panel goes before the scene whose views it uses.
        panel_.reset();
        scene_.reset();
    }

    void theFirstLoadShowsTheSpinnerThenTheRows() {
        // The last argument holds the reply back for 200 ms, long enough to see the spinner and
        // the disabled button.
        scene_->server().replyJson(TimeOffScene::listPath, 200,
                                   timeOffPageJson(sampleRequestsInEveryStatus()), 200);
        openPanel();
        QTRY_VERIFY(panel_->isLoading());
        QVERIFY(shown<QWidget>(panel_.get(), "timeOffSpinner"));
        QVERIFY(!panel_->findChild<QPushButton*>("requestTimeOffButton")->isEnabled());
        QVERIFY(loaded());
        QVERIFY(!shown<QWidget>(panel_.get(), "timeOffSpinner"));
        QCOMPARE(panel_->findChild<TimeOffRequestsTable*>()->requests().size(), 9);
        // The nine requests fit on one page, so the pager stays hidden.
        QCOMPARE(pagerTexts(), QStringList{});
        QCOMPARE(scene_->server().last(TimeOffScene::listPath).json().value("userId"), "u-7");
        QCOMPARE(pageAsked(scene_->server()), "1");
    }

    void anEmptyListShowsTheHint() {
        openPanel();
        QVERIFY(loaded());
        QVERIFY(shown<QLabel>(panel_.get(), "timeOffEmptyText"));
        QCOMPARE(pagerTexts(), QStringList{});
    }

    void thePagerReachesEveryPageTheBackendCounts() {
        // Ten rows out of a total of 25, which makes three pages. The third argument of the later
        // replies is the number of the first row: 11 on page 2 and 21 on page 3, where p-21 shows
        // that the new rows arrived.
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
        openPanel();
        QVERIFY(loaded());
        QCOMPARE(pagerTexts(), QStringList({"(Previous)", "Page 1 of 3 (25 items)", "Next"}));
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25, 11));
        QVERIFY(click(panel_.get(), "nextPage"));
        QVERIFY(loaded());
        QCOMPARE(pageAsked(scene_->server()), "2");
        QCOMPARE(pagerTexts(), QStringList({"Previous", "Page 2 of 3 (25 items)", "Next"}));
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(5, 25, 21));
        QVERIFY(click(panel_.get(), "nextPage"));
        QVERIFY(loaded());
        QCOMPARE(pagerTexts(), QStringList({"Previous", "Page 3 of 3 (25 items)", "(Next)"}));
        QCOMPARE(panel_->requests().first().id, "p-21");
        QVERIFY(click(panel_.get(), "previousPage"));
        QVERIFY(loaded());
        QCOMPARE(pageAsked(scene_->server()), "2");
    }

    void aPageWithoutACountHasNoNextPage() {
        // A count of 0 comes with 25 rows. The label then counts the rows themselves, 25 items on
        // 3 pages, but Next stays disabled and the table shows all 25 at once.
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(25, 0));
        openPanel();
        QVERIFY(loaded());
        QCOMPARE(pagerTexts(), QStringList({"(Previous)", "Page 1 of 3 (25 items)", "(Next)"}));
        QCOMPARE(panel_->findChild<TimeOffRequestsTable*>()->requests().size(), 25);
    }

    void aFailedLoadKeepsThePreviousPage() {
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
        openPanel();
        QVERIFY(loaded());
        scene_->server().replyJson(TimeOffScene::listPath, 500, QJsonObject{});
        QVERIFY(click(panel_.get(), "nextPage"));
        QVERIFY(loaded());
        QVERIFY2(notice().startsWith("Error loading requests: Exception: Error fetching time off "
                                     "requests: "),
                 qPrintable(notice()));
        QCOMPARE(scene_->context().notices().background(), notice_colour::red);
        // The page number moves on only with a successful load; otherwise the label would say page
        // 2 above the rows of page 1.
        QCOMPARE(panel_->currentPage(), 1);
        QCOMPARE(panel_->requests().first().id, "p-1");
    }

    void aCreatedRequestReloadsTheFirstPage() {
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
        openPanel();
        QVERIFY(loaded());
        // Leaving page 1 first gives the last check its meaning: the reload has to ask for page 1,
        // not for the page on show.
        QVERIFY(click(panel_.get(), "nextPage"));
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "requestTimeOffButton"));
        QTRY_VERIFY(form());
        QCOMPARE(form()->findChild<QLabel*>("formTitle")->text(), "Request Time-Off");
        QVERIFY(pickDate(form(), "startDateField", QDate(2025, 3, 10)));
        QVERIFY(pickDate(form(), "endDateField", QDate(2025, 3, 12)));
        QVERIFY(click(form(), "submitForm"));
        QVERIFY(loaded());
        QTRY_COMPARE(notice(), "Time-off request submitted successfully!");
        QCOMPARE(scene_->context().notices().background(), notice_colour::green);
        QVERIFY(!form());
        QCOMPARE(pageAsked(scene_->server()), "1");
        const QJsonObject body = scene_->server().last(TimeOffScene::addPath).json();
        // Only dates were picked; the times are the form's own, 09:00 for the start and 17:00 for
        // the end.
        QCOMPARE(body.value("startDate"), "2025-03-10T09:00:00.000");
        QCOMPARE(body.value("endDate"), "2025-03-12T17:00:00.000");
        QCOMPARE(body.value("status"), 1);
        QCOMPARE(body.value("userId"), "u-7");
        // No employee record is stored.
        QCOMPARE(body.value("fullName"), "Current User");
    }

    void theStoredEmployeeNamesTheRequest() {
        // The record is stored before the panel opens, so it is there whenever the name is read.
        scene_->kiosk().store().values.insert(
            "userInfo", QString::fromUtf8(QJsonDocument(ClockScreenScene::record(true)).toJson()));
        openPanel();
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "requestTimeOffButton"));
        QTRY_VERIFY(form());
        QVERIFY(pickDate(form(), "startDateField", QDate(2025, 3, 10)));
        // The same day for start and end is accepted as a request for one day.
        QVERIFY(pickDate(form(), "endDateField", QDate(2025, 3, 10)));
        QVERIFY(click(form(), "submitForm"));
        QTRY_COMPARE(notice(), "Time-off request submitted successfully!");
        const QJsonObject body = scene_->server().last(TimeOffScene::addPath).json();
        const QString name = ClockScreenScene::record(true).value("employeeName").toString();
        // Without this check, an empty name in the sample record could match an empty name in the
        // request and prove nothing.
        QVERIFY(!name.isEmpty());
        QCOMPARE(body.value("fullName"), name);
        QCOMPARE(body.value("createdByName"), name);
    }

    void anUpdateStaysOnThePage() {
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
        openPanel();
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "nextPage"));
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "editRequest"));
        QTRY_VERIFY(form());
        QCOMPARE(form()->findChild<QLabel*>("formTitle")->text(), "Edit Time-Off Request");
        // The form is sent back unchanged, so it must already hold valid dates from the request
        // being edited.
        QVERIFY(click(form(), "submitForm"));
        QTRY_COMPARE(notice(), "Time-off request updated successfully!");
        QCOMPARE(scene_->server().count(TimeOffScene::addPath), 0);
        // The server still answers page 2 with the rows of page 1, so the first row there is p-1
        // as well.
        QCOMPARE(scene_->server().last(TimeOffScene::updatePath).json().value("id"), "p-1");
        QCOMPARE(pageAsked(scene_->server()), "2");
        QCOMPARE(panel_->currentPage(), 2);
    }

    void aWithdrawalAsksFirst() {
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(3, 3));
        openPanel();
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "deleteRequest"));
        QTRY_VERIFY(shown<ConfirmDeleteDialog>(panel_.get()));
        auto* confirm = shown<ConfirmDeleteDialog>(panel_.get());
        QCOMPARE(confirm->findChild<QLabel*>("confirmText")->text(),
                 "Are you sure you want to delete this time-off request?");
        QVERIFY(click(confirm, "cancelDelete"));
        QTRY_VERIFY(!shown<ConfirmDeleteDialog>(panel_.get()));
        // That nothing is sent cannot be waited for, so a request sent by mistake gets 50 ms to
        // arrive before the counts are read.
        QTest::qWait(50);
        QCOMPARE(scene_->server().count(TimeOffScene::statusPath), 0);
        QCOMPARE(scene_->server().count(TimeOffScene::listPath), 1);

        QVERIFY(click(panel_.get(), "deleteRequest"));
        QTRY_VERIFY(shown<ConfirmDeleteDialog>(panel_.get()));
        QVERIFY(click(shown<ConfirmDeleteDialog>(panel_.get()), "confirmDeleteButton"));
        QTRY_COMPARE(notice(), "Time-off request deleted successfully!");
        const RecordedRequest withdrawal = scene_->server().last(TimeOffScene::statusPath);
        QCOMPARE(withdrawal.method, "PUT");
        // The raw text is compared, so the order of the members counts too. A withdrawal is a
        // change of status with a note, sent to the status path.
        QCOMPARE(withdrawal.body, R"({"id":"p-1","status":6,"notes":"BookTimeOff Deleted"})");
        QCOMPARE(scene_->server().count(TimeOffScene::listPath), 2);
    }

    void aWithdrawalReloadsThePageOnShow() {
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
        openPanel();
        QVERIFY(loaded());
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25, 11));
        QVERIFY(click(panel_.get(), "nextPage"));
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "deleteRequest"));
        QTRY_VERIFY(shown<ConfirmDeleteDialog>(panel_.get()));
        QVERIFY(click(shown<ConfirmDeleteDialog>(panel_.get()), "confirmDeleteButton"));
        QTRY_COMPARE(notice(), "Time-off request deleted successfully!");
        // Three loads: the first page, the second page, and the reload after the withdrawal.
        QCOMPARE(scene_->server().count(TimeOffScene::listPath), 3);
        QCOMPARE(pageAsked(scene_->server()), "2");
        QCOMPARE(panel_->currentPage(), 2);
    }

    // With nothing read yet, a failed load is no empty list: the panel says so and offers to
    // load again, and the next answer fills it.
    void aFailedFirstLoadOffersToTryAgain() {
        scene_->server().replyJson(TimeOffScene::listPath, 500, QJsonObject{});
        openPanel();
        QVERIFY(loaded());
        QVERIFY(notice().startsWith("Error loading requests: "));
        QCOMPARE(scene_->context().notices().background(), notice_colour::red);
        // The text for an empty list would tell the employee that there are no requests, which a
        // failed load cannot know.
        QVERIFY(!shown<QLabel>(panel_.get(), "timeOffEmptyText"));
        auto* failure = shown<QLabel>(panel_.get(), "timeOffLoadFailedText");
        QVERIFY(failure);
        QCOMPARE(failure->text(), "Could not load your requests");
        // Once the red notice has gone the panel still tells the same.
        scene_->context().notices().hide();
        QVERIFY(shown<QLabel>(panel_.get(), "timeOffLoadFailedText"));

        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(3, 3));
        QVERIFY(click(panel_.get(), "retryTimeOffLoad"));
        QVERIFY(loaded());
        QCOMPARE(scene_->server().count(TimeOffScene::listPath), 2);
        QVERIFY(!shown<QLabel>(panel_.get(), "timeOffLoadFailedText"));
        QCOMPARE(panel_->findChild<TimeOffRequestsTable*>()->requests().size(), 3);
    }

    void aFailedWithdrawalDoesNotReload() {
        scene_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(3, 3));
        scene_->server().replyJson(TimeOffScene::statusPath, 500, QJsonObject{});
        openPanel();
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "deleteRequest"));
        QTRY_VERIFY(shown<ConfirmDeleteDialog>(panel_.get()));
        QVERIFY(click(shown<ConfirmDeleteDialog>(panel_.get()), "confirmDeleteButton"));
        QTRY_VERIFY(
            notice().startsWith("Error deleting request: Exception: Error deleting time "
                                "off request: "));
        QVERIFY(loaded());
        // The one load is the first. After a failed withdrawal the rows on show are still right,
        // so no second one goes out.
        QCOMPARE(scene_->server().count(TimeOffScene::listPath), 1);
    }

    void aFailedCreateKeepsWhatTheEmployeeWrote() {
        scene_->server().replyJson(TimeOffScene::addPath, 500, QJsonObject{});
        openPanel();
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "requestTimeOffButton"));
        QTRY_VERIFY(form());
        QVERIFY(pickDate(form(), "startDateField", QDate(2025, 3, 10)));
        QVERIFY(pickDate(form(), "endDateField", QDate(2025, 3, 12)));
        form()->findChild<QPlainTextEdit*>("comment")->setPlainText("Visiting my parents");
        QVERIFY(click(form(), "submitForm"));
        QTRY_VERIFY(notice().startsWith(
            "Error submitting request: Exception: Error creating time off request: "));
        // The form is looked up again, as it has to be on screen after the failure with the dates
        // and the comment still in it.
        QTRY_VERIFY(form());
        QCOMPARE(form()->schedule().startDate, QDate(2025, 3, 10));
        QCOMPARE(form()->findChild<QPlainTextEdit*>("comment")->toPlainText(),
                 "Visiting my parents");
        QVERIFY(shown<QWidget>(form(), "submitErrorBox"));
        QCOMPARE(scene_->server().count(TimeOffScene::listPath), 1);
        QVERIFY(!panel_->isLoading());

        // Replaces the failing reply, so the second press of the same button succeeds without
        // anything being typed again.
        scene_->server().replyJson(TimeOffScene::addPath, 200, QJsonObject{{"success", true}});
        QVERIFY(click(form(), "submitForm"));
        QTRY_COMPARE(notice(), "Time-off request submitted successfully!");
        QVERIFY(!form());
        QCOMPARE(scene_->server().last(TimeOffScene::addPath).json().value("comment"),
                 "Visiting my parents");
    }

    // Each of the panel's waits, slowed, starts from the control a person pressed for it; keys
    // and taps during the wait start nothing more on the panel or on the clock screen around it.
    void nothingStartsWhileThePanelWaits_data() {
        QTest::addColumn<QString>("wait");
        QTest::newRow("load") << TimeOffScene::listPath;
        QTest::newRow("create") << TimeOffScene::addPath;
        QTest::newRow("withdraw") << TimeOffScene::statusPath;
    }

    void nothingStartsWhileThePanelWaits() {
        QFETCH(QString, wait);
        // This test needs the clock screen around the panel, so it uses a scene of its own instead
        // of the one from init.
        ClockScreenScene scene(ClockScreenScene::record(true));
        TestHttpServer& server = scene.server();
        server.replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
        // Creating and withdrawing are slow from the start, since nothing calls them before the
        // test does. The list has to answer quickly at first, or the panel would not be ready; it
        // is slowed further down.
        server.replyJson(TimeOffScene::addPath, 200, QJsonObject{{"success", true}}, 1500);
        server.replyJson(TimeOffScene::statusPath, 200, QJsonObject{{"success", true}}, 1500);
        server.replyJson(TimeOffScene::supervisorsPath, 200, TimeOffScene::supervisorsJson());
        QVERIFY(scene.open());
        // A clock-in pressed by mistake would go out at once.
        QVERIFY(scene.takePhoto());
        auto* tabs = scene.screen()->findChild<QTabWidget*>("clockTabs");
        QVERIFY(tapThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(1).center()));
        auto* panel = scene.screen()->findChild<BookTimeOffWidget*>();
        QTRY_VERIFY(panel->isVisible() && !panel->isLoading());
        // Taken while the controls are visible, because the wait may hide them and the taps should
        // still land where they were.
        const QList<QPoint> spots = spotsOf(panel);
        // Five of the six names: the button to retry shows only after a failed load.
        QCOMPARE(spots.size(), 5);

        if (wait == TimeOffScene::listPath) {
            server.replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25, 11), 1500);
            QVERIFY(click(panel, "nextPage"));
        } else if (wait == TimeOffScene::addPath) {
            QVERIFY(click(panel, "requestTimeOffButton"));
            QTRY_VERIFY(shown<TimeOffRequestForm>(panel));
            auto* form = shown<TimeOffRequestForm>(panel);
            QVERIFY(pickDate(form, "startDateField", QDate(2025, 3, 10)));
            QVERIFY(pickDate(form, "endDateField", QDate(2025, 3, 12)));
            QVERIFY(click(form, "submitForm"));
        } else {
            QVERIFY(click(panel, "deleteRequest"));
            QTRY_VERIFY(shown<ConfirmDeleteDialog>(panel));
            QVERIFY(click(shown<ConfirmDeleteDialog>(panel), "confirmDeleteButton"));
        }
        QTRY_VERIFY(panel->isLoading());
        QTRY_VERIFY(!shown<QDialog>(panel));
        // The slow request must have reached the server before the requests are counted, or it
        // would later look like one the taps had started. The list path stands at 2 because
        // opening the panel loaded it once.
        QTRY_COMPARE(server.count(wait), wait == TimeOffScene::listPath ? 2 : 1);
        const qsizetype requestsBefore = server.requests().size();
        pressAndTap(scene.screen()->window(), spots);
        // A tap that got through to the clock screen could have opened another screen, which would
        // appear here as a further route.
        QCOMPARE(scene.kiosk().navigator().routeNames(), QStringList({"/", "/clockInOutScreen"}));
        QVERIFY(!shown<QDialog>(panel));
        QVERIFY(panel->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isLoading(), 5000);

        // Nothing went out but the reload that follows a change.
        QStringList sent;
        for (const RecordedRequest& request : server.requests().mid(requestsBefore)) {
            sent << request.path;
        }
        // Turning a page is itself the load, so nothing follows it. A create or a withdrawal is
        // followed by one reload of the list, which was not slowed in those rows.
        QCOMPARE(sent, wait == TimeOffScene::listPath ? QStringList{}
                                                      : QStringList{TimeOffScene::listPath});
        QVERIFY(!scene.screen()->isPunching());
        QVERIFY(!shown<QDialog>(panel));
    }

    // The navigator disposes a popped screen at once and deletes it later: a reply that comes in
    // between must leave the panel alone.
    void aReplyAfterTheScreenWasPoppedTouchesNothing() {
        const LogCapture log;
        ClockScreenScene scene(ClockScreenScene::record(true));
        // A failing reply would normally raise a red notice, which makes a panel that still reacts
        // easy to notice. The 300 ms leave time to pop the screen first.
        scene.server().replyJson(TimeOffScene::listPath, 500, QJsonObject{}, 300);
        QVERIFY(scene.open());
        auto* tabs = scene.screen()->findChild<QTabWidget*>("clockTabs");
        QVERIFY(tapThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(1).center()));
        auto* panel = scene.screen()->findChild<BookTimeOffWidget*>();
        QTRY_COMPARE(scene.server().count(TimeOffScene::listPath), 1);
        QVERIFY(panel->isLoading());
        const QString noticeBefore = scene.kiosk().context().notices().text();

        // A QPointer becomes null when its object is deleted, so the check further down can tell
        // whether the screen still exists.
        QPointer<ClockInOutScreen> screen = scene.screen();
        const DeletionHold hold(screen);
        scene.kiosk().navigator().pop();
        QVERIFY(!screen->isMounted());
        // The log line shows that the failed reply has come in. Before that, an unchanged notice
        // would mean nothing.
        QTRY_VERIFY_WITH_TIMEOUT(
            !log.linesContaining("POST /BookTimeOff/GetAllBookTimeOff failed after").isEmpty(),
            5000);

        QVERIFY(screen);
        QCOMPARE(scene.kiosk().context().notices().text(), noticeBefore);
        // The panel still counts as loading because the reply was not allowed to change its state,
        // not even to end the wait.
        QVERIFY(panel->isLoading());
        // The hold swallowed the navigator's own deletion, so the test deletes the screen itself,
        // while the scene is still alive.
        delete screen;
    }

    void cancellingTheFormSendsNothing() {
        openPanel();
        QVERIFY(loaded());
        QVERIFY(click(panel_.get(), "requestTimeOffButton"));
        QTRY_VERIFY(form());
        QVERIFY(click(form(), "cancelForm"));
        QTRY_VERIFY(!form());
        // Gives a request sent by mistake time to arrive, as the counts below expect none.
        QTest::qWait(20);
        QCOMPARE(scene_->server().count(TimeOffScene::addPath), 0);
        QCOMPARE(scene_->server().count(TimeOffScene::listPath), 1);
        // After cancelling, the panel has to be ready for another request.
        QVERIFY(panel_->findChild<QPushButton*>("requestTimeOffButton")->isEnabled());
    }
};

QTEST_MAIN(BookTimeOffWidgetTest)
#include "book_time_off_widget_test.moc"
