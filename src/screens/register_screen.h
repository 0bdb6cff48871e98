#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <optional>

#include "models/agency_list.h"
#include "shell/screen.h"

class BusyLayer;
class CustomPillWidget;
class FaceCaptureWidget;
class FormFieldWidget;
class KioskContext;
class LinkLineWidget;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class TitleRowWidget;

// The temporary workers' screen, in two modes: the quick clock-in by phone number (the start)
// and the registration of a first-time worker with a selfie, who is clocked in at once.
//
class RegisterScreen : public Screen {
    Q_OBJECT

  public:
    explicit RegisterScreen(KioskContext& context, QWidget* parent = nullptr);
    ~RegisterScreen() override;

    bool showsRegistrationForm() const { return showRegistrationForm_; }
    bool isLoading() const { return isLoading_; }
    std::optional<QString> selectedCompanyCode() const { return selectedCompanyCode_; }
    QString punchType() const { return punchType_; }
    bool hasCapturedImage() const { return capturedImage_.has_value(); }

  private:
    using Company = Agency;

    QCoro::Task<> getCompanies();
    QCoro::Task<> getLocationAndDeviceName();
    QCoro::Task<> submitForm();
    void resetForm();
    void clearCapturedImage();
    QCoro::Task<> quickCheckAndProceed();
    // Clocks in the worker signed up with these phone digits.
    QCoro::Task<> clockInTempEmp(QString digits);
    void switchMode();
    // The busy layer shows while any wait of the screen runs: each loader, check and submission
    // begins one and ends it, so one ending never lifts the layer over another.
    void beginWait();
    void endWait();

    // Runs the registration form's field checks; true when every field passes.
    bool validateRegistrationFields();
    void notify(const QString& text, const QColor& background);

    QWidget* buildRegistrationForm();
    QWidget* buildQuickClockInForm();
    QWidget* buildShiftTypePills();
    void placeCameraView();
    void redraw();

    KioskContext& context_;

    bool showRegistrationForm_ = false;
    bool isLoading_ = false;
    int pendingWaits_ = 0;
    QLineEdit* firstName_ = nullptr;
    QLineEdit* lastName_ = nullptr;
    QLineEdit* phoneNumber_ = nullptr;
    QLineEdit* quickPhoneNumber_ = nullptr;
    QList<Company> companies_;
    std::optional<QString> selectedCompanyCode_;
    QString punchType_;
    QString siteLocation_;
    QString deviceName_;
    std::optional<QByteArray> capturedImage_;
    int cameraViewKey_ = 0;

    TitleRowWidget* titleRow_ = nullptr;
    QStackedWidget* forms_ = nullptr;
    QWidget* registrationForm_ = nullptr;
    QWidget* quickClockInForm_ = nullptr;
    LinkLineWidget* modeSwitch_ = nullptr;
    BusyLayer* busyLayer_ = nullptr;
    FormFieldWidget* firstNameField_ = nullptr;
    FormFieldWidget* lastNameField_ = nullptr;
    FormFieldWidget* phoneField_ = nullptr;
    FormFieldWidget* companyField_ = nullptr;
    FormFieldWidget* quickPhoneField_ = nullptr;
    QComboBox* companyList_ = nullptr;
    QList<CustomPillWidget*> shiftPills_;
    QVBoxLayout* cameraSlot_ = nullptr;
    FaceCaptureWidget* cameraView_ = nullptr;
    int shownCameraViewKey_ = -1;
};
