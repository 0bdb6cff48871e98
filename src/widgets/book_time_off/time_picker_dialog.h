#pragma once

#include <QTime>

#include "widgets/common/rounded_dialog.h"

class QLabel;

// A 24-hour time of day, set with large up and down buttons for the hour and the minute (the
// minute moves in steps of five; holding a button repeats it).
class TimePickerDialog : public RoundedDialog {
    Q_OBJECT

  public:
    TimePickerDialog(QTime opening, QWidget* parent = nullptr);

    QTime time() const { return time_; }
    void setTime(QTime time);

  private:
    void stepHour(int step);
    void stepMinute(int step);

    QTime time_;
    QLabel* hour_;
    QLabel* minute_;
};
