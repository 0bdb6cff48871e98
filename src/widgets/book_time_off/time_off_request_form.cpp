/*
 * Collects a new or edited time-off request and turns it into a TimeOffRequestModel. The
 * constructor builds the fields, connects them and then fills them from an existing request. From
 * there the handlers change the form's state, such as schedule_, selectedType_ and unpaidReason_,
 * and call redraw(), which carries that state into the widgets and fits the dialog's height.
 * Submitting checks the fields, then the dates and times, and accepts the dialog with the finished
 * record in submitted_. Nothing here stores the record: a failure to do so comes back in through
 * showSubmitFailure().
 */
#include "widgets/book_time_off/time_off_request_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "models/time_off_codes.h"
#include "platform/clock.h"
#include "services/supervisor_service.h"
#include "shell/screen.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/book_time_off/tap_field.h"
#include "widgets/book_time_off/time_off_texts.h"
#include "widgets/book_time_off/time_picker_dialog.h"
#include "widgets/button_widget.h"
#include "widgets/common/action_icons.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/bounded_text.h"
#include "widgets/common/dialog_result.h"
#include "widgets/common/drop_down_widget.h"
#include "widgets/common/icons.h"
#include "widgets/common/keyboard_room.h"
#include "widgets/common/network_pictures.h"
#include "widgets/common/notices.h"
#include "widgets/common/styled_label.h"
#include "widgets/common/theme.h"
#include "widgets/common/thin_scroll_area.h"
#include "widgets/supervisor_searchable_dropdown.h"

namespace {

constexpr int formWidth = 875;
constexpr int daysAhead = 365;

// Starts hidden, and a hidden label takes no room in its column, so the form grows only when a
// message appears.
QLabel* fieldError(const QString& name) {
    QLabel* error = styledLabel(QString(), theme::fonts::caption(), name);
    error->setProperty("fieldError", true);
    error->hide();
    return error;
}

// Caption, field and the field's message under it.
QWidget* captioned(const QString& caption, QWidget* field, QLabel* error) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        styledLabel(caption, theme::fonts::bodyEmphasis(), QStringLiteral("fieldCaption")));
    column->addWidget(field);
    column->addWidget(error);
    return box;
}

QComboBox* comboBox(const char* name) {
    auto* box = new DropDownWidget;
    box->setObjectName(QLatin1String(name));
    box->setFont(theme::fonts::bodyLarge());
    box->setMinimumHeight(48);
    return box;
}

// The font is set before its metrics are read, or the height would fit another font. With a line
// spacing of 20 the box is 3 * 20 + 24 = 84 high. Tab moves to the next field instead of typing a
// tab character.
QPlainTextEdit* threeLines(const char* name, const QString& hint) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    edit->setFont(theme::fonts::body());
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(3 * line + 24);
    return edit;
}

// The message label inside is found again by its object name in showError(), so the two names must
// stay the same.
QWidget* errorBox(const char* name) {
    auto* box = new QWidget;
    box->setObjectName(QLatin1String(name));
    box->setProperty("formErrorBox", true);
    box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(icons::errorCircle(20, theme::errorRed));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* text = styledLabel(QString(), theme::fonts::body(), QStringLiteral("formErrorText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    box->hide();
    return box;
}

// No message hides the box and empties its text, so redraw() can call this each time without
// asking what was shown before.
void showError(QWidget* box, const std::optional<QString>& message) {
    box->setVisible(message.has_value());
    showOutsideText(*box->findChild<QLabel*>(QStringLiteral("formErrorText")),
                    message.value_or(QString()), shown_length::message);
}

void showFieldError(QLabel* error, const QString& message) {
    error->setText(message);
    error->setVisible(!message.isEmpty());
}

// The locale is fixed, so the month names do not change with the system's language. No day gives
// an empty string, which makes TapField show its placeholder.
QString shortDate(const std::optional<QDate>& day) {
    return day ? QLocale(QLocale::English, QLocale::UnitedStates)
                     .toString(*day, QStringLiteral("MMM dd, yyyy"))
               : QString();
}

// The circle is 10 wide inside a 12 pixel square, which leaves a pixel on each side for the
// smoothed edge. fromRgba() keeps the alpha part of the code's colour.
QPixmap priorityDot(const TimeOffPriorityCode& priority) {
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(priority.argb));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return dot;
}

}  // namespace

