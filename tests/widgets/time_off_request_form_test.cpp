/*
 * Drives the time-off request form as a user would: opens it on a TimeOffScene, picks dates, times
 * and choices, submits, and compares the TimeOffRequestModel it hands over or the message it
 * shows. init() makes a fresh scene for each test and data row, and the helpers work on the one
 * form held in form_, so open() or openOverWindow() must come before them. Some tests put the form
 * over the kiosk window to measure its size and place. The last one builds a whole clock screen
 * instead and closes it while a reply or a dialog is pending.
 */
#include "widgets/book_time_off/time_off_request_form.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "clock_screen_scene.h"
#include "notice_colours.h"
#include "sample_time_off.h"
#include "time_off_scene.h"
#include "view_driving.h"
#include "widgets/book_time_off/book_time_off_widget.h"
#include "widgets/book_time_off/confirm_delete_dialog.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/book_time_off/time_picker_dialog.h"
#include "widgets/supervisor_searchable_dropdown.h"

namespace {

// Gives the texts of the labels that carry the fieldError property and are visible. isVisible() is
// false while the form itself is not shown, so call this only on an open form: on a closed one the
// list is empty even if errors were set.
QStringList visibleErrors(QWidget* form) {
    QStringList errors;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->property("fieldError").toBool() && label->isVisible()) {
            errors << label->text();
        }
    }
    return errors;
}

}  // namespace

class TimeOffRequestFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TimeOffScene> scene_;
    std::unique_ptr<TimeOffRequestForm> form_;

    // Makes the form without a parent window and does not wait for the supervisors; a test that
    // depends on their list waits for isLoadingSupervisors() itself. Without an argument the form
    // is for a new request, with one it edits that request. form_ owns the result, so the pointer
    // ends with the next call or with cleanup().
    TimeOffRequestForm* open(std::optional<TimeOffRequestModel> existing = std::nullopt) {
        form_ = std::make_unique<TimeOffRequestForm>(scene_->views(), std::move(existing), "u-7",
                                                     "Maria Lopez", "Mari");
        form_->open();
        return form_.get();
    }

    // Submits and gives the record the form handed over, if any.
    std::optional<TimeOffRequestModel> submit() {
        tapThroughWindow(form_->findChild<QPushButton*>("submitForm"));
        // An accepted dialog is the sign that the checks passed. After a refusal the form stays
        // open and there is no record to read.
        if (form_->result() != QDialog::Accepted) {
            return std::nullopt;
        }
        return form_->submittedRecord();
    }

    // Both days are in March 2025. The start goes first because a new form keeps the end date
    // button disabled. A failed QVERIFY marks the test as failed but returns only from this
    // helper, so the calling test goes on.
    void chooseDays(int from, int to) {
        QVERIFY(pickDate(form_.get(), "startDateField", QDate(2025, 3, from)));
        QVERIFY(pickDate(form_.get(), "endDateField", QDate(2025, 3, to)));
    }

    void choose(const QString& box, const QString& text) {
        auto* combo = form_->findChild<QComboBox*>(box);
        // The text must be one of the box's entries: findText() gives -1 for anything else, and
        // that index leaves the box without a choice.
        combo->setCurrentIndex(combo->findText(text));
    }

    void write(const QString& field, const QString& text) {
        form_->findChild<QPlainTextEdit*>(field)->setPlainText(text);
    }

    // A new form over the kiosk window at the given size, its supervisors listed.
    TimeOffRequestForm* openOverWindow(QSize size) {
        // The window is shown and sized before the form is made, so the form opens against the
        // size under test.
        scene_->kiosk().show();
        scene_->kiosk().window().resize(size);
        form_ = std::make_unique<TimeOffRequestForm>(
            scene_->views(), std::nullopt, "u-7", "Maria Lopez", "Mari", &scene_->kiosk().window());
        form_->open();
        // The measuring tests need the list settled, since its arrival can still change the form's
        // content. After a timeout the caller gets a null pointer, which it turns into a failed
        // QVERIFY.
        if (!QTest::qWaitFor([this] { return !form_->isLoadingSupervisors(); })) {
            return nullptr;
        }
        QTest::qWait(20);
        return form_.get();
    }

    // Whether the named button of the form lies wholly on the kiosk window.
    bool onWindow(const QString& name) const {
        auto* button = form_->findChild<QWidget*>(name);
        // Both rectangles are in screen coordinates. contains() asks for the whole button, so one
        // row of pixels below the window's edge already gives false.
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        return scene_->kiosk().window().geometry().contains(shown);
    }

  private slots:
    void init() { scene_ = std::make_unique<TimeOffScene>(); }

    // The form goes first: it was built on the scene's views, and one opened over the kiosk window
    // is that window's child. A window destroyed earlier would take the form with it, and form_
    // would then delete it a second time.
    void cleanup() {
        form_.reset();
        scene_.reset();
    }

    void aNewFormStartsFromTheDefaults() {
        open();
        QCOMPARE(form_->findChild<QLabel*>("formTitle")->text(), "Request Time-Off");
        QCOMPARE(form_->findChild<QPushButton*>("submitForm")->text(), "Submit Request");
        QCOMPARE(form_->findChild<QComboBox*>("requestType")->currentText(), "Vacation");
        QCOMPARE(form_->findChild<QComboBox*>("priority")->currentText(), "Low");
        QCOMPARE(form_->schedule().startTime, "09:00:00");
        QCOMPARE(form_->schedule().endTime, "17:00:00");
        QVERIFY(!form_->findChild<QWidget*>("totalDaysBox")->isVisible());
        QVERIFY(!form_->findChild<QPushButton*>("endDateField")->isEnabled());
        QTRY_VERIFY(!form_->isLoadingSupervisors());
        chooseDays(10, 12);
        // Both end days count: 10, 11 and 12 March make 3 days.
        QCOMPARE(form_->findChild<QLabel*>("totalDays")->text(), "3 days");
        QVERIFY(form_->findChild<QWidget*>("totalDaysBox")->isVisible());
    }

    void theDateDialogOffersTodayToAYearAhead() {
        open();
        QVERIFY(click(form_.get(), "startDateField"));
        QTRY_VERIFY(shown<DatePickerDialog>(form_.get()));
        DatePickerDialog* picker = shown<DatePickerDialog>(form_.get());
        // The scene's today is 4 March 2025. The range includes both of its ends: 1 March is moved
        // up to today, and 5 March 2026, one day too far, back to 4 March 2026.
        QCOMPARE(picker->selectedDate(), QDate(2025, 3, 4));
        picker->setSelectedDate(QDate(2025, 3, 1));
        QCOMPARE(picker->selectedDate(), QDate(2025, 3, 4));
        picker->setSelectedDate(QDate(2026, 3, 5));
        QCOMPARE(picker->selectedDate(), QDate(2026, 3, 4));
        QVERIFY(click(picker, "pickerCancel"));
        QTRY_VERIFY(!shown<DatePickerDialog>(form_.get()));
        QTest::qWait(10);
        QCOMPARE(form_->schedule().startDate, std::nullopt);
    }

    void aTimePickReadsItsDial() {
        open();
        QVERIFY(click(form_.get(), "startTimeField"));
        QTRY_VERIFY(shown<TimePickerDialog>(form_.get()));
        TimePickerDialog* picker = shown<TimePickerDialog>(form_.get());
        QCOMPARE(picker->time(), QTime(9, 0));
        QVERIFY(click(picker, "hourUp"));
        // One tap moves the minutes by 5: the hour button has made 10:00 of 9:00, and two taps
        // here make it 10:10.
        QVERIFY(click(picker, "minuteUp"));
        QVERIFY(click(picker, "minuteUp"));
        QVERIFY(click(picker, "pickerOk"));
        QTRY_COMPARE(form_->schedule().startTime, "10:10:00");
        QCOMPARE(form_->findChild<QPushButton*>("startTimeField")->minimumHeight() >= 40, true);
    }

    void fieldChecksRunOnSubmit_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("errors");
        // A comment may be left blank, as a row of theRecordCarriesTheChoices_data() shows, but a
        // written one needs 10 characters and "Short" has 5.
        QTest::newRow("a short comment")
            << "Vacation"
            << ""
            << "Short" << QStringList{"Comment must be at least 10 characters"};
        QTest::newRow("unpaid without a reason")
            << "Unpaid Leave"
            << ""
            << "" << QStringList{"Please select a reason for unpaid leave"};
        // Three spaces count as no text, so the message asks for a reason and not for more
        // characters, as it does for the 6 of "Moving" below.
        QTest::newRow("other without text") << "Unpaid Leave"
                                            << "Other"
                                            << "   " << QStringList{"Please specify your reason"};
        QTest::newRow("other too short")
            << "Unpaid Leave"
            << "Other"
            << "Moving" << QStringList{"Reason must be at least 10 characters"};
    }

    void fieldChecksRunOnSubmit() {
        QFETCH(QString, type);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QFETCH(QStringList, errors);
        open();
        chooseDays(10, 12);
        choose("requestType", type);
        if (!reason.isEmpty()) {
            choose("unpaidReason", reason);
        }
        write(type == "Vacation" ? "comment" : "otherReason", text);
        // Nothing may show yet: the texts are already too short here, but the checks run only on
        // the submit.
        QCOMPARE(visibleErrors(form_.get()), QStringList{});
        QCOMPARE(submit(), std::nullopt);
        QCOMPARE(visibleErrors(form_.get()), errors);
        QVERIFY(form_->isVisible());
    }

    void missingDatesAreANotice() {
        open();
        QCOMPARE(submit(), std::nullopt);
        QCOMPARE(scene_->context().notices().text(), "Please select both start and end dates");
        QCOMPARE(scene_->context().notices().background(), notice_colour::red);
    }

    void aSameDayEndNotAfterTheStartDisablesSubmit() {
        open();
        chooseDays(10, 10);
        QVERIFY(click(form_.get(), "endTimeField"));
        QTRY_VERIFY(shown<TimePickerDialog>(form_.get()));
        // 9:00 is the default start time. On the same day an end equal to the start is refused,
        // not only an earlier one.
        shown<TimePickerDialog>(form_.get())->setTime(QTime(9, 0));
        QVERIFY(click(shown<TimePickerDialog>(form_.get()), "pickerOk"));
        QTRY_VERIFY(shown<QWidget>(form_.get(), "timeErrorBox"));
        QVERIFY(!form_->findChild<QPushButton*>("submitForm")->isEnabled());
        // The refused pick is not stored: the schedule keeps 17:00 while the error box shows.
        QCOMPARE(form_->schedule().endTime, "17:00:00");
    }

    void theRecordCarriesTheChoices_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sentReason");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("hasFeedBack");
        // The text is trimmed before it is sent, and the type goes out as a number: 1 for
        // vacation, 2 for sick leave, 3 for unpaid leave.
        QTest::newRow("vacation with a comment") << "Vacation"
                                                 << ""
                                                 << "  Visiting family  " << 1 << "Vacation"
                                                 << "Visiting family" << true;
        // feedBack has a value only where something is left after trimming. A blank text leaves it
        // unset, while the comment is still sent as an empty string.
        QTest::newRow("a blank comment is sent empty") << "Sick Leave"
                                                       << ""
                                                       << "   " << 2 << "Sick Leave"
                                                       << "" << false;
        // For unpaid leave the reason sent is the one picked; for the other types it is the name
        // of the type.
        QTest::newRow("jury duty") << "Unpaid Leave"
                                   << "Jury Duty"
                                   << "" << 3 << "Jury Duty"
                                   << "" << false;
        QTest::newRow("other with its own reason") << "Unpaid Leave"
                                                   << "Other"
                                                   << "Family emergency" << 3 << "Other"
                                                   << "Family emergency" << true;
    }

    void theRecordCarriesTheChoices() {
        QFETCH(QString, type);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, sentReason);
        QFETCH(QString, comment);
        QFETCH(bool, hasFeedBack);
        open();
        QTRY_VERIFY(!form_->isLoadingSupervisors());
        chooseDays(10, 12);
        choose("requestType", type);
        choose("priority", "High");
        if (!reason.isEmpty()) {
            choose("unpaidReason", reason);
        }
        write(type == "Unpaid Leave" ? "otherReason" : "comment", text);
        const auto record = submit();
        QVERIFY(record);
        QCOMPARE(record->id, std::nullopt);
        QCOMPARE(record->type, code);
        QCOMPARE(record->reason, sentReason);
        QCOMPARE(record->comment, comment);
        QCOMPARE(record->feedBack.has_value(), hasFeedBack);
        QCOMPARE(record->requestType, type);
        QCOMPARE(record->priority, 3);
        QCOMPARE(record->status, 1);
        QCOMPARE(record->avatar, "default.jpg");
        QCOMPARE(record->fullName, "Maria Lopez");
        QCOMPARE(record->aliasName, "Mari");
        QCOMPARE(record->createdBy, "u-7");
        QCOMPARE(record->startDate.toIsoText(), "2025-03-10T09:00:00.000");
        QCOMPARE(record->endDate.toIsoText(), "2025-03-12T17:00:00.000");
        QCOMPARE(record->totalDays, 3);
        // The creation time comes from the kiosk's clock. The exact comparison needs that clock to
        // stand still between the submit and this line.
        QCOMPARE(record->createdDate.toDateTime(), scene_->kiosk().clock().now());
        QCOMPARE(record->supervisorId, std::nullopt);
    }

    void anEditedRequestOpensWithItsValuesAndKeepsItsIdentity() {
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
        // These values call up the fallbacks: type 0 opens as Vacation and goes out as 1, a
        // missing start time is read from startDate as 14:30, and a supervisor without a name
        // becomes "Unknown" with a picture named after the id, 42.jpg.
        request.type = 0;
        request.startDate = IsoDateTime(QDate(2025, 3, 10), QTime(14, 30), false);
        request.startTime = std::nullopt;
        request.endTime = QStringLiteral("16:00:00");
        request.supervisorId = QStringLiteral("42");
        request.supervisorName = std::nullopt;
        request.approvedBy = QStringLiteral("Grace");
        request.avatar = QStringLiteral("maria.png");
        open(request);
        QCOMPARE(form_->findChild<QLabel*>("formTitle")->text(), "Edit Time-Off Request");
        QCOMPARE(form_->findChild<QPushButton*>("submitForm")->text(), "Update Request");
        QCOMPARE(form_->selectedType(), "Vacation");
        QCOMPARE(form_->schedule().startTime, "14:30:00");
        QCOMPARE(form_->schedule().endTime, "16:00:00");
        QCOMPARE(form_->priority(), 2);
        QCOMPARE(form_->selectedSupervisor(), (SupervisorModel{"42", "Unknown", "42.jpg"}));
        QCOMPARE(form_->findChild<QPlainTextEdit*>("comment")->toPlainText(), "Family trip");
        // Submitted without a change, so the record shows what an edit keeps: id, creation date,
        // approver and avatar are the request's own, where a new form sends no id and
        // "default.jpg".
        const auto record = submit();
        QVERIFY(record);
        QCOMPARE(record->id, "r-1");
        QCOMPARE(record->type, 1);
        QCOMPARE(record->status, 1);
        QCOMPARE(record->createdDate, request.createdDate);
        QCOMPARE(record->approvedBy, "Grace");
        QCOMPARE(record->avatar, "maria.png");
        QCOMPARE(record->supervisorId, "42");
        QCOMPARE(record->supervisorName, "Unknown");
        QCOMPARE(record->startDate.toIsoText(), "2025-03-10T14:30:00.000");
    }

    // A stored request may carry dates or times that no pick would allow: the submission checks
    // them again and names what is wrong.
    void theSubmissionChecksTheDatesAndTimesAgain_data() {
        QTest::addColumn<int>("endDay");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        // 17:00 is later than the start's 14:30, but the days are compared first, so the message
        // belongs to the dates and not to the times.
        QTest::newRow("end day before the start") << 9 << "17:00:00"
                                                  << "dateErrorBox"
                                                  << "End date cannot be before start date";
        QTest::newRow("same day, end before the start")
            << 10 << "13:00:00"
            << "timeErrorBox"
            << "End time must be greater than start time when dates are the same";
        // Equal times are refused as well: the end must be strictly later than the start.
        QTest::newRow("same day, end at the start")
            << 10 << "14:30:00"
            << "timeErrorBox"
            << "End time must be greater than start time when dates are the same";
    }

    void theSubmissionChecksTheDatesAndTimesAgain() {
        QFETCH(int, endDay);
        QFETCH(QString, endTime);
        QFETCH(QString, box);
        QFETCH(QString, message);
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
        request.startDate = IsoDateTime(QDate(2025, 3, 10), QTime(14, 30), false);
        request.startTime = QStringLiteral("14:30:00");
        request.endDate = IsoDateTime(QDate(2025, 3, endDay), QTime(17, 0), false);
        request.endTime = endTime;
        open(request);
        QCOMPARE(submit(), std::nullopt);
        auto* shownBox = shown<QWidget>(form_.get(), box);
        QVERIFY2(shownBox, qPrintable(box));
        QCOMPARE(shownBox->findChild<QLabel*>("formErrorText")->text(), message);
        QVERIFY(form_->isVisible());
    }

    void anUnpaidRequestOpensWithItsReason_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("shownReason");
        QTest::addColumn<QString>("otherText");
        QTest::newRow("a listed reason") << "Jury Duty"
                                         << ""
                                         << "Jury Duty"
                                         << "";
        QTest::newRow("other with a comment") << "Other"
                                              << "Moving house"
                                              << "Other"
                                              << "Moving house";
        // A reason that the box does not list opens as "Other" with the stored reason as its text,
        // so it stays visible. When the stored reason is "Other" itself, the text comes from the
        // comment.
        QTest::newRow("a reason not listed") << "Union training"
                                             << ""
                                             << "Other"
                                             << "Union training";
    }

    void anUnpaidRequestOpensWithItsReason() {
        QFETCH(QString, reason);
        QFETCH(QString, comment);
        QFETCH(QString, shownReason);
        QFETCH(QString, otherText);
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
        request.type = 3;
        request.reason = reason;
        request.comment = comment;
        open(request);
        QCOMPARE(form_->unpaidReason(), shownReason);
        QCOMPARE(form_->findChild<QComboBox*>("unpaidReason")->currentText(), shownReason);
        QCOMPARE(form_->findChild<QPlainTextEdit*>("otherReason")->toPlainText(), otherText);
    }

    void aSupervisorListThatFailsStillLetsTheRequestGo() {
        // Set before open(), because the opened form fetches the list by itself. The failure is
        // shown in the form but does not block it: the submit below goes through without a
        // supervisor.
        scene_->server().replyJson(TimeOffScene::supervisorsPath, 500, QJsonObject{});
        open();
        QTRY_VERIFY(!form_->isLoadingSupervisors());
        auto* error = form_->findChild<QLabel*>("supervisorError");
        QVERIFY(error->isVisible());
        QVERIFY2(error->text().startsWith("Exception: Error fetching supervisors: "),
                 qPrintable(error->text()));
        chooseDays(10, 11);
        QVERIFY(submit());
    }

    void theChosenSupervisorIsSent() {
        open();
        QTRY_VERIFY(!form_->isLoadingSupervisors());
        auto* picker = form_->findChild<SupervisorSearchableDropdown*>();
        picker->setExpanded(true);
        QAbstractButton* row = nullptr;
        // The inner parentheses hold an assignment: each retry looks again and keeps what it
        // found, so row is not null once the macro passes. On a timeout the test returns before
        // row is used.
        QTRY_VERIFY((row = shown<QAbstractButton>(picker, "supervisorRow")));
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(form_->selectedSupervisor(), TimeOffScene::supervisors().first());
        chooseDays(10, 11);
        const auto record = submit();
        QVERIFY(record);
        QCOMPARE(record->supervisorId, "s-1");
        QCOMPARE(record->supervisorName, "Jane Doe");
    }

    void theDialogFitsTheKioskScreen() {
        scene_->kiosk().show();
        scene_->kiosk().window().resize(1280, 800);
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(5);
        form_ = std::make_unique<TimeOffRequestForm>(scene_->views(), request, "u-7", "M", "M",
                                                     &scene_->kiosk().window());
        form_->open();
        QTRY_VERIFY(form_->isVisible());
        QCOMPARE(form_->width(), 875);
        QVERIFY(form_->height() <= 800);
    }

    void aSupervisorPickKeepsTheButtonsOnTheWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }

    // The list closes before the form hears the choice: the form is measured without it, leaves
    // no empty band where it was, and stays centred on the window.
    void aSupervisorPickKeepsTheButtonsOnTheWindow() {
        QFETCH(QSize, size);
        QVERIFY(openOverWindow(size));
        QVERIFY(click(form_.get(), "supervisorToggle"));
        QAbstractButton* row = nullptr;
        QTRY_VERIFY((row = shown<QAbstractButton>(form_.get(), "supervisorRow")));
        QVERIFY(tapThroughWindow(row));
        QTRY_COMPARE(form_->selectedSupervisor(), TimeOffScene::supervisors().first());
        QTest::qWait(20);
        QCOMPARE(shown<QAbstractButton>(form_.get(), "supervisorRow"), nullptr);
        QVERIFY(onWindow("submitForm"));
        QVERIFY(onWindow("cancelForm"));
        auto* scroll = form_->findChild<QScrollArea*>("formScroll");
        // A viewport taller than its content would be the empty band left by the closed list. A
        // shorter one is allowed, since the content can then scroll.
        QVERIFY2(scroll->viewport()->height() <= scroll->widget()->sizeHint().height(),
                 qPrintable(QString("viewport %1, content %2")
                                .arg(scroll->viewport()->height())
                                .arg(scroll->widget()->sizeHint().height())));
    }

    void aFormGrownByAMessageIsRefitted_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("a field error") << "Comment must be at least 10 characters";
        QTest::newRow("a failed submit")
            << "Error submitting request: Exception: Error adding time off request: The server "
               "refused the request (HTTP 500).";
    }

    // A field error or a failed submit takes room: the form grows to show it without scrolling
    // where the window has the room, and is centred on the window again.
    void aFormGrownByAMessageIsRefitted() {
        QFETCH(QString, message);
        QVERIFY(openOverWindow(QSize(1366, 768)));
        const int before = form_->height();
        // The field error is brought about by a real submit, the other message is handed straight
        // to showSubmitFailure(). No dates are picked, yet the comment's error appears: the field
        // checks do not wait for the dates.
        if (message.startsWith("Comment")) {
            write("comment", "Short");
            QVERIFY(click(form_.get(), "submitForm"));
            QCOMPARE(visibleErrors(form_.get()), QStringList{message});
        } else {
            form_->showSubmitFailure(message);
            QVERIFY(shown<QWidget>(form_.get(), "submitErrorBox"));
        }
        QVERIFY(form_->height() > before);
        auto* scroll = form_->findChild<QScrollArea*>("formScroll");
        QCOMPARE(scroll->viewport()->height(), scroll->widget()->sizeHint().height());
        const QPoint offset =
            form_->geometry().center() - scene_->kiosk().window().geometry().center();
        // An odd difference in size cannot be halved evenly, 405 for instance gives 202 and 203,
        // so a small offset is accepted.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QString("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
        QVERIFY(onWindow("submitForm"));
        QVERIFY(onWindow("cancelForm"));
    }

    // Without a compositing manager a see-through pixel shows black: the corner outside the
    // rounded edge shows the window behind instead.
    void theCornersShowTheWindowBehind() {
        QVERIFY(openOverWindow(QSize(1366, 768)));
        QWidget& window = scene_->kiosk().window();
        const QPoint corner = window.mapFromGlobal(form_->mapToGlobal(QPoint(0, 0)));
        // grab() renders the window with its child widgets but without the dialog, which is a
        // window of its own. The pixel is therefore what lies behind the form's corner.
        const QColor behind = window.grab(QRect(corner, QSize(1, 1))).toImage().pixelColor(0, 0);
        const QColor shown = form_->grab(QRect(0, 0, 1, 1)).toImage().pixelColor(0, 0);
        QCOMPARE(shown.alpha(), 255);
        QCOMPARE(shown, behind);
    }

    // --- Closing the clock screen while the panel waits ---

    void closingTheScreenDuringAWaitTouchesNothing_data() {
        // Each row names the moment of closing: during the list fetch, during the add request,
        // with the confirmation dialog open, or during the status request.
        QTest::addColumn<QString>("during");
        QTest::newRow("the list") << "list";
        QTest::newRow("a submit") << "submit";
        QTest::newRow("the confirmation") << "confirmation";
        QTest::newRow("a withdrawal") << "withdrawal";
    }

    void closingTheScreenDuringAWaitTouchesNothing() {
        QFETCH(QString, during);
        ClockScreenScene scene(ClockScreenScene::record(true));
        TestHttpServer& server = scene.server();
        // The 300 ms keep a reply pending until after the screen is closed. The list is slow only
        // in its own row, so that the other rows reach their moment without delay.
        server.replyJson(TimeOffScene::listPath, 200, timeOffPageJson(3, 3),
                         during == "list" ? 300 : 0);
        server.replyJson(TimeOffScene::supervisorsPath, 200, TimeOffScene::supervisorsJson());
        server.replyJson(TimeOffScene::addPath, 200, QJsonObject{{"success", true}}, 300);
        server.replyJson(TimeOffScene::statusPath, 200, QJsonObject{{"success", true}}, 300);
        QVERIFY(scene.open());
        auto* tabs = scene.screen()->findChild<QTabWidget*>("clockTabs");
        tabs->setCurrentIndex(tabs->count() - 1);
        auto* panel = scene.screen()->findChild<BookTimeOffWidget*>();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isLoading());
        // The request must have reached the server before the screen closes, or there would be no
        // wait to interrupt.
        QTRY_COMPARE(server.count(TimeOffScene::listPath), 1);
        if (during != "list") {
            QTRY_VERIFY(!panel->isLoading());
        }
        if (during == "submit") {
            QVERIFY(click(panel, "requestTimeOffButton"));
            TimeOffRequestForm* form = nullptr;
            QTRY_VERIFY((form = shown<TimeOffRequestForm>(panel)));
            QVERIFY(pickDate(form, "startDateField", QDate(2025, 3, 10)));
            QVERIFY(pickDate(form, "endDateField", QDate(2025, 3, 11)));
            QVERIFY(click(form, "submitForm"));
            QTRY_COMPARE(server.count(TimeOffScene::addPath), 1);
        } else if (during != "list") {
            // Both remaining rows open the confirmation; only the withdrawal goes on to press its
            // button and send the status request.
            QVERIFY(click(panel, "deleteRequest"));
            QTRY_VERIFY(shown<ConfirmDeleteDialog>(panel));
            if (during == "withdrawal") {
                QVERIFY(click(shown<ConfirmDeleteDialog>(panel), "confirmDeleteButton"));
                QTRY_COMPARE(server.count(TimeOffScene::statusPath), 1);
            }
        }
        // Counted before the close, so that a reload started by a late reply shows as a higher
        // number. The notice is hidden for the same reason: one that shows at the end must have
        // come after this point.
        const int lists = server.count(TimeOffScene::listPath);
        scene.kiosk().context().notices().hide();
        scene.kiosk().navigator().pop();
        // Carries out the pending deleteLater() calls now, so that a late reply arrives when the
        // objects deleted that way are already gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Longer than the 300 ms of the delayed replies, so they fall due before the checks below.
        QTest::qWait(500);
        QCOMPARE(scene.kiosk().navigator().depth(), 1);
        QVERIFY(!scene.kiosk().context().notices().isShowing());
        QCOMPARE(server.count(TimeOffScene::listPath), lists);
        if (during == "confirmation") {
            // A confirmation closed together with its screen counts as no answer: nothing is
            // withdrawn.
            QCOMPARE(server.count(TimeOffScene::statusPath), 0);
        }
    }
};

QTEST_MAIN(TimeOffRequestFormTest)
#include "time_off_request_form_test.moc"
