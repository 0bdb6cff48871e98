#include "screens/home_page.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "context/kiosk_context.h"
#include "models/card_check_result.h"
#include "screens/inactivity_banner.h"
#include "screens/number_check.h"
#include "utils/clock_texts.h"
#include "utils/log_categories.h"
#include "utils/precise_sleep.h"
#include "widgets/app_bar_widget.h"
#include "widgets/card_reader_input.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/asset_pictures.h"
#include "widgets/common/icons.h"
#include "widgets/common/message_box_widget.h"
#include "widgets/common/shadow_card.h"
#include "widgets/common/theme.h"
#include "widgets/version_footer_widget.h"

namespace {

const QString noCardText = QStringLiteral("No card detected. Please try again.");

// Shown when it has a text; its label named for the tests and the style sheet.
MessageBoxWidget* hiddenMessageBox(MessageBoxWidget::Look look, const QString& objectName,
                                   const QString& textName) {
    auto* box = new MessageBoxWidget(look);
    box->setObjectName(objectName);
    box->textLabel()->setObjectName(textName);
    box->hide();
    return box;
}

const QSize tapCardSize(220, 120);

// Covers the whole card, cut to its rounded corners below.
AssetPicture tapCardCover() {
    return {QStringLiteral("assets/tap_card_img.jpg"), tapCardSize, Qt::KeepAspectRatioByExpanding};
}

QPixmap roundedCover(const QPixmap& cover, QSize size, int radius) {
    QPixmap result(size);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap((size.width() - cover.width()) / 2, (size.height() - cover.height()) / 2,
                       cover);
    return result;
}

}  // namespace

HomePage::HomePage(KioskContext& context, QWidget* parent)
    : Screen(parent), context_(context), inactivity_(context.durations().inactivityTick, this) {
    setObjectName(QStringLiteral("homePage"));
    setAttribute(Qt::WA_StyledBackground);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildAppBar());
    // A home screen pushed above others unwinds the stack after its first frame and is gone: it
    // shows its top bar, ground and footer for that frame and builds no card.
    if (context.navigator().depth() == 0) {
        page->addLayout(buildCardColumn(), 1);
    } else {
        buildHiddenTextField()->setParent(this);
        page->addStretch(1);
    }
    page->addWidget(new VersionFooterWidget(context_.appUpdates()));

    connect(&inactivity_, &InactivityCountdown::secondsLeft, this,
            &HomePage::onInactivitySecondsLeft);
    connect(&inactivity_, &InactivityCountdown::expired, this, &HomePage::onInactivityExpired);
    // Queued: the navigator may be in the middle of changing its stack.
    connect(&context.navigator(), &Navigator::workReleased, this, &HomePage::resetWhenWorkEnded,
            Qt::QueuedConnection);
    // A screen opened above restarts the count; the countdown follows the screen on top.
    connect(&context.navigator(), &Navigator::stackChanged, this, &HomePage::onStackChanged);
    // A dialog closing (or a reset deleting one) leaves no focus window behind it on a bare X
    // display: the card input must hold the focus again.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &HomePage::queueFocusAfterNextFrame);
    clockTimer_.setSingleShot(true);
    clockTimer_.setTimerType(Qt::PreciseTimer);
    connect(&clockTimer_, &QTimer::timeout, this, &HomePage::updateTime);

    qApp->installEventFilter(this);
    initializeApp();
}

HomePage::~HomePage() {
    dispose();
}

bool HomePage::hasActiveTimers() const {
    return textController_->isTypingPending() || clockTimer_.isActive() || inactivity_.isRunning();
}

void HomePage::onDispose() {
    cleanupResources();
}

void HomePage::cleanupResources() {
    qApp->removeEventFilter(this);
    delete banner_;
    textController_->stop();
    clockTimer_.stop();
    inactivity_.stop();
}

// --- Card capture and check ---

// The input empties itself once this returns; clearing it is no change of its own.
void HomePage::onTypingEnded(const QString& text) {
    if (!isMounted()) {
        return;
    }
    cardId_ = text.trimmed();
    redraw();
    checkCard();
}

QCoro::Task<> HomePage::checkCard() {
    // A later read overtakes this check: its answer then is dropped, nothing stored or shown.
    const quint64 generation = ++checkGeneration_;
    if (!cardId_ || cardId_->isEmpty()) {
        setErrorMessage(noCardText);
        co_return;
    }
    setErrorMessage(QString());
    setLoadingState(true);

    const ViewGuard shown = guard();
    // Named arguments: GCC 12 may destroy a temporary of a co_await expression twice.
    std::function<bool()> newest = [shown, this, generation] {
        return shown && generation == checkGeneration_;
    };
    QString cardId = *cardId_;
    CardCheckReading reading = homeCardCheckReading();
    const std::optional<QString> error = co_await checkNumberAndOpenClockScreen(
        context_, std::move(newest), std::move(cardId), std::move(reading));
    if (!error) {
        co_return;
    }
    if (!error->isEmpty()) {
        setErrorMessage(*error);
    }
    setLoadingState(false);
}