// The order matters: the fields must exist before connectChoices() uses them, and connecting after
// they are filled with items keeps the boxes' first selections from reaching the handlers.
// fillFrom() comes after connecting and blocks the boxes' signals for itself. The last redraw()
// brings the widgets in line with the state, new or filled.
TimeOffRequestForm::TimeOffRequestForm(const TimeOffViewServices& services,
                                       std::optional<TimeOffRequestModel> existingRequest,
                                       QString userId, QString userName, QString userAlias,
                                       QWidget* parent)
    : RoundedDialog(parent, 16, false)
    , services_(services)
    , existingRequest_(std::move(existingRequest))
    , userId_(std::move(userId))
    , userName_(std::move(userName))
    , userAlias_(std::move(userAlias))
    , pictures_(new NetworkPictures(services.pictureTimeoutSeconds, this)) {
    setObjectName(QStringLiteral("timeOffRequestForm"));
    setFixedWidth(formWidth);
    const bool editing = existingRequest_.has_value();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(16);
    outer->addLayout(buildTitleRow(editing));
    outer->addWidget(buildScrollArea(), 1);
    outer->addLayout(buildButtons(editing));
    connectChoices();

    if (existingRequest_) {
        fillFrom(*existingRequest_);
    }
    redraw();
}

QLayout* TimeOffRequestForm::buildTitleRow(bool editing) {
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(styledLabel(editing ? QStringLiteral("Edit Time-Off Request")
                                            : QStringLiteral("Request Time-Off"),
                                    theme::fonts::headline(), QStringLiteral("formTitle")),
                        1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closeForm"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(icons::close(24, theme::grey700));
    close->setIconSize(QSize(24, 24));
    close->setFixedSize(44, 44);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    return titleRow;
}

// The fields in their order; the area scrolls when the window is shorter than they are.
QWidget* TimeOffRequestForm::buildScrollArea() {
    content_ = new QWidget;
    QWidget* content = content_;
    content->setObjectName(QStringLiteral("formContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(16);
    column->addLayout(buildChoices());
    column->addLayout(buildMoments());
    column->addWidget(buildTotalDays());
    column->addWidget(buildSupervisorPicker());
    column->addWidget(buildUnpaidRow());
    column->addWidget(buildCommentColumn());

    dateErrorBox_ = errorBox("dateErrorBox");
    timeErrorBox_ = errorBox("timeErrorBox");
    submitErrorBox_ = errorBox("submitErrorBox");
    column->addWidget(dateErrorBox_);
    column->addWidget(timeErrorBox_);
    column->addWidget(submitErrorBox_);
    column->addStretch();

    scroll_ = thinScrollArea();
    QScrollArea* scroll = scroll_;
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    keepFocusAboveKeyboard(scroll);
    // Has to follow setWidget(), which switches the content's background fill on.
    content->setAutoFillBackground(false);
    return scroll;
}

QLayout* TimeOffRequestForm::buildChoices() {
    typeBox_ = comboBox("requestType");
    typeBox_->addItems(formLeaveTypes());
    typeError_ = fieldError(QStringLiteral("requestTypeError"));
    priorityBox_ = comboBox("priority");
    for (const TimeOffPriorityCode& priority : formPriorities()) {
        // The code travels as the item's data; connectChoices() reads it back into priority_, and
        // fillFrom() searches for it to select a saved priority.
        priorityBox_->addItem(QIcon(priorityDot(priority)), priority.text, priority.code);
    }
    priorityError_ = fieldError(QStringLiteral("priorityError"));
    auto* choices = new QHBoxLayout;
    choices->setSpacing(16);
    choices->addWidget(captioned(QStringLiteral("Request Type"), typeBox_, typeError_), 1);
    choices->addWidget(captioned(QStringLiteral("Priority"), priorityBox_, priorityError_), 1);
    return choices;
}

QLayout* TimeOffRequestForm::buildMoments() {
    startDateField_ = new TapField(QStringLiteral("Start Date"), icons::calendar);
    startTimeField_ = new TapField(QStringLiteral("Start Time"), icons::clock);
    endDateField_ = new TapField(QStringLiteral("End Date"), icons::calendar);
    endTimeField_ = new TapField(QStringLiteral("End Time"), icons::clock);
    startDateField_->setObjectName(QStringLiteral("startDateField"));
    startTimeField_->setObjectName(QStringLiteral("startTimeField"));
    endDateField_->setObjectName(QStringLiteral("endDateField"));
    endTimeField_->setObjectName(QStringLiteral("endTimeField"));
    connect(startDateField_, &QPushButton::clicked, this, [this] { selectDate(true); });
    connect(endDateField_, &QPushButton::clicked, this, [this] { selectDate(false); });
    connect(startTimeField_, &QPushButton::clicked, this, [this] { selectTime(true); });
    connect(endTimeField_, &QPushButton::clicked, this, [this] { selectTime(false); });
    auto* moments = new QHBoxLayout;
    moments->setSpacing(12);
    for (TapField* field : {startDateField_, startTimeField_, endDateField_, endTimeField_}) {
        field->setProperty("formField", true);
        moments->addWidget(field, 1);
    }
    return moments;
}

QWidget* TimeOffRequestForm::buildTotalDays() {
    totalDaysBox_ = new QWidget;
    totalDaysBox_->setObjectName(QStringLiteral("totalDaysBox"));
    totalDaysBox_->setAttribute(Qt::WA_StyledBackground);
    auto* daysRow = new QHBoxLayout(totalDaysBox_);
    daysRow->setContentsMargins(16, 12, 16, 12);
    daysRow->addWidget(styledLabel(QStringLiteral("Total Days:"), theme::fonts::secondaryAction(),
                                   QStringLiteral("totalDaysCaption")));
    totalDays_ = styledLabel(QString(), theme::fonts::primaryAction(), QStringLiteral("totalDays"));
    daysRow->addWidget(totalDays_);
    daysRow->addStretch();
    return totalDaysBox_;
}

QWidget* TimeOffRequestForm::buildSupervisorPicker() {
    // The picker gets its list, selection, loading state and error from redraw(); its own signal
    // only reports what the user chose.
    picker_ = new SupervisorSearchableDropdown(*pictures_, services_.employeePictureBaseUrl);
    connect(picker_, &SupervisorSearchableDropdown::selectionChanged, this,
            [this](const std::optional<SupervisorModel>& supervisor) {
                selectedSupervisor_ = supervisor;
                redraw();
            });
    return picker_;
}

QWidget* TimeOffRequestForm::buildUnpaidRow() {
    unpaidRow_ = new QWidget;
    auto* unpaid = new QHBoxLayout(unpaidRow_);
    unpaid->setContentsMargins(0, 0, 0, 0);
    unpaid->setSpacing(16);
    reasonBox_ = comboBox("unpaidReason");
    reasonBox_->setPlaceholderText(QStringLiteral("Select reason for unpaid leave"));
    reasonBox_->addItems(unpaidLeaveReasons());
    // Leaves the box without a choice, so the placeholder shows and runFieldChecks() asks for a
    // reason instead of taking the first one unasked.
    reasonBox_->setCurrentIndex(-1);
    reasonError_ = fieldError(QStringLiteral("unpaidReasonError"));
    unpaid->addWidget(captioned(QStringLiteral("Reason"), reasonBox_, reasonError_), 1,
                      Qt::AlignTop);
    otherReasonController_ =
        threeLines("otherReason", QStringLiteral("Please specify your reason..."));
    otherReasonError_ = fieldError(QStringLiteral("otherReasonError"));
    // The whole column is kept, since redraw() hides the caption, the field and its message
    // together.
    otherReasonColumn_ =
        captioned(QStringLiteral("Other Reason"), otherReasonController_, otherReasonError_);
    unpaid->addWidget(otherReasonColumn_, 1, Qt::AlignTop);
    return unpaidRow_;
}

QWidget* TimeOffRequestForm::buildCommentColumn() {
    commentController_ = threeLines(
        "comment", QStringLiteral("Optional: Add a comment for your time-off request..."));
    commentError_ = fieldError(QStringLiteral("commentError"));
    commentColumn_ =
        captioned(QStringLiteral("Comment (Optional)"), commentController_, commentError_);
    return commentColumn_;
}

QLayout* TimeOffRequestForm::buildButtons(bool editing) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelForm"));
    cancel_->setProperty("look", QStringLiteral("textButton"));
    cancel_->setFont(theme::fonts::leadEmphasis());
    cancel_->setMinimumSize(96, 48);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel_);
    submit_ = new ButtonWidget(
        editing ? QStringLiteral("Update Request") : QStringLiteral("Submit Request"),
        theme::errorRed);
    submit_->setObjectName(QStringLiteral("submitForm"));
    submit_->setFont(theme::fonts::leadStrong());
    submit_->setMinimumHeight(48);
    connect(submit_, &QPushButton::clicked, this, &TimeOffRequestForm::submitForm);
    buttons->addWidget(submit_);
    return buttons;
}

// Type and reason have handlers of their own because a change there also clears other fields; a
// new priority only has to be stored. An index of -1 has no data and gives priority 0.
void TimeOffRequestForm::connectChoices() {
    connect(typeBox_, &QComboBox::currentIndexChanged, this, &TimeOffRequestForm::onTypeChanged);
    connect(priorityBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        priority_ = priorityBox_->itemData(index).toInt();
        redraw();
    });
    connect(reasonBox_, &QComboBox::currentIndexChanged, this,
            &TimeOffRequestForm::onReasonChanged);
}

