#pragma once

#include <QCoroTask>

#include "app/screen.h"

class BusyLayer;
class FormFieldWidget;
class KioskContext;
class MessageBoxWidget;
class QLineEdit;

// The clock-out of a temporary worker: the phone number stands in for the card, the worker's
// record is stored as the home screen's check stores it, and the clock screen opens.
//
// Names: members with a leading underscore carry the design's names (its state fields and
// operations); the others are this class's own, with a trailing underscore on data members.
class TempEmpClockOutScreen : public Screen {
    Q_OBJECT

  public:
    explicit TempEmpClockOutScreen(KioskContext& context, QWidget* parent = nullptr);
    ~TempEmpClockOutScreen() override;

    bool isLoading() const { return _isLoading; }
    QString errorMessage() const { return _errorMessage; }

  private:
    QCoro::Task<> checkCard();
    // The button: the field's check, then checkCard.
    void submit();
    void redraw();

    KioskContext& context_;

    QLineEdit* _phoneController = nullptr;
    bool _isLoading = false;
    QString _errorMessage;

    FormFieldWidget* phoneField_ = nullptr;
    MessageBoxWidget* errorBox_ = nullptr;
    BusyLayer* busyLayer_ = nullptr;
};