void HomePage::setErrorMessage(const QString& message) {
    errorMessage_ = message;
    redraw();
    requestCardFocus();
}

void HomePage::setLoadingState(bool isLoading) {
    if (!isMounted()) {
        return;
    }
    isLoading_ = isLoading;
    redraw();
}

QCoro::Task<> HomePage::navigateToRegisterScreen() {
    const ViewGuard shown = guard();
    co_await context_.navigator().pushNamed(QStringLiteral("/registerScreen"));
    if (shown) {
        requestCardFocus();
    }
}

// --- Inactivity ---

void HomePage::startInactivityTimer() {
    // No redraw: the notice goes at the next clock tick.
    remainingSeconds_ = 0;
    if (banner_) {
        banner_->hide();
    }
    resetDue_ = false;
    inactivity_.restart();
}

void HomePage::resetInactivityTimer() {
    startInactivityTimer();
}

void HomePage::onInactivitySecondsLeft(int remainingSeconds) {
    remainingSeconds_ = remainingSeconds;
    redraw();
}

void HomePage::onInactivityExpired() {
    if (!isMounted()) {
        return;
    }
    if (workInProgress()) {
        resetDue_ = true;
        return;
    }
    resetToFirstScreen();
}

// A card number still arriving would be cut in two; a punch in flight would lose its notice.
bool HomePage::workInProgress() const {
    return textController_->isTypingPending() || context_.navigator().holdsWork();
}

void HomePage::resetWhenWorkEnded() {
    if (resetDue_ && isMounted() && !workInProgress()) {
        resetToFirstScreen();
    }
}

void HomePage::resetToFirstScreen() {
    resetDue_ = false;
    textController_->clear();
    cardId_.reset();
    isLoading_ = false;
    // While a dialog of a closing screen still has the keyboard: once it is gone, an X display
    // without a window manager takes a later activation with the last input's time as stale.
    if (QApplication::activeModalWidget()) {
        window()->activateWindow();
    }
    context_.navigator().popUntilFirst();
}

void HomePage::onStackChanged() {
    if (!isMounted()) {
        return;
    }
    const int depth = context_.navigator().depth();
    if (depth > stackDepth_) {
        startInactivityTimer();
    }
    stackDepth_ = depth;
    redraw();
}

// A touch anywhere counts, on this screen, on a screen above it or in a dialog: the two minutes
// are counted from the last touch a person made on the kiosk.
bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::TouchBegin ||
         type == QEvent::MouseButtonRelease) &&
        watched->isWidgetType() && isMounted()) {
        if (type == QEvent::MouseButtonRelease) {
            resetInactivityTimer();
            if (watched == registrationLink_) {
                navigateToRegisterScreen();
            }
        } else {
            startInactivityTimer();
        }
    }
    return Screen::eventFilter(watched, event);
}

// --- Focus ---

void HomePage::requestCardFocus() {
    if (!isMounted()) {
        return;
    }
    textController_->requestFocus();
    // With no window active (the dialog that had the focus is gone) the focus request alone
    // leaves the input without the keys.
    if (isOnTop() && !QApplication::activeModalWidget() && !window()->isActiveWindow()) {
        window()->activateWindow();
    }
}

bool HomePage::isOnTop() const {
    return context_.navigator().top() == this && isVisible();
}

void HomePage::ensureFocus() {
    if (!isMounted()) {
        return;
    }
    context_.navigator().popUntilFirst();
    if (isMounted() && !textController_->hasFocus()) {
        requestCardFocus();
        checkFocus();
    }
}

void HomePage::checkFocus() {
    const bool focused = textController_->hasFocus();
    qCDebug(lcHome) << "Card input has the keyboard focus:" << focused;
    if (!focused) {
        requestCardFocus();
    }
}

// Also called while the screen is being built (a style change), before the input exists.
void HomePage::queueFocusAfterNextFrame() {
    QTimer::singleShot(0, this, [this] {
        if (isMounted() && isOnTop() && !textController_->hasFocus()) {
            requestCardFocus();
        }
    });
}

void HomePage::afterFirstFrame() {
    ensureFocus();
    if (isMounted()) {
        requestCardFocus();
    }
    queueFocusAfterNextFrame();
    // Reaching the first frame is what tells the next start that this patch works.
    context_.appUpdates().markPatchHealthy();
    checkForAppUpdate();
}

// Coming back from a screen above gives the card input its focus again.
void HomePage::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    queueFocusAfterNextFrame();
}

