#pragma once

#include <QCoroTask>

#include "shell/screen.h"

class BusyLayer;
class FormFieldWidget;
class KioskContext;
class MessageBoxWidget;
class QLineEdit;

// The clock-out of a temporary worker: the phone number stands in for the card, the worker's
// record is stored as the home screen's check stores it, and the clock screen opens.
//
class TempEmpClockOutScreen : public Screen {
    Q_OBJECT

  public:
    explicit TempEmpClockOutScreen(KioskContext& context, QWidget* parent = nullptr);
    ~TempEmpClockOutScreen() override;

    bool isLoading() const { return isLoading_; }
    QString errorMessage() const { return errorMessage_; }

  private:
    QCoro::Task<> checkCard();
    // The button: the field's check, then checkCard.
    void submit();
    void redraw();

    KioskContext& context_;

    QLineEdit* phoneController_ = nullptr;
    bool isLoading_ = false;
    QString errorMessage_;

    FormFieldWidget* phoneField_ = nullptr;
    MessageBoxWidget* errorBox_ = nullptr;
    BusyLayer* busyLayer_ = nullptr;
};