TimeOffRequestForm::~TimeOffRequestForm() = default;

void TimeOffRequestForm::showEvent(QShowEvent* event) {
    RoundedDialog::showEvent(event);
    // The dialog now knows the window it must fit.
    redraw();
    fitToWindow();
    // A dialog can be shown more than once, and the supervisors are fetched only for the first
    // time. The size is fitted at each show, as the window may have changed.
    if (!opened_) {
        opened_ = true;
        loadSupervisors();
    }
}

// Copies a saved request into the state and the boxes, as the reverse of buildRecord(). It leaves
// the drawing to the redraw() that the constructor calls afterwards.
void TimeOffRequestForm::fillFrom(const TimeOffRequestModel& request) {
    selectedType_ = formLeaveType(request.type);
    schedule_.startDate = request.startDate.date();
    schedule_.endDate = request.endDate.date();
    // Prefers the time saved as text; without one, the time of day comes from the start or end
    // moment itself.
    const auto timeOf = [](const std::optional<QString>& text, const IsoDateTime& moment) {
        return text ? *text : timeOfDayText(moment.time());
    };
    schedule_.startTime = timeOf(request.startTime, request.startDate);
    schedule_.endTime = timeOf(request.endTime, request.endDate);
    priority_ = request.priority;
    // Only the id and name are saved with a request, so the picture name is made from the id: "42"
    // gives "42.jpg".
    if (request.supervisorId) {
        selectedSupervisor_ = SupervisorModel{
            *request.supervisorId, request.supervisorName.value_or(QStringLiteral("Unknown")),
            *request.supervisorId + QStringLiteral(".jpg")};
    }
    // Without the blocker, selecting the saved type would run onTypeChanged(), which clears the
    // reason and the comment. The blockers last until the method returns, so they cover the early
    // return too.
    const QSignalBlocker typeBlocker(typeBox_);
    typeBox_->setCurrentText(selectedType_);
    const QSignalBlocker priorityBlocker(priorityBox_);
    priorityBox_->setCurrentIndex(priorityBox_->findData(priority_));
    if (selectedType_ != QStringLiteral("Unpaid Leave")) {
        commentController_->setPlainText(request.comment);
        return;
    }
    const QStringList reasons = unpaidLeaveReasons();
    const QString other = reasons.last();
    // The last reason in the list is the one that opens the free text field. A saved reason that
    // is not in the list is treated as that one, and its text is kept below.
    unpaidReason_ = reasons.contains(request.reason) ? request.reason : other;
    const QSignalBlocker reasonBlocker(reasonBox_);
    reasonBox_->setCurrentText(unpaidReason_);
    if (unpaidReason_ == other) {
        // If the saved reason is the last entry itself, the user's words are in the comment, or in
        // feedBack when the comment is empty. Otherwise the reason was free text: a saved "Moving
        // house" that is not in the list selects the last entry and puts "Moving house" in the
        // field.
        const QString own = request.reason == other ? (!request.comment.isEmpty()
                                                           ? request.comment
                                                           : request.feedBack.value_or(QString()))
                                                    : request.reason;
        otherReasonController_->setPlainText(own);
    }
}

