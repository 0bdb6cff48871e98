// Every tappable thing of each screen and dialog takes a gloved finger: a hit area of at least
// 44x44, either its own size or a margin around a smaller drawing that acts as the drawing.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/theme.h"
#include "clock_screen_scene.h"
#include "sample_time_off.h"
#include "screens/clock_in_out_screen.h"
#include "shell/screen.h"
#include "temp_worker_scene.h"
#include "time_off_scene.h"
#include "view_driving.h"
#include "widgets/book_time_off/book_time_off_widget.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/book_time_off/time_off_request_form.h"
#include "widgets/book_time_off/time_picker_dialog.h"
#include "widgets/face_capture_widget.h"

namespace {

// Measured in widget coordinates. Taps are placed finger / 2 - 1 = 21 from the centre, just inside
// the square.
constexpr int finger = 44;

// A screen or dialog of the kiosk as the employee meets it, built from the usual test scenes.
class Stage {
  public:
    // Not owned: it points into one of the members below, so it must not be used after the Stage
    // is gone. It stays null until build() gets that far.
    QWidget* root = nullptr;

    // Brings up one named place and leaves root on the widget to search. Returns false when a step
    // fails or a wait runs out, so root may be used only after true.
    bool build(const QString& place) {
        if (place == "clock-out" || place == "photo taken") {
            clock_ = std::make_unique<ClockScreenScene>(ClockScreenScene::record(false));
            // "photo taken" is the clock-out screen carried one step further; the photo is tried
            // only once the screen is open.
            if (!clock_->open() || (place == "photo taken" && !clock_->takePhoto())) {
                return false;
            }
            root = clock_->screen();
            return true;
        }
        if (place == "quick clock-in" || place == "register") {
            temp_ = std::make_unique<TempWorkerScene>();
            if (!temp_->open(QStringLiteral("/registerScreen"))) {
                return false;
            }
            // Set before the waits below, because their lambdas search through root.
            root = temp_->screen();
            // The agencies are listed once the busy layer has gone.
            const bool listed = QTest::qWaitFor([this] {
                auto* agencies = root->findChild<QComboBox*>(QStringLiteral("companyList"));
                return agencies && agencies->count() > 0;
            });
            // "quick clock-in" is finished once the agencies are listed. "register" continues from
            // the same screen by pressing the mode switch.
            if (!listed || place == "quick clock-in") {
                return listed;
            }
            return temp_->press(QStringLiteral("modeSwitch")) &&
                   QTest::qWaitFor([this] { return previewing(); });
        }
        timeOff_ = std::make_unique<TimeOffScene>();
        // The clock is fixed before the panel or form is made, so what they take from it does not
        // depend on the day the test runs.
        timeOff_->kiosk().clock().set(QDateTime(QDate(2025, 3, 4), QTime(8, 0)));
        if (place == "time-off panel") {
            // The reply is in place before the panel exists, so it is ready whenever the panel
            // starts to load.
            timeOff_->server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
            panel_ = std::make_unique<BookTimeOffWidget>(timeOff_->views(), "u-7");
            panel_->resize(1000, 700);
            panel_->show();
            root = panel_.get();
            return QTest::qWaitFor([this] { return !panel_->isLoading(); });
        }
        form_ = std::make_unique<TimeOffRequestForm>(timeOff_->views(), std::nullopt, "u-7",
                                                     "Maria Lopez", "Mari");
        form_->open();
        root = form_.get();
        // The remaining places all start from the open form, and the supervisors must have arrived
        // before one can be picked from the list.
        if (!QTest::qWaitFor([this] { return !form_->isLoadingSupervisors(); })) {
            return false;
        }
        // The toggle has to be clicked first, since the second tap needs a button that is shown
        // inside the supervisor list.
        if (place == "supervisor chosen") {
            return click(form_.get(), QStringLiteral("supervisorToggle")) &&
                   tapThroughWindow(shown<QAbstractButton>(
                       form_->findChild<QWidget*>(QStringLiteral("supervisorList"))));
        }
        if (place == "date picker") {
            return opens<DatePickerDialog>(QStringLiteral("startDateField"));
        }
        if (place == "time picker") {
            return opens<TimePickerDialog>(QStringLiteral("startTimeField"));
        }
        // The plain form needs no further step. A misspelt place also ends up here and gives
        // false, so its row fails instead of testing the wrong screen.
        return place == "request form";
    }

  private:
    // Needs root to be set. A camera widget that is not there yet counts as not previewing, so the
    // wait simply goes on.
    bool previewing() const {
        auto* camera = root->findChild<FaceCaptureWidget*>();
        return camera && camera->captureState() == FaceCaptureWidget::CaptureState::Previewing;
    }

