#pragma once

#include <QCoroTask>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/screen.h"

class KioskContext;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ActivityIndicator;
class AppBarWidget;
class MessageBoxWidget;

// The resting screen: a hidden input collects what the card reader types, the number is checked
// with the backend and the clock screen opens. Two minutes without a touch bring the kiosk back
// to the single bottom home screen.
class HomePage : public Screen {
    Q_OBJECT

  public:
    static constexpr int inactivityLimitTicks = 120;
    static constexpr int noticeStartTick = 15;

    explicit HomePage(KioskContext& context, QWidget* parent = nullptr);
    ~HomePage() override;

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
    void _onCardInput(const QString& text);
    QCoro::Task<> checkCard();
    void _setErrorMessage(const QString& message);
    void _setLoadingState(bool isLoading);
    QCoro::Task<> _navigateToRegisterScreen();

    // Inactivity, focus and clock.
    void _startInactivityTimer();
    void _resetInactivityTimer();
    void _onInactivityTick();
    void _updateTime();
    void _initializeApp();
    void _ensureFocus();
    void _checkFocus();
    void _requestFocus();
    void _queueFocusAfterNextFrame();
    void _cleanupResources();

    // The view parts; each builds its piece once, redraw() brings them up to date.
    QWidget* _buildAppBar();
    QWidget* _buildErrorMessage();
    QWidget* _buildInstructionText();
    QWidget* _buildTapCardImage();
    QWidget* _buildLoadingIndicator();
    QWidget* _buildHiddenTextField();
    QWidget* _buildRegistrationLink();
    QWidget* _buildFocusButton();
    QWidget* _buildCountdownMessage();
    void redraw();

    KioskContext& context_;

    QString _currentTime;
    QString _currentDate;
    bool _isLoading = false;
    QString _errorMessage;
    std::optional<QString> _cardId;
    QLineEdit* _textController = nullptr;  // the hidden input: its text and its focus
    QTimer _debounceTimer;
    QString pendingCardText_;
    std::unique_ptr<QTimer> _inactivityTimer;
    int _remainingSeconds = 0;
    QTimer clockTimer_;

    AppBarWidget* appBar_ = nullptr;
    MessageBoxWidget* errorBox_ = nullptr;
    QWidget* loadingLine_ = nullptr;
    QWidget* focusReady_ = nullptr;
    QPushButton* focusButton_ = nullptr;
    MessageBoxWidget* countdownBox_ = nullptr;
    QWidget* registrationLink_ = nullptr;
};
