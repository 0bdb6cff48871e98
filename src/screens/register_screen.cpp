/*
 * Lets a temporary worker clock in by phone number, or register with a selfie and be clocked in
 * straight after. Handlers change the members and then call redraw, which derives the title, the
 * visible form, the company list, the pills, the camera view and the busy layer from them. Two
 * loaders started by the constructor supply the companies and the site and device names that a
 * punch later carries. Backend calls are coroutines, so after a wait the code asks its guard
 * whether the screen is still shown before it touches a member. Registration runs from submitForm
 * into clockInTempEmp, which share one wait and one work hold.
 */
#include "screens/register_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "context/kiosk_context.h"
#include "models/agency_list.h"
#include "models/card_check_result.h"
#include "models/sign_up_reply.h"
#include "screens/number_check.h"
#include "services/clock_punch.h"
#include "services/site_lookup.h"
#include "utils/log_categories.h"
#include "utils/precise_sleep.h"
#include "widgets/button_widget.h"
#include "widgets/common/busy_layer.h"
#include "widgets/common/drop_down_widget.h"
#include "widgets/common/form_field_widget.h"
#include "widgets/common/icons.h"
#include "widgets/common/link_line_widget.h"
#include "widgets/common/phone_number_formatter.h"
#include "widgets/common/screen_frame.h"
#include "widgets/common/shadow_card.h"
#include "widgets/common/theme.h"
#include "widgets/common/title_row_widget.h"
#include "widgets/custom_pill_widget.h"
#include "widgets/face_capture_widget.h"
#include "widgets/version_footer_widget.h"

namespace {

// Shared by both forms for the check of the digit count that follows the field's own check.
const QString validPhoneText = QStringLiteral("Please enter a valid phone number");

// The label is what the pill shows, the value is what goes into the punch: "Piece Work" on screen
// becomes "Piece Work/Hourly" in punchType_.
struct ShiftType {
    QString label;
    QString value;
};

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<ShiftType>& shiftTypes() {
    static const QList<ShiftType> types = {
        {QStringLiteral("Hourly"), QStringLiteral("Hourly")},
        {QStringLiteral("Piece Work"), QStringLiteral("Piece Work/Hourly")},
    };
    return types;
}

QLineEdit* textInput(const QString& objectName) {
    auto* input = new QLineEdit;
    input->setObjectName(objectName);
    return input;
}

// Returned without a parent; the form's column layout gives it one when it is added.
QLabel* formTitle(const QString& text) {
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("formTitle"));
    title->setFont(theme::fonts::formTitle());
    title->setAlignment(Qt::AlignCenter);
    return title;
}

}  // namespace

// The order matters: redraw uses the title row, both forms, the mode switch and the busy layer
// without null checks, so all of them must exist before it runs. The loaders come last because
// each calls beginWait, and so redraw, before its first wait. Their tasks are dropped on purpose
// of the call form: QCoro starts a task at once and lets it run on without its handle.
RegisterScreen::RegisterScreen(KioskContext& context, QWidget* parent)
    : Screen(parent), context_(context) {
    setObjectName(QStringLiteral("registerScreen"));
    // Without this attribute a QWidget subclass does not paint the background a style sheet gives
    // it.
    setAttribute(Qt::WA_StyledBackground);

    titleRow_ = new TitleRowWidget(QString());
    connect(titleRow_, &TitleRowWidget::homePressed, this,
            [this] { context_.navigator().popUntilFirst(); });

    registrationForm_ = buildRegistrationForm();
    quickClockInForm_ = buildQuickClockInForm();
    modeSwitch_ = new LinkLineWidget(LinkLineWidget::Look::blue, QString(), QString());
    modeSwitch_->setObjectName(QStringLiteral("modeSwitch"));
    connect(modeSwitch_, &LinkLineWidget::tapped, this, &RegisterScreen::switchMode);

    ScreenFrame frame =
        screenFrame(this, titleRow_, {registrationForm_, quickClockInForm_, modeSwitch_});
    busyLayer_ = frame.busyLayer;
    layout()->addWidget(new VersionFooterWidget(context_.appUpdates()));

    redraw();
    getCompanies();
    getLocationAndDeviceName();
}

