#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <optional>

#include "app/screen.h"
#include "models/agency_list.h"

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
// Names: members with a leading underscore carry the design's names (its state fields and
// operations); the others are this class's own, with a trailing underscore on data members.
class RegisterScreen : public Screen {
    Q_OBJECT

  public:
    explicit RegisterScreen(KioskContext& context, QWidget* parent = nullptr);
    ~RegisterScreen() override;

    bool showsRegistrationForm() const { return _showRegistrationForm; }
    bool isLoading() const { return _isLoading; }
    std::optional<QString> selectedCompanyCode() const { return _selectedCompanyCode; }
    QString punchType() const { return _punchType; }
    bool hasCapturedImage() const { return _capturedImage.has_value(); }

  private:
    using Company = Agency;

    QCoro::Task<> getCompanies();
    QCoro::Task<> getLocationAndDeviceName();
    QCoro::Task<> _submitForm();
    void _resetForm();
    void _clearCapturedImage();
    QCoro::Task<> _quickCheckAndProceed();
    // Clocks in the worker signed up with these phone digits.
    QCoro::Task<> _clockInTempEmp(QString digits);
    void switchMode();
    // The busy layer shows while any wait of the screen runs: each loader, check and submission
    // begins one and ends it, so one ending never lifts the layer over another.
    void beginWait();
    void endWait();

    // Runs the registration form's field checks; true when every field passes.
    bool validateRegistrationFields();
    void notify(const QString& text, const QColor& background);

    QWidget* _buildRegistrationForm();
    QWidget* _buildQuickClockInForm();
    QWidget* buildShiftTypePills();
    void placeCameraView();
    void redraw();

    KioskContext& context_;

    bool _showRegistrationForm = false;
    bool _isLoading = false;
    int pendingWaits_ = 0;
    QLineEdit* _firstName = nullptr;
    QLineEdit* _lastName = nullptr;
    QLineEdit* _phoneNumber = nullptr;
    QLineEdit* _quickPhoneNumber = nullptr;
    QList<Company> _companies;
    std::optional<QString> _selectedCompanyCode;
    QString _punchType;
    QString _siteLocation;
    QString _deviceName;
    std::optional<QByteArray> _capturedImage;
    int _cameraViewKey = 0;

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