// A reason and a comment belong to the type they were entered for, so both are dropped. The
// blocker keeps the reset of the reason box from calling onReasonChanged(), which would draw the
// form an extra time.
void TimeOffRequestForm::onTypeChanged(int index) {
    selectedType_ = typeBox_->itemText(index);
    unpaidReason_.clear();
    const QSignalBlocker blocker(reasonBox_);
    reasonBox_->setCurrentIndex(-1);
    commentController_->clear();
    redraw();
}

// Moving away from the last reason discards the free text, which only that reason uses. A cleared
// box arrives here as -1 and leaves the reason empty.
void TimeOffRequestForm::onReasonChanged(int index) {
    unpaidReason_ = index < 0 ? QString() : reasonBox_->itemText(index);
    if (unpaidReason_ != unpaidLeaveReasons().last()) {
        otherReasonController_->clear();
    }
    redraw();
}

// Looks only at the schedule's errors and the submitting flag; the fields are checked on submit,
// so the button stays enabled while some are still blank.
bool TimeOffRequestForm::canSubmit() const {
    return !schedule_.dateError && !schedule_.timeError && !isSubmitting_;
}

// The form may be closed while the call is running, so after the wait the guard is tested before
// any member is touched. A failure is kept in supervisorError_ for the picker to show and does not
// stop the user from submitting.
QCoro::Task<> TimeOffRequestForm::loadSupervisors() {
    const ViewGuard shown(this);
    isLoadingSupervisors_ = true;
    supervisorError_.reset();
    redraw();
    auto call = fetchSupervisors(services_.client);
    const Outcome<QList<SupervisorModel>> outcome = co_await call;
    if (!shown) {
        co_return;
    }
    if (outcome.succeeded()) {
        supervisors_ = *outcome;
    } else {
        supervisorError_ = outcome.error();
    }
    isLoadingSupervisors_ = false;
    redraw();
}