// Disposal happens here, while the members of this class still exist; by the time the base
// destructor runs they are already destroyed.
RegisterScreen::~RegisterScreen() {
    dispose();
}

// --- Loaders ---

QCoro::Task<> RegisterScreen::getCompanies() {
    beginWait();
    const ViewGuard shown = guard();
    const BackendResponse response = co_await context_.backend().fetchCompanyTypes();
    if (!shown) {
        co_return;
    }
    const QJsonValue reply = response.data;
    if (offersNoAgency(reply)) {
        context_.notices().show(QStringLiteral("Failed to fetch companies, please contact admin"),
                                Notices::standard, QFont::Normal, 18);
        endWait();
        co_return;
    }
    if (const std::optional<QList<Agency>> agencies = readAgencies(reply)) {
        companies_ = *agencies;
        // The first agency is preselected, so the company check passes without a choice by the
        // worker. An empty list leaves the selection as it was.
        if (!companies_.isEmpty()) {
            selectedCompanyCode_ = companies_.first().companyCode;
        }
    }
    endWait();
}

QCoro::Task<> RegisterScreen::getLocationAndDeviceName() {
    beginWait();
    const ViewGuard shown = guard();
    // Taken before the wait because the device lookup below runs before the guard is asked, and
    // reading context_ then could go through a screen that no longer exists.
    KioskContext& context = context_;
    const Outcome<QString> site = co_await getCurrentLocation(context.location(), this);
    const Outcome<QString> device = getDeviceName(context.device());
    if (!site || !device) {
        // The punch then names neither; the screen must not stay busy for it.
        qCWarning(lcLocation).noquote() << QStringLiteral("Site or device lookup failed: ") +
                                               (site ? device.error() : site.error());
    }
    if (!shown) {
        co_return;
    }
    // Both names are kept or neither: if the site is found but the device lookup fails, both
    // become empty, and the punch goes out with two empty strings.
    siteLocation_ = site && device ? *site : QString();
    deviceName_ = site && device ? *device : QString();
    endWait();
}

// --- Registration ---

bool RegisterScreen::validateRegistrationFields() {
    const auto check = [](FormFieldWidget* field, const QString& error) {
        field->setErrorText(error);
        return error.isEmpty();
    };
    // The results are joined with &=, which does not short-circuit, so every field gets its error
    // text set or cleared in one pass. With && a missing first name would hide the errors of the
    // fields after it.
    bool valid = check(firstNameField_, firstName_->text().isEmpty()
                                            ? QStringLiteral("Please enter your first name")
                                            : QString());
    valid &= check(lastNameField_, lastName_->text().isEmpty()
                                       ? QStringLiteral("Please enter your last name")
                                       : QString());
    valid &= check(phoneField_, phoneFieldError(phoneNumber_->text()));
    valid &= check(companyField_, selectedCompanyCode_.value_or(QString()).isEmpty()
                                      ? QStringLiteral("Please select a company")
                                      : QString());
    return valid;
}

void RegisterScreen::notify(const QString& text, const QColor& background) {
    context_.notices().show(text, background);
}

