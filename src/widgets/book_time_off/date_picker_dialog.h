#pragma once

#include <QDate>

#include "widgets/common/rounded_dialog.h"

class QCalendarWidget;

// A calendar to pick one day from first to last, drawn in the form's red.
class DatePickerDialog : public RoundedDialog {
    Q_OBJECT

  public:
    DatePickerDialog(QDate opening, QDate first, QDate last, QWidget* parent = nullptr);

    QDate selectedDate() const;
    void setSelectedDate(QDate day);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCalendarWidget* calendar_;
};
