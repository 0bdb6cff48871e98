#include "screens/inactivity_banner.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

#include "widgets/common/title_row_widget.h"

namespace {

constexpr int topGap = 12;
constexpr int widest = 640;

}  // namespace

InactivityBanner::InactivityBanner(QWidget* host) : MessageBoxWidget(Look::warning, host) {
    setObjectName(QStringLiteral("inactivityBanner"));
    textLabel()->setObjectName(QStringLiteral("inactivityBannerText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    host->installEventFilter(this);
    hide();
}

void InactivityBanner::showText(const QString& text) {
    setText(text);
    place();
    show();
    raise();
}

// Top centre, clear of a title row at the top of the screen below (its home button and title):
// beside it where it would cover it.
void InactivityBanner::place() {
    const QWidget* host = parentWidget();
    QRect area(topGap, topGap, host->width() - 2 * topGap, 0);
    for (const TitleRowWidget* row : host->findChildren<TitleRowWidget*>()) {
        const QRect rowArea(row->mapTo(host, QPoint(0, 0)), row->size());
        if (row->isVisible() && rowArea.bottom() > topGap) {
            area.setLeft(std::max(area.left(), rowArea.right() + topGap));
        }
    }
    const int width = std::min(widest, area.width());
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    const int centred = (host->width() - width) / 2;
    setGeometry(std::max(centred, area.left()), topGap, width, height);
}

bool InactivityBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return MessageBoxWidget::eventFilter(watched, event);
}
