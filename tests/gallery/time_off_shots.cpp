/*
 * Builds the gallery pictures of the time-off screens: the panel, its table, the details, the
 * request form, the pickers and the supervisor dropdown. A state is reached by scripting the
 * scene's server before a widget is made, by handing over a prepared request, or by driving child
 * widgets found by object name. The helpers let the event loop run with Gallery::settle so that
 * replies and layouts arrive, and then pass the widget to gallery.shot. addTimeOffShots groups
 * related states in blocks and ends with the form drawn over windows of each terminal size.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "gallery.h"
#include "sample_time_off.h"
#include "time_off_scene.h"
#include "widgets/book_time_off/book_time_off_widget.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/book_time_off/request_details_dialog.h"
#include "widgets/book_time_off/time_off_request_form.h"
#include "widgets/book_time_off/time_off_requests_table.h"
#include "widgets/book_time_off/time_picker_dialog.h"
#include "widgets/common/network_pictures.h"
#include "widgets/common/theme.h"
#include "widgets/supervisor_searchable_dropdown.h"

namespace {

// Used both to resize the frame and to take the shot, so the panel settles at the size it is
// pictured in.
const QSize panelSize(820, 620);

// The white right-hand panel of the clock screen around the view.
std::unique_ptr<QWidget> panel(QWidget* view) {
    // Adding the view to the frame's layout makes the frame its parent, so callers can pass a bare
    // new widget and keep only the returned pointer.
    auto frame = Gallery::ground(theme::cardWhite);
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(view);
    return frame;
}

// Replies must be scripted on the scene before this call. Each call makes a new view, so a second
// call on the same scene starts at the first page again, and pressNext 1 ends on the second.
void panelShot(Gallery& gallery, const QString& name, TimeOffScene& scene, int pressNext = 0) {
    auto* view = new BookTimeOffWidget(scene.views(), QStringLiteral("u-7"));
    auto frame = panel(view);
    frame->resize(panelSize);
    frame->show();
    // The list has to be in before the first click, and each click needs its own wait before the
    // next one or the shot.
    Gallery::settle(300);
    for (int i = 0; i < pressNext; ++i) {
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("nextPage")),
                          Qt::LeftButton);
        Gallery::settle(300);
    }
    gallery.shot(name, *frame, panelSize);
}

// The sample at index 3 with its comment emptied and an approval filled in. It relies on the order
// of the samples: reordering them changes which status the details picture shows.
TimeOffRequestModel fullRequest() {
    TimeOffRequestModel request = sampleRequestsInEveryStatus().at(3);
    request.comment = QString();
    request.approvedDate = IsoDateTime(QDate(2025, 3, 4), QTime(14, 30), false);
    request.approvedBy = QStringLiteral("Grace Whitfield");
    return request;
}

// May be called repeatedly on one form to picture it before and after a step. The height is read
// from the size hint only after the wait, so messages that have appeared by then count towards it.
void formShot(Gallery& gallery, const QString& name, TimeOffRequestForm& form) {
    form.show();
    Gallery::settle(300);
    gallery.shot(name, form, QSize(875, form.sizeHint().height()));
}

// The picker's pictures come from the test server; the shot waits for them.
void pickerShot(Gallery& gallery, const QString& name, QWidget& frame) {
    // The size hint is read after the wait, so the height follows the dropdown's current state,
    // with 40 pixels to spare.
    Gallery::settle(300);
    gallery.shot(name, frame, QSize(520, frame.sizeHint().height() + 40));
}

// A new form over a kiosk window of each terminal size, brought into a state by the step, as the
// kiosk shows it: the window's picture with the dialog's drawn where it stands on it.
void formOverWindowShots(Gallery& gallery, const QString& name,
                         const std::function<void(TimeOffRequestForm&)>& step) {
    // Each size gets its own scene, window and form, so nothing the step did at one size shows at
    // the next. The form is a stack object that is handed the window, so it has to be destroyed
    // first; being declared after the window ensures that.
    for (const QSize size : Gallery::terminalSizes()) {
        TimeOffScene scene;
        auto window = Gallery::ground(theme::screenGround);
        window->resize(size);
        window->show();
        TimeOffRequestForm form(scene.views(), std::nullopt, "u-7", "Maria Lopez", "Mari",
                                window.get());
        // open() returns at once, so the step below can work on the visible form. A blocking
        // exec() would not return until the form was closed.
        form.open();
        Gallery::settle(300);
        step(form);
        Gallery::settle(300);
        // Grabbing the window leaves out the dialog, which is a top-level window of its own, so
        // the dialog is grabbed separately and painted in at its offset. A form at global (300,
        // 150) over a window at (100, 50) is drawn at (200, 100).
        QImage picture = window->grab().toImage();
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the picture is turned into a pixmap.
        QPainter(&picture).drawImage(window->mapFromGlobal(form.mapToGlobal(QPoint(0, 0))),
                                     form.grab().toImage());
        // gallery.shot takes a widget, so the composed picture is put into a label.
        QLabel shown;
        shown.setPixmap(QPixmap::fromImage(picture));
        gallery.shot(Gallery::sized(name, size), shown, size);
    }
}

// Fills the form and presses submit, which makes the form check its input. An empty reason leaves
// the reason box untouched, which is how the missing-reason state is made. The field is the object
// name of the text box to fill, "comment" or "otherReason". On a combo box that is not editable,
// setCurrentText ignores a text that is not in the list, so these labels must match the form's
// entries exactly.
void submitWith(TimeOffRequestForm& form, const QString& type, const QString& reason,
                const char* field, const QString& text) {
    form.findChild<QComboBox*>(QStringLiteral("requestType"))->setCurrentText(type);
    if (!reason.isEmpty()) {
        form.findChild<QComboBox*>(QStringLiteral("unpaidReason"))->setCurrentText(reason);
    }
    form.findChild<QPlainTextEdit*>(QLatin1String(field))->setPlainText(text);
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("submitForm")), Qt::LeftButton);
}

// Adds one form state per call, each pictured at every terminal size. The inputs sit at the edges
// of the form's checks: three spaces are to count as an empty reason, while "Moving", with six
// characters, is to count as too short.
void addFormOverWindowShots(Gallery& gallery) {
    formOverWindowShots(
        gallery, QStringLiteral("time-off-form-over-window-supervisor-chosen"),
        [](TimeOffRequestForm& form) {
            QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("supervisorToggle")),
                              Qt::LeftButton);
            // The list opened by the toggle needs a moment before its rows can be clicked.
            // findChild then returns a single match among the rows.
            Gallery::settle(50);
            QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("supervisorRow")),
                              Qt::LeftButton);
        });
    formOverWindowShots(gallery, QStringLiteral("time-off-form-over-window-comment-too-short"),
                        [](TimeOffRequestForm& form) {
                            submitWith(form, QStringLiteral("Vacation"), QString(), "comment",
                                       QStringLiteral("Short"));
                        });
    formOverWindowShots(gallery, QStringLiteral("time-off-form-over-window-reason-missing"),
                        [](TimeOffRequestForm& form) {
                            submitWith(form, QStringLiteral("Unpaid Leave"), QString(),
                                       "otherReason", QString());
                        });
    formOverWindowShots(gallery, QStringLiteral("time-off-form-over-window-other-reason-empty"),
                        [](TimeOffRequestForm& form) {
                            submitWith(form, QStringLiteral("Unpaid Leave"),
                                       QStringLiteral("Other"), "otherReason",
                                       QStringLiteral("   "));
                        });
    formOverWindowShots(gallery, QStringLiteral("time-off-form-over-window-other-reason-too-short"),
                        [](TimeOffRequestForm& form) {
                            submitWith(form, QStringLiteral("Unpaid Leave"),
                                       QStringLiteral("Other"), "otherReason",
                                       QStringLiteral("Moving"));
                        });
}

}  // namespace

// Each scene ends at its closing brace, so replies scripted in one block do not reach the next.
// Widgets are declared after the scene whose views they use and are therefore destroyed before it.
void addTimeOffShots(Gallery& gallery) {
    {
        TimeOffScene scene;
        // The list request stays unanswered, so the panel is still loading after any wait.
        scene.server().replyNever(TimeOffScene::listPath);
        panelShot(gallery, QStringLiteral("time-off-panel-loading"), scene);
    }
    {
        // No list reply is scripted, so this picture rests on the scene's default answer.
        TimeOffScene scene;
        panelShot(gallery, QStringLiteral("time-off-panel-empty"), scene);
    }
    {
        TimeOffScene scene;
        scene.server().replyJson(TimeOffScene::listPath, 200,
                                 timeOffPageJson(sampleRequestsInEveryStatus()));
        panelShot(gallery, QStringLiteral("time-off-panel-every-status"), scene);
    }
    {
        TimeOffScene scene;
        // With 10 requests to a page, 25 requests make three pages of 10, 10 and 5. The one
        // scripted reply serves both shots.
        scene.server().replyJson(TimeOffScene::listPath, 200, timeOffPageJson(10, 25));
        panelShot(gallery, QStringLiteral("time-off-panel-first-of-three-pages"), scene);
        panelShot(gallery, QStringLiteral("time-off-panel-second-of-three-pages"), scene, 1);
    }
    {
        auto frame = panel(new TimeOffRequestsTable);
        gallery.shot(QStringLiteral("time-off-table-empty"), *frame, panelSize);
    }
    {
        auto* table = new TimeOffRequestsTable;
        table->setRequests(sampleRequestsInEveryStatus());
        auto frame = panel(table);
        gallery.shot(QStringLiteral("time-off-table-every-status"), *frame, {1000, 720});
    }
    {
        RequestDetailsDialog details(fullRequest());
        gallery.shot(QStringLiteral("time-off-details"), details, details.sizeHint());
        RequestDetailsDialog plain(sampleRequestsInEveryStatus().at(0));
        gallery.shot(QStringLiteral("time-off-details-no-supervisor"), plain, plain.sizeHint());
    }
    {
        TimeOffScene scene;
        // Passing nullopt opens the form for a new request; the later blocks pass a request to
        // edit. The same form is kept for the second shot, which adds the outcome of the submit
        // click.
        TimeOffRequestForm form(scene.views(), std::nullopt, "u-7", "Maria Lopez", "Mari");
        formShot(gallery, QStringLiteral("time-off-form-new"), form);
        form.findChild<QPlainTextEdit*>(QStringLiteral("comment"))->setPlainText("Short");
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("submitForm")),
                          Qt::LeftButton);
        formShot(gallery, QStringLiteral("time-off-form-comment-too-short"), form);
    }
    {
        TimeOffScene scene;
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
        request.comment = QStringLiteral("Visiting my parents up north");
        TimeOffRequestForm form(scene.views(), request, "u-7", "Maria Lopez", "Mari");
        formShot(gallery, QStringLiteral("time-off-form-editing"), form);
        // The failure text is handed straight to the form, so no request has to fail on the
        // server.
        form.showSubmitFailure(QStringLiteral(
            "Error submitting request: Exception: Error updating time off request: The server "
            "refused the request (HTTP 500)."));
        formShot(gallery, QStringLiteral("time-off-form-submit-failed"), form);
    }
    {
        TimeOffScene scene;
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(5);
        // The sample is changed before the form is built from it. The short reason is merely
        // displayed in the first shot, and the submit click brings up its message for the second.
        request.status = 1;
        request.comment = QStringLiteral("Moving");
        TimeOffRequestForm form(scene.views(), request, "u-7", "Maria Lopez", "Mari");
        formShot(gallery, QStringLiteral("time-off-form-unpaid-other"), form);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("submitForm")),
                          Qt::LeftButton);
        formShot(gallery, QStringLiteral("time-off-form-other-reason-too-short"), form);
    }
    {
        TimeOffScene scene;
        scene.server().replyNever(TimeOffScene::supervisorsPath);
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(4);
        request.status = 1;
        TimeOffRequestForm form(scene.views(), request, "u-7", "Maria Lopez", "Mari");
        auto* reason = form.findChild<QComboBox*>(QStringLiteral("unpaidReason"));
        form.show();
        // Index -1 clears the reason that came with the request, so the submit click finds none
        // chosen. The supervisors request is never answered, which keeps that list loading in the
        // same picture.
        reason->setCurrentIndex(-1);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("submitForm")),
                          Qt::LeftButton);
        formShot(gallery, QStringLiteral("time-off-form-reason-missing-supervisors-loading"), form);
    }
    {
        TimeOffScene scene;
        scene.server().replyJson(TimeOffScene::supervisorsPath, 500, QJsonObject{});
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
        // Start and end fall on one day, so the end time can later be made equal to the start
        // time. The times are also held as texts, and both forms must agree.
        request.startDate = IsoDateTime(QDate(2025, 3, 11), QTime(9, 0), false);
        request.endDate = IsoDateTime(QDate(2025, 3, 11), QTime(17, 0), false);
        request.startTime = QStringLiteral("09:00:00");
        request.endTime = QStringLiteral("17:00:00");
        TimeOffRequestForm form(scene.views(), request, "u-7", "Maria Lopez", "Mari");
        form.show();
        Gallery::settle(200);
        // The same day ending at its start, then an end day before the start.
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("endTimeField")),
                          Qt::LeftButton);
        Gallery::settle(50);
        // The click opens the picker as a child of the form, so it can be found only after the
        // click and the short wait. Accepting 9:00 makes the end equal to the 9:00 start.
        auto* time = form.findChild<TimePickerDialog*>();
        time->setTime(QTime(9, 0));
        time->accept();
        Gallery::settle(50);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("endDateField")),
                          Qt::LeftButton);
        Gallery::settle(50);
        auto* date = form.findChild<DatePickerDialog*>();
        // 10 March is one day before the start on 11 March. The time is changed first, while both
        // days are still the same.
        date->setSelectedDate(QDate(2025, 3, 10));
        date->accept();
        formShot(gallery, QStringLiteral("time-off-form-date-and-time-messages"), form);
    }
    {
        TimeOffScene scene;
        TimePickerDialog time(QTime(9, 30));
        gallery.shot(QStringLiteral("time-off-time-picker"), time, time.sizeHint());
        DatePickerDialog date(QDate(2025, 3, 12), QDate(2025, 3, 5), QDate(2026, 3, 5));
        gallery.shot(QStringLiteral("time-off-date-picker"), date, date.sizeHint());
    }
    {
        TimeOffScene scene;
        // Declared before the frame, so the pictures outlive the dropdown that the frame owns and
        // that uses them.
        NetworkPictures pictures(5);
        auto frame = Gallery::ground(theme::cardWhite);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(20, 20, 20, 20);
        auto* picker = new SupervisorSearchableDropdown(
            pictures, scene.context().settings().employeePictureBaseUrl);
        layout->addWidget(picker);
        layout->addStretch();
        // One dropdown is driven through all the states below, each building on the one before, so
        // the order matters: loading is switched off before the error is set, and the error is
        // cleared before the supervisors arrive.
        picker->setLoading(true);
        pickerShot(gallery, QStringLiteral("supervisor-picker-loading"), *frame);
        picker->setLoading(false);
        picker->setErrorText(QStringLiteral(
            "Exception: Error fetching supervisors: The server refused the request (HTTP 500)."));
        pickerShot(gallery, QStringLiteral("supervisor-picker-failed"), *frame);
        picker->setErrorText(std::nullopt);
        picker->setSupervisors(TimeOffScene::supervisors());
        pickerShot(gallery, QStringLiteral("supervisor-picker-closed"), *frame);
        picker->setExpanded(true);
        pickerShot(gallery, QStringLiteral("supervisor-picker-open"), *frame);
        picker->findChild<QLineEdit*>(QStringLiteral("supervisorSearch"))->setText("JA");
        pickerShot(gallery, QStringLiteral("supervisor-picker-filtered"), *frame);
        // The search text is removed first, or the next picture would show the filtered list.
        picker->findChild<QLineEdit*>(QStringLiteral("supervisorSearch"))->clear();
        picker->setSelectedSupervisor(TimeOffScene::supervisors().at(1));
        pickerShot(gallery, QStringLiteral("supervisor-picker-chosen-open"), *frame);
        picker->setExpanded(false);
        pickerShot(gallery, QStringLiteral("supervisor-picker-chosen"), *frame);
    }
    addFormOverWindowShots(gallery);
}
