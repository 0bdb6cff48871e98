/*
 * Shows one message at a time along the bottom edge of a window and takes it away after a set
 * time. Showing records the message, fills and places the bar if a window is attached, then starts
 * the timer that hides it. An event filter on the window keeps the bar in place when the window is
 * resized.
 */
#include "widgets/common/notices.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "widgets/common/bounded_text.h"
#include "widgets/common/theme.h"

// The notice's text, styled by the application style sheet, on the notice's own colour.
class NoticeBar : public QLabel {
  public:
    using QLabel::QLabel;

    void setGround(const QColor& ground) {
        ground_ = ground;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        // This painter is a temporary that ends with the statement; it must be gone before QLabel
        // opens its own on the same widget.
        QPainter(this).fillRect(rect(), ground_);
        QLabel::paintEvent(event);
    }

  private:
    QColor ground_;
};

Notices::Notices(std::chrono::milliseconds displayTime) : displayTime_(displayTime) {
    hideTimer_.setSingleShot(true);
    // A coarse timer may end a notice up to 5% early.
    hideTimer_.setTimerType(Qt::PreciseTimer);
    connect(&hideTimer_, &QTimer::timeout, this, &Notices::hide);
}

Notices::~Notices() {
    // The pointer clears itself if the window is deleted first.
    if (window_) {
        window_->removeEventFilter(this);
    }
}

void Notices::attach(QWidget* window) {
    window_ = window;
    bar_ = new NoticeBar(window);
    bar_->setObjectName(QStringLiteral("transientNotice"));
    bar_->setWordWrap(true);
    bar_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar_->hide();
    window->installEventFilter(this);
}

void Notices::show(const QString& text, const QColor& background, QFont::Weight weight,
                   int pointSize, std::optional<std::chrono::milliseconds> displayTime) {
    showing_ = true;
    shownFor_ = displayTime.value_or(displayTime_);
    text_ = text;
    background_ = background;
    if (bar_) {
        // A punch's notice may carry the backend's reason.
        showOutsideText(*bar_, text, shown_length::message);
        bar_->setFont(theme::fonts::notice(pointSize, weight));
        bar_->setGround(background);
        // Placed after text and font are set, because the bar's height follows from both.
        placeBar();
        bar_->show();
        bar_->raise();
    }
    // Starting a running timer restarts it, so a notice that replaces another gets its full time.
    hideTimer_.start(shownFor_);
    emit shown(text, background);
}

void Notices::hide() {
    // Text, colour and time stay readable after hiding; only showing_ tells whether they are on
    // screen.
    showing_ = false;
    hideTimer_.stop();
    if (bar_) {
        bar_->hide();
    }
}

bool Notices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        placeBar();
    }
    return QObject::eventFilter(watched, event);
}

void Notices::placeBar() {
    if (!bar_ || !window_) {
        return;
    }
    const int width = window_->width();
    // The width comes first, since wrapped text gets its height from it. A bar 60 high in a window
    // 800 high then lands at y 740.
    bar_->setFixedWidth(width);
    bar_->adjustSize();
    bar_->move(0, window_->height() - bar_->height());
}
