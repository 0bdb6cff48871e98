/*
 * Builds a dialog that steps a time of day up and down by buttons. A click goes to stepHour or
 * stepMinute, which work out the new time from the one held and pass it to setTime. Within this
 * code setTime alone writes the held time, and it rewrites both labels with it, so the digits and
 * the value a caller reads stay equal.
 */
#include "widgets/book_time_off/time_picker_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/book_time_off/picker_buttons.h"
#include "widgets/common/action_icons.h"
#include "widgets/common/icons.h"
#include "widgets/common/theme.h"

namespace {

// The button is made without a parent; the dialog becomes its owner once the grid holding it joins
// the dialog's layout.
QToolButton* stepper(const char* name, bool up) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setIcon(up ? icons::chevronUp(32, theme::errorRed)
                       : icons::chevronDown(32, theme::errorRed));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(64, 48);
    // While the button is held, clicked is emitted again and again, so each repeat takes one more
    // step through the same connection.
    button->setAutoRepeat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* digits(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setFont(theme::fonts::pickerDigits());
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(96);
    return label;
}

}  // namespace

TimePickerDialog::TimePickerDialog(QTime opening, QWidget* parent)
    : RoundedDialog(parent, 16, false)
    , hour_(digits("pickedHour"))
    , minute_(digits("pickedMinute")) {
    setObjectName(QStringLiteral("timePicker"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    QToolButton* hourUp = stepper("hourUp", true);
    QToolButton* hourDown = stepper("hourDown", false);
    QToolButton* minuteUp = stepper("minuteUp", true);
    QToolButton* minuteDown = stepper("minuteDown", false);
    connect(hourUp, &QToolButton::clicked, this, [this] { stepHour(1); });
    connect(hourDown, &QToolButton::clicked, this, [this] { stepHour(-1); });
    connect(minuteUp, &QToolButton::clicked, this, [this] { stepMinute(5); });
    connect(minuteDown, &QToolButton::clicked, this, [this] { stepMinute(-5); });
    auto* colon = digits("pickedColon");
    colon->setText(QStringLiteral(":"));
    colon->setMinimumWidth(24);
    grid->addWidget(hourUp, 0, 0, Qt::AlignHCenter);
    grid->addWidget(hour_, 1, 0);
    grid->addWidget(hourDown, 2, 0, Qt::AlignHCenter);
    grid->addWidget(colon, 1, 1);
    grid->addWidget(minuteUp, 0, 2, Qt::AlignHCenter);
    grid->addWidget(minute_, 1, 2);
    grid->addWidget(minuteDown, 2, 2, Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 20, 12);
    column->addLayout(grid);
    addPickerButtons(column, this);
    setTime(opening);
}

void TimePickerDialog::setTime(QTime time) {
    // Seconds and milliseconds are dropped, so 09:37:42 is held as 09:37, just what the labels
    // show.
    time_ = QTime(time.hour(), time.minute());
    hour_->setText(QStringLiteral("%1").arg(time_.hour(), 2, 10, QLatin1Char('0')));
    minute_->setText(QStringLiteral("%1").arg(time_.minute(), 2, 10, QLatin1Char('0')));
}

void TimePickerDialog::stepHour(int step) {
    // Adding 24 keeps the remainder from going negative: a step down from 0 gives 23, a step up
    // from 23 gives 0.
    setTime(QTime((time_.hour() + step + 24) % 24, time_.minute()));
}

void TimePickerDialog::stepMinute(int step) {
    // From 09:37 a step up gives 09:40 and a step down 09:35; the hour stays.
    const int minute = time_.minute();
    // Only the sign of step counts; the five is fixed here. On a multiple of five a step down
    // takes a full five, 35 to 30. The result can leave the hour, 57 up to 60 or 0 down to -5, and
    // the next line wraps these to 0 and 55.
    const int next = step > 0 ? (minute / 5 + 1) * 5 : (minute % 5 ? minute / 5 * 5 : minute - 5);
    setTime(QTime(time_.hour(), (next + 60) % 60));
}