QCoro::Task<> TimeOffRequestForm::selectDate(bool isStart) {
    const ViewGuard shown(this);
    const QDate today = services_.clock.now().date();
    // The end picker opens at the chosen end, or else at the start, so a user who has picked March
    // 10 as the start begins there. With neither, it opens today. The range runs from today to 365
    // days on.
    const std::optional<QDate> opensAt =
        isStart ? schedule_.startDate
                : (schedule_.endDate ? schedule_.endDate : schedule_.startDate);
    auto* picker =
        new DatePickerDialog(opensAt.value_or(today), today, today.addDays(daysAhead), this);
    auto opened = openAndAccept(picker);
    const bool picked = co_await opened;
    // A cancelled picker leaves the schedule as it was. The guard is tested first, because
    // schedule_ belongs to a form that may be gone.
    if (!shown || !picked) {
        co_return;
    }
    if (isStart) {
        schedule_.pickStartDate(picker->selectedDate());
    } else {
        schedule_.pickEndDate(picker->selectedDate());
    }
    redraw();
}

QCoro::Task<> TimeOffRequestForm::selectTime(bool isStart) {
    const ViewGuard shown(this);
    // A time that cannot be read opens the picker at the current time instead of failing.
    const auto current = readTimeOfDay(isStart ? schedule_.startTime : schedule_.endTime);
    auto* picker = new TimePickerDialog(current.value_or(services_.clock.now().time()), this);
    auto opened = openAndAccept(picker);
    const bool picked = co_await opened;
    if (!shown || !picked) {
        co_return;
    }
    if (isStart) {
        schedule_.pickStartTime(picker->time());
    } else {
        schedule_.pickEndTime(picker->time());
    }
    redraw();
}

