#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <optional>

#include "screens/inactivity_countdown.h"
#include "shell/screen.h"

class CardReaderInput;
class InactivityBanner;
class KioskContext;
class QLabel;
class QLayout;
class QPushButton;
class AppBarWidget;
class MessageBoxWidget;

// The resting screen: a hidden input collects what the card reader types, the number is checked
// with the backend and the clock screen opens. Two minutes without a touch bring the kiosk back
// to the single bottom home screen.
//
class HomePage : public Screen {
    Q_OBJECT

  public:
    explicit HomePage(KioskContext& context, QWidget* parent = nullptr);
    ~HomePage() override;

    // Starts scaling the pictures of the home screen and of the clock screen on worker
    // threads, before the screen is built.
    static void preparePictures();

    // Whether any of the screen's timers is still pending.
    bool hasActiveTimers() const;

  protected:
    void onDispose() override;
    void afterFirstFrame() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Card capture and check.
    void onTypingEnded(const QString& text);
    QCoro::Task<> checkCard();
    void setErrorMessage(const QString& message);
    void setLoadingState(bool isLoading);
    QCoro::Task<> navigateToRegisterScreen();

    // Inactivity, focus and clock.
    void startInactivityTimer();
    void resetInactivityTimer();
    void onInactivitySecondsLeft(int remainingSeconds);
    void onInactivityExpired();
    // The reset that fell due while work was in progress, once that work has ended.
    void resetWhenWorkEnded();
    bool workInProgress() const;
    void resetToFirstScreen();
    void onStackChanged();
    bool isOnTop() const;
    void updateTime();
    void initializeApp();
    void ensureFocus();
    void checkFocus();
    void requestCardFocus();
    void queueFocusAfterNextFrame();
    void cleanupResources();

    // Patch updates.
    QCoro::Task<> checkForAppUpdate();
    void showUpdateSnackBar(const QString& text, std::chrono::milliseconds displayTime);

    // The view parts; each builds its piece once, redraw() brings them up to date.
    QLayout* buildCardColumn();
    QWidget* buildAppBar();
    QWidget* buildErrorMessage();
    QWidget* buildInstructionText();
    QWidget* buildTapCardImage();
    QWidget* buildLoadingIndicator();
    QWidget* buildHiddenTextField();
    QWidget* buildRegistrationLink();
    QWidget* buildFocusButton();
    QWidget* buildCountdownMessage();
    void redraw();

    KioskContext& context_;

    QString currentTime_;
    QString currentDate_;
    bool isLoading_ = false;
    QString errorMessage_;
    std::optional<QString> cardId_;
    // Counts the card checks begun; only the newest may act on its answer.
    quint64 checkGeneration_ = 0;
    // The inactivity limit was reached while a card number arrived or a punch was in flight.
    bool resetDue_ = false;
    // The hidden input: its text, its focus and the end-of-typing timer.
    CardReaderInput* textController_ = nullptr;
    InactivityCountdown inactivity_;
    int remainingSeconds_ = 0;
    // The countdown over a screen above this one; a child of the view the screens are shown in.
    QPointer<InactivityBanner> banner_;
    int stackDepth_ = 0;
    QTimer clockTimer_;

    AppBarWidget* appBar_ = nullptr;
    MessageBoxWidget* errorBox_ = nullptr;
    QWidget* loadingLine_ = nullptr;
    QWidget* focusReady_ = nullptr;
    QPushButton* focusButton_ = nullptr;
    MessageBoxWidget* countdownBox_ = nullptr;
    QWidget* registrationLink_ = nullptr;
};
