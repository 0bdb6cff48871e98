/*
 * Keeps a warning box centred at the top of its host: each new text and each resize of the host
 * computes the geometry afresh.
 */
#include "screens/inactivity_banner.h"

#include <QEvent>
#include <QLabel>

namespace {

constexpr int topGap = 12;
constexpr int widest = 640;

}  // namespace

InactivityBanner::InactivityBanner(QWidget* host) : MessageBoxWidget(Look::warning, host) {
    setObjectName(QStringLiteral("inactivityBanner"));
    textLabel()->setObjectName(QStringLiteral("inactivityBannerText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child outside a layout is not moved when its parent resizes, so the banner watches the
    // host itself.
    host->installEventFilter(this);
    hide();
}

void InactivityBanner::showText(const QString& text) {
    setText(text);
    place();
    show();
    raise();
}

void InactivityBanner::place() {
    const QWidget* host = parentWidget();
    // A host 1000 wide gives 640 at x 180; one 400 wide gives 376 at x 12.
    const int width = std::min(widest, host->width() - 2 * topGap);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, topGap, width, height);
}

bool InactivityBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return MessageBoxWidget::eventFilter(watched, event);
}