// Runs each check that applies to the chosen type instead of stopping at the first failure, so the
// user sees all the messages at once. A supervisor is not asked for. Checking also hides the
// messages of fields that have since been put right.
bool TimeOffRequestForm::runFieldChecks() {
    bool passed = true;
    QLabel* firstFailure = nullptr;
    const auto check = [&](QLabel* error, const QString& message) {
        showFieldError(error, message);
        if (!message.isEmpty() && !firstFailure) {
            firstFailure = error;
        }
        passed = passed && message.isEmpty();
    };
    check(typeError_, typeBox_->currentIndex() < 0 ? QStringLiteral("Please select a request type")
                                                   : QString());
    check(priorityError_, priorityBox_->currentIndex() < 0
                              ? QStringLiteral("Please select a priority level")
                              : QString());
    if (selectedType_ == QStringLiteral("Unpaid Leave")) {
        check(reasonError_, unpaidReason_.isEmpty()
                                ? QStringLiteral("Please select a reason for unpaid leave")
                                : QString());
        if (unpaidReason_ == unpaidLeaveReasons().last()) {
            // Counted after trimming, so spaces cannot make up the length, and buildRecord() trims
            // the same way. Nine characters fail and ten pass.
            const QString own = otherReasonController_->toPlainText().trimmed();
            check(otherReasonError_, own.isEmpty() ? QStringLiteral("Please specify your reason")
                                     : own.size() < 10
                                         ? QStringLiteral("Reason must be at least 10 characters")
                                         : QString());
        }
    } else {
        // An empty comment passes because it is optional, but one that has been started needs ten
        // characters: "Holiday" has seven and is refused.
        const QString comment = commentController_->toPlainText().trimmed();
        check(commentError_, !comment.isEmpty() && comment.size() < 10
                                 ? QStringLiteral("Comment must be at least 10 characters")
                                 : QString());
    }
    // The messages take room: the form measures itself again.
    redraw();
    // Earlier checks win, so the view goes to the topmost failing field. The label is the timer's
    // context, so the call is dropped if the form goes first.
    if (firstFailure) {
        // On a short screen the message may lie below the fold; once laid out, bring it in.
        QTimer::singleShot(0, firstFailure,
                           [this, firstFailure] { scroll_->ensureWidgetVisible(firstFailure); });
    }
    return passed;
}

