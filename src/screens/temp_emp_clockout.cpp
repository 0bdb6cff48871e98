/*
 * Takes a temporary worker's phone number, has it checked by the backend and opens the clock
 * screen for the clock-out. The button and the return key both lead to submit, which checks the
 * field and starts checkCard; that coroutine waits for the shared number check and stores its
 * error text. The members isLoading_ and errorMessage_ are the whole visible state, and redraw
 * carries them to the widgets after a change.
 */
#include "screens/temp_emp_clockout.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "context/kiosk_context.h"
#include "models/card_check_result.h"
#include "screens/number_check.h"
#include "widgets/button_widget.h"
#include "widgets/common/busy_layer.h"
#include "widgets/common/form_field_widget.h"
#include "widgets/common/link_line_widget.h"
#include "widgets/common/message_box_widget.h"
#include "widgets/common/phone_number_formatter.h"
#include "widgets/common/screen_frame.h"
#include "widgets/common/theme.h"
#include "widgets/common/title_row_widget.h"
#include "widgets/version_footer_widget.h"

TempEmpClockOutScreen::TempEmpClockOutScreen(KioskContext& context, QWidget* parent)
    : Screen(parent), context_(context) {
    setObjectName(QStringLiteral("tempEmpClockOutScreen"));
    setAttribute(Qt::WA_StyledBackground);

    auto* titleRow = new TitleRowWidget(QStringLiteral("Clock Out"));
    connect(titleRow, &TitleRowWidget::homePressed, this,
            [this] { context_.navigator().popUntilFirst(); });

    errorBox_ = new MessageBoxWidget(MessageBoxWidget::Look::error);
    errorBox_->setObjectName(QStringLiteral("errorBox"));
    errorBox_->textLabel()->setObjectName(QStringLiteral("errorText"));

    phoneController_ = new QLineEdit;
    phoneController_->setObjectName(QStringLiteral("phoneNumberInput"));
    makePhoneNumberField(phoneController_);
    connect(phoneController_, &QLineEdit::returnPressed, this, &TempEmpClockOutScreen::submit);
    phoneField_ = new FormFieldWidget(QStringLiteral("Phone Number"), phoneController_);
    phoneField_->setObjectName(QStringLiteral("phoneNumberField"));

    auto* fetch =
        new ButtonWidget(QStringLiteral("Fetch Details and proceed to Clock Out"), theme::errorRed);
    fetch->setObjectName(QStringLiteral("fetchDetailsButton"));
    connect(fetch, &QPushButton::clicked, this, &TempEmpClockOutScreen::submit);

    auto* back =
        new LinkLineWidget(LinkLineWidget::Look::red, QStringLiteral("Haven't Clocked-In Yet? "),
                           QStringLiteral("Tap here to Clock-In"));
    back->setObjectName(QStringLiteral("clockInLink"));
    connect(back, &LinkLineWidget::tapped, this, [this] {
        // The link is ignored while a check runs, so it cannot pop the screen in the middle of
        // one.
        if (isMounted() && !isLoading_) {
            context_.navigator().pop();
        }
    });

    busyLayer_ = screenFrame(this, titleRow, {errorBox_, phoneField_, fetch, back}).busyLayer;
    layout()->addWidget(new VersionFooterWidget(context_.appUpdates()));
    // Needed at the end of construction to hide the error box, whose text is still empty.
    redraw();
}

TempEmpClockOutScreen::~TempEmpClockOutScreen() {
    // Disposes while the members of this class still exist, before the base destructor runs.
    dispose();
}

void TempEmpClockOutScreen::submit() {
    if (isLoading_) {
        return;
    }
    // Checked only when the button is pressed, never while typing.
    const QString error = phoneFieldError(phoneController_->text());
    phoneField_->setErrorText(error);
    if (error.isEmpty()) {
        checkCard();
    }
}

// A plain flag is enough here, since submit lets only one check run at a time. Each return with
// the screen still present must clear it, or submit refuses all further presses.
QCoro::Task<> TempEmpClockOutScreen::checkCard() {
    isLoading_ = true;
    // The last error goes before the new check starts, so it is not on show beside the busy layer.
    errorMessage_.clear();
    redraw();
    const QString digits = phoneDigits(phoneController_->text());
    if (digits.size() != 10) {
        context_.notices().show(QStringLiteral("Please enter a valid phone number"),
                                Notices::failure);
        isLoading_ = false;
        redraw();
        co_return;
    }

    // Named arguments: GCC 12 may destroy a temporary of a co_await expression twice.
    ViewGuard shown = guard();
    CardCheckReading reading = tempClockOutReading();
    const std::optional<QString> error = co_await checkNumberAndOpenClockScreen(
        context_, std::move(shown), digits, std::move(reading));
    // Nothing means the screen was disposed during the wait, so no member may be touched.
    if (!error) {
        co_return;
    }
    // An empty text means the clock screen opened; redraw then keeps the error box hidden.
    errorMessage_ = *error;
    isLoading_ = false;
    redraw();
}

void TempEmpClockOutScreen::redraw() {
    errorBox_->setText(errorMessage_);
    errorBox_->setVisible(!errorMessage_.isEmpty());
    busyLayer_->setBusy(isLoading_);
}