// Checks everything locally, signs the worker up, then hands over to clockInTempEmp. The checks
// that can refuse come before beginWait and holdWork, so an early return leaves nothing to undo. A
// press while any wait runs, including the two loaders, is ignored.
QCoro::Task<> RegisterScreen::submitForm() {
    if (isLoading_ || !validateRegistrationFields()) {
        co_return;
    }
    if (punchType_.isEmpty()) {
        notify(QStringLiteral("Please select a shift type"), Notices::failure);
        co_return;
    }
    // The digits are taken once and used for both the sign-up and the punch. Any count but 10, for
    // example 9, stops here with a notice.
    const QString digits = phoneDigits(phoneNumber_->text());
    if (digits.size() != 10) {
        notify(validPhoneText, Notices::failure);
        co_return;
    }
    if (!capturedImage_) {
        notify(QStringLiteral("Please capture your photo before registering"), Notices::failure);
        co_return;
    }
    beginWait();
    // From the sign-up to the clock-in's notice: a reset for inactivity waits for it.
    holdWork(true);
    notify(QStringLiteral("Processing Data, please wait..."), Notices::standard);

    const ViewGuard shown = guard();
    const QJsonObject body{
        {QStringLiteral("firstName"), firstName_->text()},
        {QStringLiteral("lastName"), lastName_->text()},
        {QStringLiteral("phoneNumber"), digits},
        {QStringLiteral("companyCode"),
         selectedCompanyCode_ ? QJsonValue(*selectedCompanyCode_) : QJsonValue(QJsonValue::Null)},
    };
    const BackendResponse response = co_await context_.backend().signUpTempWorker(body);
    if (!shown) {
        co_return;
    }
    if (signUpAccepted(response.statusCode, response.data)) {
        notify(QStringLiteral("Registration Successful, Clocking In..."), Notices::standard);
        // The number signed up, not the field's text at the time of the punch.
        co_await clockInTempEmp(digits);
        co_return;
    }
    context_.notices().show(
        signUpRefusal(response.data) +
            QStringLiteral("\nAlready registered? Use the Clock In page instead."),
        Notices::failure, QFont::Normal, 16, context_.durations().refusedSignUpNoticeDisplay);
    holdWork(false);
    // The photo is dropped and the mode changed before endWait, because its redraw then shows the
    // quick form and removes the camera view in one step. The typed registration fields are kept.
    clearCapturedImage();
    showRegistrationForm_ = false;
    endWait();
}

// Expects the caller to have begun a wait and set the work hold. Each path that ends with the
// screen still shown releases the hold once and ends the wait once, so a new exit has to do the
// same or the screen stays busy.
QCoro::Task<> RegisterScreen::clockInTempEmp(QString digits) {
    // Asked again although submitForm has checked it: the sign-up's wait lies between, and
    // dereferencing an empty optional below would be undefined behaviour.
    if (!capturedImage_) {
        notify(QStringLiteral("Please capture your photo before clocking in"), Notices::failure);
        holdWork(false);
        clearCapturedImage();
        endWait();
        co_return;
    }
    const ViewGuard shown = guard();
    KioskContext& context = context_;
    // A named request: GCC 12 may destroy a temporary of a co_await expression twice.
    PunchRequest request{digits,        true,        QString(),      punchType_,
                         siteLocation_, deviceName_, *capturedImage_};
    const PunchOutcome outcome = co_await punchClock(context.backend(), context.blobService(),
                                                     context.clock(), std::move(request));
    if (!shown) {
        co_return;
    }
    // The punch and the selfie upload are reported separately, so the worker is clocked in even
    // when only the upload failed; the notice then says so, and the flow goes on as for a full
    // success.
    if (outcome.punched) {
        notify(outcome.selfieStored
                   ? QStringLiteral("Clock In Successful")
                   : QStringLiteral("Clock In Successful, but selfie upload failed."),
               Notices::standard);
        // The hold ends before the pause, so a reset for inactivity need not wait for it. The wait
        // stays open, which keeps the busy layer up while the notice is read.
        holdWork(false);
        co_await sleepPrecisely(context.durations().pauseAfterTempClockIn);
        // The pause is a second wait in which the screen can go away, so the guard is asked again
        // before the members are used.
        if (!shown) {
            co_return;
        }
        clearCapturedImage();
        endWait();
        context.navigator().pop();
        co_return;
    }
    notify(outcome.selfieStored
               ? QStringLiteral("Clock In Failed, please try again")
               : QStringLiteral("Clock In Failed, and selfie upload failed. Please try again"),
           Notices::standard);
    holdWork(false);
    // The registration form stays open with its fields and shift type, but a new photo is needed
    // before the next attempt.
    clearCapturedImage();
    endWait();
}