// The checks go from the fields to the dates to the times, and each failure returns with the form
// still open. runFieldChecks() stands first in the condition so that its messages are refreshed
// even when canSubmit() then refuses.
void TimeOffRequestForm::submitForm() {
    if (!runFieldChecks() || !canSubmit()) {
        return;
    }
    if (!schedule_.startDate || !schedule_.endDate) {
        services_.notices.show(QStringLiteral("Please select both start and end dates"),
                               Notices::failure);
        return;
    }
    if (*schedule_.endDate < *schedule_.startDate) {
        // Storing the error also disables the submit button through canSubmit() until the
        // schedule's error is cleared.
        schedule_.dateError = TimeOffSchedule::endBeforeStart;
        redraw();
        return;
    }
    // Turns a time into minutes since midnight, so 9:30 becomes 9 * 60 + 30 = 570. A time that
    // cannot be read counts as 0.
    const auto minutes = [](const QString& text) {
        const auto time = readTimeOfDay(text);
        return time ? time->hour() * 60 + time->minute() : 0;
    };
    // Times matter only within one day: from Monday 17:00 to Tuesday 9:00 is fine, while 17:00 to
    // 9:00 on one day compares 1020 with 540 and is refused. Equal times are refused too.
    if (schedule_.isSameDay() && minutes(schedule_.startTime) >= minutes(schedule_.endTime)) {
        schedule_.timeError = TimeOffSchedule::endNotAfterStart;
        redraw();
        return;
    }
    schedule_.dateError.reset();
    schedule_.timeError.reset();
    submitError_.reset();
    isSubmitting_ = true;
    redraw();
    QString failure;
    // The record is kept in the form before accept(), so it is in place when the dialog's result
    // is delivered. Without a record the form stays open with its entries and a notice gives the
    // reason.
    submitted_ = buildRecord(&failure);
    isSubmitting_ = false;
    redraw();
    if (!submitted_) {
        services_.notices.show(QStringLiteral("Error: ") + failure, Notices::failure);
        return;
    }
    accept();
}

// Both dates must be set, since they are read without a test; submitForm() makes sure of that. The
// method changes nothing in the form and reports a failure through its argument.
std::optional<TimeOffRequestModel> TimeOffRequestForm::buildRecord(QString* failure) const {
    const auto start = combineDateTime(*schedule_.startDate, schedule_.startTime);
    const auto end = combineDateTime(*schedule_.endDate, schedule_.endTime);
    if (!start || !end) {
        *failure = QStringLiteral("Exception: The time of day cannot be read: ") +
                   (start ? schedule_.endTime : schedule_.startTime);
        return std::nullopt;
    }
    // For unpaid leave the reason is the chosen entry, and only the last entry adds the free text
    // as a note. For other types the reason is the type's name and a comment, if there is one,
    // becomes the note.
    QString reason = selectedType_;
    std::optional<QString> note;
    if (selectedType_ == QStringLiteral("Unpaid Leave")) {
        reason = unpaidReason_;
        if (unpaidReason_ == unpaidLeaveReasons().last()) {
            note = otherReasonController_->toPlainText().trimmed();
        }
    } else if (const QString comment = commentController_->toPlainText().trimmed();
               !comment.isEmpty()) {
        note = comment;
    }
    const IsoDateTime now = IsoDateTime::fromDateTime(services_.clock.now());
    // Null for a new request. An edit keeps the old id, creation and request dates, and its
    // approval and modification fields, while the rest is taken from the form.
    const TimeOffRequestModel* old = existingRequest_ ? &*existingRequest_ : nullptr;
    TimeOffRequestModel record;
    record.id = old ? old->id : std::nullopt;
    record.userId = userId_;
    record.fullName = userName_;
    record.aliasName = userAlias_;
    record.avatar = old ? old->avatar : QStringLiteral("default.jpg");
    // The note goes into both fields, but its absence differs: comment becomes an empty string and
    // feedBack stays unset.
    record.comment = note.value_or(QString());
    record.feedBack = note;
    record.startDate = *start;
    record.endDate = *end;
    record.type = leaveTypeCode(selectedType_);
    record.reason = reason;
    // An edited request also goes back to this status, whatever it was before.
    record.status = kTimeOffRequested;
    record.priority = priority_;
    record.isSoftDeleted = old ? old->isSoftDeleted : false;
    if (selectedSupervisor_) {
        record.supervisorId = selectedSupervisor_->value;
        record.supervisorName = selectedSupervisor_->label;
    }
    record.totalCount = old ? old->totalCount : 0;
    record.createdBy = userId_;
    record.createdByName = userName_;
    record.createdDate = old ? old->createdDate : now;
    if (old) {
        record.lastModifiedBy = old->lastModifiedBy;
        record.lastModifiedByName = old->lastModifiedByName;
        record.lastModifiedDate = old->lastModifiedDate;
        record.approvedDate = old->approvedDate;
        record.approvedBy = old->approvedBy;
        record.rejectionReason = old->rejectionReason;
    }
    record.requestType = selectedType_;
    record.startTime = schedule_.startTime;
    record.endTime = schedule_.endTime;
    record.requestedDate = old ? old->requestedDate : now;
    record.totalDays = schedule_.calculateDays();
    return record;
}

