#include "screens/inactivity_countdown.h"

InactivityCountdown::InactivityCountdown(std::chrono::milliseconds tick, QObject* parent)
    : QObject(parent) {
    _inactivityTimer.setObjectName(QStringLiteral("inactivityTimer"));
    _inactivityTimer.setInterval(tick);
    // The seconds shown and the two minutes are counted in full.
    _inactivityTimer.setTimerType(Qt::PreciseTimer);
    connect(&_inactivityTimer, &QTimer::timeout, this, &InactivityCountdown::onTick);
}

QString InactivityCountdown::noticeText(int remainingSeconds) {
    return QStringLiteral("Due to inactivity, the application will be closed in %1 seconds")
        .arg(remainingSeconds);
}

void InactivityCountdown::restart() {
    elapsedTicks_ = 0;
    _inactivityTimer.start();
}

void InactivityCountdown::stop() {
    _inactivityTimer.stop();
}

void InactivityCountdown::onTick() {
    ++elapsedTicks_;
    if (elapsedTicks_ >= limitTicks) {
        _inactivityTimer.stop();
        emit expired();
        return;
    }
    if (elapsedTicks_ >= noticeStartTick) {
        emit secondsLeft(limitTicks - elapsedTicks_);
    }
}