    // Clicks a form field and waits for a dialog of the given type to show under the form. Only
    // then does root move from the form to the dialog, so names are looked up in the picker.
    template <typename Dialog>
    bool opens(const QString& field) {
        if (!click(form_.get(), field) ||
            !QTest::qWaitFor([this] { return shown<Dialog>(form_.get()); })) {
            return false;
        }
        root = shown<Dialog>(form_.get());
        return true;
    }

    // Members are destroyed in reverse order, so the panel and form go before the time-off scene
    // whose views they were given. Scenes that a place does not need stay null.
    std::unique_ptr<ClockScreenScene> clock_;
    std::unique_ptr<TempWorkerScene> temp_;
    std::unique_ptr<TimeOffScene> timeOff_;
    std::unique_ptr<BookTimeOffWidget> panel_;
    std::unique_ptr<TimeOffRequestForm> form_;
};

// A finger's tap at the edge of the 44x44 square around the button's centre, on the sides where
// the button is drawn smaller, clicks it.
void checkButton(QAbstractButton* button) {
    // A button that is big enough in both directions passes by its size alone, without being
    // tapped.
    if (button->width() >= finger && button->height() >= finger) {
        return;
    }
    // For a button 32 high the centre is at y = 15, so the tap lands at 15 - 22 + 1 = -6, above
    // the drawing. A side that is already 44 or more keeps the centre, and a button small both
    // ways is tapped at the upper left corner of the square.
    const QPoint centre = button->rect().center();
    const QPoint edge(button->width() < finger ? centre.x() - finger / 2 + 1 : centre.x(),
                      button->height() < finger ? centre.y() - finger / 2 + 1 : centre.y());
    // The spy must exist before the tap. Exactly one click is wanted, so a tap that is handled
    // twice fails as well.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QVERIFY(tapThroughWindow(button, edge));
    QVERIFY2(clicked.count() == 1, qPrintable(QStringLiteral("%1 drawn %2x%3 missed at %4,%5")
                                                  .arg(button->objectName())
                                                  .arg(button->width())
                                                  .arg(button->height())
                                                  .arg(edge.x())
                                                  .arg(edge.y())));
}

// Measures column 0 of the rows from firstRow on. The row count is checked first, as an empty list
// would otherwise pass with nothing measured. A failing QVERIFY leaves only this helper, but the
// test is still marked as failed.
void checkRows(QAbstractItemView* view, int firstRow) {
    QVERIFY(view->model()->rowCount() > firstRow);
    for (int row = firstRow; row < view->model()->rowCount(); ++row) {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QVERIFY2(
            cell.height() >= finger && cell.width() >= finger,
            qPrintable(
                QStringLiteral("row %1 is %2x%3").arg(row).arg(cell.width()).arg(cell.height())));
    }
}

}  // namespace

// Runs one check per place and control, each on a freshly built Stage, so a tap in one row cannot
// change what the next one sees.
class TouchTargetsTest : public QObject {
    Q_OBJECT

  private slots:
    // Sizes come from the kiosk's style sheet as much as from the widgets.
    void initTestCase() { theme::apply(*qApp); }