void HomePage::changeEvent(QEvent* event) {
    Screen::changeEvent(event);
    switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::LocaleChange:
        case QEvent::StyleChange:
            queueFocusAfterNextFrame();
            break;
        default:
            break;
    }
}

// --- Clock and start-up ---

void HomePage::updateTime() {
    if (!isMounted()) {
        return;
    }
    const QDateTime now = context_.clock().now();
    currentTime_ = clock_texts::time(now.time());
    currentDate_ = clock_texts::longDate(now.date());
    redraw();
    clockTimer_.start(context_.durations().clockRefresh);
}

void HomePage::initializeApp() {
    updateTime();
    startInactivityTimer();
}

// --- Patch updates ---

QCoro::Task<> HomePage::checkForAppUpdate() {
    const ViewGuard shown = guard();
    KioskContext& context = context_;
    AppUpdateService& updates = context.appUpdates();
    const Durations& durations = context.durations();
    const AppUpdateResult result = co_await updates.checkAndInstallLatest();
    if (!shown) {
        co_return;
    }
    switch (result) {
        case AppUpdateResult::alreadyRunningLatest:
            co_return;
        case AppUpdateResult::unavailable: {
            const QString why = updates.lastMessage().value_or(QString());
            showUpdateSnackBar(
                why.isEmpty() ? QStringLiteral("Shorebird unavailable in this build") : why,
                durations.updateUnavailableNotice);
            co_return;
        }
        case AppUpdateResult::failed:
            showUpdateSnackBar(QStringLiteral("Could not check for app updates. The installed "
                                              "version will keep running."),
                               durations.updateFailedNotice);
            co_return;
        case AppUpdateResult::downloadedRestartRequired:
        case AppUpdateResult::restartAlreadyRequired:
            break;
    }
    showUpdateSnackBar(QStringLiteral("Update ready. Restarting to install ") +
                           updates.nextPatchLabel() + QLatin1Char('.'),
                       durations.updateReadyNotice);
    co_await sleepPrecisely(durations.pauseBeforeRestart);
    if (!shown) {
        co_return;
    }
    const AppRestartResult restart = co_await updates.restartToApplyUpdate();
    if (shown && !restart.success) {
        showUpdateSnackBar(QStringLiteral("Update ready, but auto-restart failed. Please "
                                          "restart the app manually."),
                           durations.restartFailedNotice);
    }
}

void HomePage::showUpdateSnackBar(const QString& text, std::chrono::milliseconds displayTime) {
    qCInfo(lcUpdate).noquote() << QStringLiteral("Update notice: ") + text;
    context_.notices().show(text, theme::grey800, QFont::Normal, 16, displayTime);
}

// --- View ---

QLayout* HomePage::buildCardColumn() {
    auto* card = new ShadowCard(16, {QColor(0, 0, 0, 36), QPointF(0, 4), 12});
    card->setObjectName(QStringLiteral("homeCard"));
    card->setPadding(32);
    const QMargins shadow = card->shadowRoom();
    card->setMaximumWidth(500 + shadow.left() + shadow.right());
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(20);
    cardLayout->addWidget(buildErrorMessage());
    cardLayout->addWidget(buildInstructionText());
    cardLayout->addWidget(buildTapCardImage(), 0, Qt::AlignHCenter);
    cardLayout->addWidget(buildLoadingIndicator());
    // Outside the layout, so it takes no space and no spacing.
    buildHiddenTextField()->setParent(card);
    cardLayout->addWidget(buildRegistrationLink());
    cardLayout->addWidget(buildFocusButton());
    cardLayout->addWidget(buildCountdownMessage());

    auto* body = new QHBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->addStretch();
    body->addWidget(card, 1, Qt::AlignVCenter);
    body->addStretch();

    return body;
}

QWidget* HomePage::buildAppBar() {
    appBar_ = new AppBarWidget(AppBarWidget::Look::home);
    return appBar_;
}

QWidget* HomePage::buildErrorMessage() {
    errorBox_ = hiddenMessageBox(MessageBoxWidget::Look::error, QStringLiteral("errorBox"),
                                 QStringLiteral("errorText"));
    return errorBox_;
}

QWidget* HomePage::buildInstructionText() {
    auto* title = new QLabel(QStringLiteral("Tap ID Card to Clock In/Out"));
    title->setObjectName(QStringLiteral("homeTitle"));
    title->setFont(theme::fonts::welcome());
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QWidget* HomePage::buildTapCardImage() {
    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("tapCardImage"));
    image->setFixedSize(tapCardSize);
    image->setAlignment(Qt::AlignCenter);
    const QPixmap cover = asset_pictures::get(tapCardCover());
    if (cover.isNull()) {
        image->setProperty("missing", true);
        image->setPixmap(icons::brokenImage(48, theme::grey600));
    } else {
        image->setPixmap(roundedCover(cover, tapCardSize, 12));
    }
    return image;
}