// Keeps the form open with its entries and shows the message in it. The message stays until a
// later submit gets past its checks and clears it.
void TimeOffRequestForm::showSubmitFailure(const QString& message) {
    submitError_ = message;
    redraw();
}

// The one place where the state reaches the widgets. It can be called at any time after the fields
// are built, and a handler that changes the state has to end with it, or the form shows old
// values.
void TimeOffRequestForm::redraw() {
    startDateField_->setValue(shortDate(schedule_.startDate), QStringLiteral("Select Date"));
    endDateField_->setValue(shortDate(schedule_.endDate), QStringLiteral("Select Date"));
    // An end cannot be picked before there is a start.
    endDateField_->setEnabled(schedule_.startDate.has_value());
    startTimeField_->setValue(schedule_.startTime);
    endTimeField_->setValue(schedule_.endTime);
    const bool bothDates = schedule_.startDate && schedule_.endDate;
    totalDaysBox_->setVisible(bothDates);
    totalDays_->setText(timeoff::dayCount(schedule_.calculateDays()));

    picker_->setSupervisors(supervisors_);
    picker_->setSelectedSupervisor(selectedSupervisor_);
    picker_->setLoading(isLoadingSupervisors_);
    picker_->setErrorText(supervisorError_);

    const bool unpaid = selectedType_ == QStringLiteral("Unpaid Leave");
    unpaidRow_->setVisible(unpaid);
    // The free text needs both conditions: the last reason chosen, and a type that uses reasons at
    // all.
    otherReasonColumn_->setVisible(unpaid && unpaidReason_ == unpaidLeaveReasons().last());
    commentColumn_->setVisible(!unpaid);

    showError(dateErrorBox_, schedule_.dateError);
    showError(timeErrorBox_, schedule_.timeError);
    showError(submitErrorBox_, submitError_);
    cancel_->setEnabled(!isSubmitting_);
    submit_->setEnabled(canSubmit());

    // The content decides the height; the dialog caps it to the window, and the rest scrolls.
    scroll_->setMinimumHeight(std::min(content_->sizeHint().height(), maximumScrollHeight()));
    adjustSize();
}

// The height left for the fields once the margins, spacings, title row and buttons are taken off.
// The sum repeats numbers set in the constructor, buildTitleRow() and buildButtons(), so a change
// there has to be made here as well.
int TimeOffRequestForm::maximumScrollHeight() const {
    constexpr int chrome = 24 + 44 + 16 + 16 + 48 + 24;  // margins, title, buttons
    // With the fixed parts at 172, a limit of 700 leaves 528 for the fields. A limit of 300 would
    // leave 128, so the floor of 200 applies.
    return std::max(200, maximumHeight() - chrome);
}