// Waits are counted because they overlap. The two loaders bring the count to 2; the first to
// finish leaves 1 and the layer stays, the second leaves 0 and lifts it.
void RegisterScreen::beginWait() {
    ++pendingWaits_;
    isLoading_ = true;
    redraw();
}

void RegisterScreen::endWait() {
    // The floor of 0 keeps a surplus call from making the count negative, which would let a later
    // beginWait reach only 0 while its work runs.
    pendingWaits_ = std::max(0, pendingWaits_ - 1);
    isLoading_ = pendingWaits_ > 0;
    redraw();
}

// Clears the entries and errors of the registration form but keeps the mode, the loaded companies
// and the site and device names. The company goes back to no selection, not to the first agency
// preselected at load, so the worker has to choose one.
void RegisterScreen::resetForm() {
    for (FormFieldWidget* field : {firstNameField_, lastNameField_, phoneField_, companyField_}) {
        field->setErrorText(QString());
    }
    firstName_->clear();
    lastName_->clear();
    phoneNumber_->clear();
    selectedCompanyCode_.reset();
    punchType_.clear();
    clearCapturedImage();
    redraw();
}

// Raising the key makes the next placeCameraView replace the camera view, so the old picture goes
// with the photo. This method does not redraw; its callers do so afterwards, directly or through
// endWait.
void RegisterScreen::clearCapturedImage() {
    capturedImage_.reset();
    ++cameraViewKey_;
}

void RegisterScreen::switchMode() {
    if (isLoading_) {
        return;
    }
    // Only leaving the registration form drops the photo. The text typed in either form survives
    // the switch.
    if (showRegistrationForm_) {
        clearCapturedImage();
    }
    showRegistrationForm_ = !showRegistrationForm_;
    redraw();
}

// --- Quick clock-in ---

QCoro::Task<> RegisterScreen::quickCheckAndProceed() {
    if (isLoading_) {
        co_return;
    }
    const QString fieldError = phoneFieldError(quickPhoneNumber_->text());
    quickPhoneField_->setErrorText(fieldError);
    if (!fieldError.isEmpty()) {
        co_return;
    }
    const QString digits = phoneDigits(quickPhoneNumber_->text());
    if (digits.size() != 10) {
        notify(validPhoneText, Notices::failure);
        co_return;
    }
    beginWait();

    // Named arguments: GCC 12 may destroy a temporary of a co_await expression twice.
    ViewGuard shown = guard();
    CardCheckReading reading = quickClockInReading();
    const std::optional<QString> error = co_await checkNumberAndOpenClockScreen(
        context_, std::move(shown), digits, std::move(reading));
    // Nothing means the screen is gone, so not even the wait is ended. An empty text means the
    // clock screen opened: no notice, but endWait still runs so that this screen is not busy when
    // it is uncovered again. Any other text is shown as the failure.
    if (!error) {
        co_return;
    }
    if (!error->isEmpty()) {
        notify(*error, Notices::failure);
    }
    endWait();
}

// --- View ---