    void everyTappableThingTakesAFinger_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Names the row after its place and control, for example "register: modeSwitch". The kind
        // selects the branch in the test, and "button" is the default.
        const auto row = [](const char* place, const char* name, const char* kind = "button") {
            QTest::addRow("%s: %s", place, name) << place << name << kind;
        };
        row("clock-out", "captureButton");
        row("clock-out", "clockOutButton");
        row("clock-out", "cancelButton");
        row("clock-out", "workDonePill");
        row("clock-out", "clockTabs", "tabs");
        row("photo taken", "retakeChip");
        // An "area" is only measured, not tapped, so the widget itself must reach 44 both ways and
        // no margin around it counts.
        row("quick clock-in", "modeSwitch", "area");
        row("register", "captureButton");
        row("register", "modeSwitch", "area");
        row("register", "shiftPill:Hourly", "area");
        row("register", "companyList", "drop-down");
        row("register", "registerButton");
        row("register", "resetButton");
        row("time-off panel", "viewDetails");
        row("time-off panel", "editRequest");
        row("time-off panel", "deleteRequest");
        row("time-off panel", "requestTimeOffButton");
        row("time-off panel", "nextPage");
        row("request form", "closeForm");
        row("request form", "requestType", "drop-down");
        row("request form", "priority", "drop-down");
        row("request form", "supervisorToggle");
        row("request form", "supervisorSearch", "area");
        row("request form", "startDateField");
        row("request form", "submitForm");
        row("supervisor chosen", "removeSupervisor");
        row("date picker", "datePickerCalendar", "days");
        // The names starting with qt_calendar_ are those QCalendarWidget gives its own inner
        // parts, so they have to be spelt as Qt has them.
        row("date picker", "qt_calendar_prevmonth");
        row("date picker", "qt_calendar_nextmonth");
        row("date picker", "qt_calendar_monthbutton");
        row("date picker", "pickerOk");
        row("time picker", "hourUp");
        row("time picker", "minuteDown");
        row("time picker", "pickerOk");
    }

    void everyTappableThingTakesAFinger() {
        QFETCH(QString, place);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        Stage stage;
        QVERIFY(stage.build(place));
        if (kind == "button") {
            // The lookup may give null, so it is verified before checkButton uses the pointer.
            auto* button = shown<QAbstractButton>(stage.root, name);
            QVERIFY(button);
            checkButton(button);
        } else if (kind == "area") {
            auto* field = shown<QWidget>(stage.root, name);
            QVERIFY(field);
            QVERIFY(field->width() >= finger && field->height() >= finger);
        } else if (kind == "tabs") {
            auto* tabs = shown<QTabWidget>(stage.root, name);
            QVERIFY(tabs);
            for (int tab = 0; tab < tabs->count(); ++tab) {
                // Each tab is measured by itself, since a tall or wide tab bar says nothing about
                // a single narrow tab.
                const QRect area = tabs->tabBar()->tabRect(tab);
                QVERIFY(area.height() >= finger && area.width() >= finger);
            }
        } else if (kind == "drop-down") {
            auto* box = shown<QComboBox>(stage.root, name);
            QVERIFY(box);
            // The list is opened and waited for first, because its rows are measured as they are
            // laid out in the visible popup. checkRows returns here even on failure, so the popup
            // is closed again either way.
            box->showPopup();
            QTRY_VERIFY(box->view()->isVisible());
            checkRows(box->view(), 0);
            box->hidePopup();
        } else {
            auto* calendar = shown<QCalendarWidget>(stage.root, name);
            QVERIFY(calendar);
            // Row 0 holds the day names; the six weeks follow, every one of them in sight.
            auto* days = calendar->findChild<QAbstractItemView*>("qt_calendar_calendarview");
            checkRows(days, 1);
            // Tall rows alone are not enough: the last week could have its full height and still
            // be cut off at the bottom.
            const QModelIndex lastWeek = days->model()->index(days->model()->rowCount() - 1, 0);
            // visualRect is relative to the view's viewport, so the corner is mapped into the
            // calendar before the two rectangles can be compared.
            const QRect lastWeekShown(
                days->viewport()->mapTo(calendar, days->visualRect(lastWeek).topLeft()),
                days->visualRect(lastWeek).size());
            QVERIFY2(calendar->rect().contains(lastWeekShown),
                     "the last week lies outside the calendar");
        }
    }

    // The drawn Capture button stays 32 high; a finger just above or below it takes the photo.
    void captureTakesAPressJustOutsideItsDrawing_data() {
        QTest::addColumn<int>("offset");
        // The offsets are -21 and 21 from the centre. With a height of 32 and the centre at 15
        // they reach y = -6 and y = 36, while the drawing covers 0 to 31.
        QTest::newRow("above") << -(finger / 2 - 1);
        QTest::newRow("below") << finger / 2 - 1;
    }

    void captureTakesAPressJustOutsideItsDrawing() {
        QFETCH(int, offset);
        ClockScreenScene scene(ClockScreenScene::record(false));
        QVERIFY(scene.open());
        auto* camera = scene.screen()->findChild<FaceCaptureWidget*>();
        // The press must wait for the live preview, the state from which this test expects a photo
        // to be taken.
        QTRY_VERIFY(camera->captureState() == FaceCaptureWidget::CaptureState::Previewing);
        auto* capture = shown<QAbstractButton>(camera, "captureButton");
        // The offsets rely on this height; a taller drawing could contain the points and make the
        // test meaningless.
        QCOMPARE(capture->height(), 32);
        const QPoint outside = capture->rect().center() + QPoint(0, offset);
        // Makes sure the press really falls outside the button, so that an ordinary hit cannot
        // pass for one in the margin.
        QVERIFY(!capture->rect().contains(outside));
        QVERIFY(tapThroughWindow(capture, outside));
        // The state is polled because the photo need not be there when the tap returns.
        QTRY_VERIFY(camera->captureState() == FaceCaptureWidget::CaptureState::Captured);
    }
};

// Creates the application object that initTestCase styles through qApp before the first row runs.
QTEST_MAIN(TouchTargetsTest)
#include "touch_targets_test.moc"