void HomePage::preparePictures() {
    AppBarWidget::preparePictures(AppBarWidget::Look::home);
    // The bar of the clock screen a card opens.
    AppBarWidget::preparePictures(AppBarWidget::Look::standard);
    MessageBoxWidget::preparePictures();
    asset_pictures::prepare(tapCardCover());
}

QWidget* HomePage::buildLoadingIndicator() {
    loadingLine_ = new QWidget;
    loadingLine_->setObjectName(QStringLiteral("loadingLine"));
    auto* column = new QVBoxLayout(loadingLine_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ActivityIndicator(theme::errorRed, 36), 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("Fetching details, please wait..."));
    text->setFont(theme::fonts::lead());
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    loadingLine_->hide();
    return loadingLine_;
}

QWidget* HomePage::buildHiddenTextField() {
    textController_ = new CardReaderInput(context_.durations().cardDebounce);
    connect(textController_, &CardReaderInput::typingEnded, this, &HomePage::onTypingEnded);
    // Queued: the card is read and its check started before a due reset clears the input.
    connect(textController_, &CardReaderInput::typingEnded, this, &HomePage::resetWhenWorkEnded,
            Qt::QueuedConnection);
    return textController_;
}

QWidget* HomePage::buildRegistrationLink() {
    // Two plain labels on one line: a rich-text label costs a text document at every layout.
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("registrationLink"));
    line->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* question = new QLabel(QStringLiteral("Not Registered? "));
    question->setFont(theme::fonts::lead());
    QFont linkFont = theme::fonts::leadLink();
    linkFont.setUnderline(true);
    auto* link = new QLabel(QStringLiteral("Register as Temporary Employee & Clock In"));
    link->setFont(linkFont);
    QPalette red = link->palette();
    red.setColor(QPalette::WindowText, theme::errorRed);
    link->setPalette(red);
    row->addStretch();
    row->addWidget(question);
    row->addWidget(link);
    row->addStretch();
    registrationLink_ = line;
    return line;
}

QWidget* HomePage::buildFocusButton() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);

    focusReady_ = new QWidget;
    focusReady_->setObjectName(QStringLiteral("focusReady"));
    auto* ready = new QHBoxLayout(focusReady_);
    ready->setContentsMargins(0, 0, 0, 0);
    ready->addStretch();
    auto* check = new QLabel;
    check->setPixmap(icons::checkMark(24, theme::readyGreen));
    ready->addWidget(check);
    auto* readyText = new QLabel(QStringLiteral("Ready to scan the card"));
    readyText->setFont(theme::fonts::leadStrong());
    readyText->setObjectName(QStringLiteral("readyText"));
    ready->addWidget(readyText);
    ready->addStretch();

    focusButton_ =
        new QPushButton(QStringLiteral("Please press the button before scanning the card"));
    focusButton_->setObjectName(QStringLiteral("focusButton"));
    focusButton_->setIcon(icons::refresh(20, theme::cardWhite));
    focusButton_->setIconSize(QSize(20, 20));
    focusButton_->setFont(theme::fonts::primaryAction());
    // The button must not keep the focus it would take from the card input.
    focusButton_->setFocusPolicy(Qt::NoFocus);
    focusButton_->setCursor(Qt::PointingHandCursor);
    connect(focusButton_, &QPushButton::clicked, this, &HomePage::requestCardFocus);

    column->addWidget(focusReady_);
    column->addWidget(focusButton_);
    return holder;
}

QWidget* HomePage::buildCountdownMessage() {
    countdownBox_ =
        hiddenMessageBox(MessageBoxWidget::Look::warning, QStringLiteral("countdownNotice"),
                         QStringLiteral("countdownText"));
    return countdownBox_;
}

void HomePage::redraw() {
    appBar_->setTimeText(currentTime_);
    appBar_->setDateText(currentDate_);
    if (!errorBox_) {
        return;  // a pushed home screen has no card
    }
    errorBox_->setText(errorMessage_);
    errorBox_->setVisible(!errorMessage_.isEmpty());
    loadingLine_->setVisible(isLoading_);
    const bool focused = textController_->hasFocus();
    focusReady_->setVisible(focused);
    focusButton_->setVisible(!focused);
    const bool counting = remainingSeconds_ > 1;
    const QString countdown = InactivityCountdown::noticeText(remainingSeconds_);
    if (counting) {
        countdownBox_->setText(countdown);
    }
    const bool onTop = context_.navigator().top() == this;
    countdownBox_->setVisible(counting && onTop);
    if (counting && !onTop && parentWidget()) {
        if (!banner_) {
            banner_ = new InactivityBanner(parentWidget());
        }
        banner_->showText(countdown);
    } else if (banner_) {
        banner_->hide();
    }
}