QWidget* RegisterScreen::buildRegistrationForm() {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("registrationForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(formTitle(QStringLiteral("New Employee Registration")));

    firstName_ = textInput(QStringLiteral("firstNameInput"));
    lastName_ = textInput(QStringLiteral("lastNameInput"));
    phoneNumber_ = textInput(QStringLiteral("phoneNumberInput"));
    makePhoneNumberField(phoneNumber_);
    for (QLineEdit* name : {firstName_, lastName_}) {
        name->setInputMethodHints(Qt::ImhNoPredictiveText);
    }
    firstNameField_ = new FormFieldWidget(QStringLiteral("First Name"), firstName_);
    lastNameField_ = new FormFieldWidget(QStringLiteral("Last Name"), lastName_);
    phoneField_ = new FormFieldWidget(QStringLiteral("Phone Number"), phoneNumber_);

    companyList_ = new DropDownWidget;
    companyList_->setObjectName(QStringLiteral("companyList"));
    // activated fires only for a choice made by the user, so the setCurrentIndex call in redraw
    // does not come back through this handler.
    connect(companyList_, &QComboBox::activated, this, [this](int index) {
        selectedCompanyCode_ = companyList_->itemData(index).toString();
        redraw();
    });
    companyField_ = new FormFieldWidget(QStringLiteral("Company"), companyList_);

    firstNameField_->setObjectName(QStringLiteral("firstNameField"));
    lastNameField_->setObjectName(QStringLiteral("lastNameField"));
    phoneField_->setObjectName(QStringLiteral("phoneNumberField"));
    companyField_->setObjectName(QStringLiteral("companyField"));
    for (QWidget* field : {firstNameField_, lastNameField_, phoneField_, companyField_}) {
        column->addWidget(field);
    }

    column->addWidget(buildShiftTypePills());

    // An empty layout that holds the camera's place between the pills and the submit button.
    // placeCameraView fills and empties it later without disturbing the order of the column.
    cameraSlot_ = new QVBoxLayout;
    cameraSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(cameraSlot_);

    // The doubled ampersand shows as a single one; a single one would be taken as the mark of a
    // keyboard shortcut.
    auto* submit = new ButtonWidget(QStringLiteral("Register && Clock In"), theme::errorRed);
    submit->setObjectName(QStringLiteral("registerButton"));
    connect(submit, &QPushButton::clicked, this, &RegisterScreen::submitForm);
    auto* reset = new QPushButton(QStringLiteral("Reset Form"));
    reset->setObjectName(QStringLiteral("resetButton"));
    reset->setFont(theme::fonts::subheading());
    reset->setCursor(Qt::PointingHandCursor);
    connect(reset, &QPushButton::clicked, this, &RegisterScreen::resetForm);
    column->addWidget(submit);
    column->addWidget(reset);
    return form;
}

QWidget* RegisterScreen::buildShiftTypePills() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("Select Shift Type:"));
    label->setObjectName(QStringLiteral("shiftTypeLabel"));
    label->setFont(theme::fonts::subheading());
    column->addWidget(label);
    for (const ShiftType& type : shiftTypes()) {
        auto* pill = new CustomPillWidget(type.label, false);
        // The value is carried in the object name, and redraw compares against it to find the
        // selected pill. Changing this prefix means changing it there too.
        pill->setObjectName(QStringLiteral("shiftPill:") + type.value);
        pill->setMinimumHeight(52);
        connect(pill, &CustomPillWidget::tapped, this, [this, value = type.value] {
            punchType_ = value;
            redraw();
        });
        shiftPills_.append(pill);
        column->addWidget(pill);
    }
    return box;
}

QWidget* RegisterScreen::buildQuickClockInForm() {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("quickClockInForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(formTitle(QStringLiteral("Welcome Back!")));
    auto* subtitle = new QLabel(QStringLiteral("Enter your phone number to continue"));
    subtitle->setObjectName(QStringLiteral("formSubtitle"));
    subtitle->setFont(theme::fonts::subtitle());
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);

    quickPhoneNumber_ = textInput(QStringLiteral("quickPhoneNumberInput"));
    makePhoneNumberField(quickPhoneNumber_);
    quickPhoneNumber_->addAction(QIcon(icons::phone(22, theme::grey600)),
                                 QLineEdit::LeadingPosition);
    connect(quickPhoneNumber_, &QLineEdit::returnPressed, this,
            &RegisterScreen::quickCheckAndProceed);
    quickPhoneField_ = new FormFieldWidget(QStringLiteral("Phone Number"), quickPhoneNumber_);
    quickPhoneField_->setObjectName(QStringLiteral("quickPhoneNumberField"));
    column->addWidget(quickPhoneField_);

    auto* proceed = new ButtonWidget(QStringLiteral("Continue"), theme::capturedGreen);
    proceed->setObjectName(QStringLiteral("continueButton"));
    proceed->setIcon(QIcon(icons::arrowForward(22, theme::cardWhite)));
    proceed->setIconSize(QSize(22, 22));
    connect(proceed, &QPushButton::clicked, this, &RegisterScreen::quickCheckAndProceed);
    column->addWidget(proceed);
    return form;
}

// Keeps a camera view only while the registration form is shown, and only one built for the
// current key. After a reset raises the key from 0 to 1, the view built for 0 is removed and a new
// one is made for 1; with equal keys a redraw leaves the running view alone.
void RegisterScreen::placeCameraView() {
    const bool wanted = showRegistrationForm_;
    if (cameraView_ && (!wanted || shownCameraViewKey_ != cameraViewKey_)) {
        // A photo of the old view must not reach the screen any more.
        cameraView_->disconnect(this);
        cameraSlot_->removeWidget(cameraView_);
        cameraView_->hide();
        // Deletion waits for the event loop, so the view is taken out of the layout and hidden
        // first to vanish at once.
        cameraView_->deleteLater();
        cameraView_ = nullptr;
    }
    if (!wanted || cameraView_) {
        return;
    }
    cameraView_ = new FaceCaptureWidget(context_.camera(), FaceCaptureWidget::defaultSize);
    shownCameraViewKey_ = cameraViewKey_;
    connect(cameraView_, &FaceCaptureWidget::captured, this, [this](const QByteArray& jpeg) {
        capturedImage_ = jpeg;
        redraw();
    });
    // A retake empties the photo without raising the key, so the same view stays in place for the
    // next shot.
    connect(cameraView_, &FaceCaptureWidget::retake, this, [this] {
        capturedImage_.reset();
        redraw();
    });
    cameraSlot_->addWidget(cameraView_, 0, Qt::AlignHCenter);
}

// Safe to repeat at any time once the constructor has built the widgets, since it only copies
// state into them. It must not call beginWait, endWait or switchMode, which call it.
void RegisterScreen::redraw() {
    titleRow_->setTitle(showRegistrationForm_ ? QStringLiteral("Register")
                                              : QStringLiteral("Temp Employee"));
    registrationForm_->setVisible(showRegistrationForm_);
    quickClockInForm_->setVisible(!showRegistrationForm_);
    if (showRegistrationForm_) {
        modeSwitch_->setTexts(QStringLiteral("Already registered? "),
                              QStringLiteral("Tap here to Clock In"));
    } else {
        modeSwitch_->setTexts(QStringLiteral("First time here? "),
                              QStringLiteral("Tap here to Register"));
    }

    if (companyList_->count() != companies_.size()) {
        // The agencies are loaded once; their list is filled when they arrive.
        companyList_->clear();
        for (const Company& company : companies_) {
            companyList_->addItem(company.companyName, company.companyCode);
        }
    }
    // This has to follow the filling of the list, because clear drops the current item. A code
    // that is not in the list gives -1 from findData, which selects nothing, as having no code
    // does.
    companyList_->setCurrentIndex(
        selectedCompanyCode_ ? companyList_->findData(*selectedCompanyCode_) : -1);
    for (CustomPillWidget* pill : shiftPills_) {
        // An empty punchType_ leaves just the bare prefix, which matches no pill, so a reset
        // deselects them all.
        pill->setSelected(pill->objectName() == QStringLiteral("shiftPill:") + punchType_);
    }
    placeCameraView();
    busyLayer_->setBusy(isLoading_);
}
