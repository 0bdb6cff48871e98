/*
 * Measures and paints a rounded option that carries a check mark only while selected. sizeHint and
 * paintEvent measure the label in the same font and share the constants below, so a change to one
 * usually needs the other.
 */
#include "widgets/custom_pill_widget.h"

#include <QPainter>

#include "widgets/common/icons.h"
#include "widgets/common/theme.h"
#include "widgets/common/touch_target.h"

namespace {

constexpr int sideSpace = 6;
constexpr int checkSize = 20;
constexpr int checkGap = 8;

}  // namespace

CustomPillWidget::CustomPillWidget(const QString& label, bool isSelected, QWidget* parent)
    : TapWidget(parent), label_(label), isSelected_(isSelected) {
    setFont(theme::fonts::pill());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CustomPillWidget::setSelected(bool isSelected) {
    if (isSelected_ != isSelected) {
        isSelected_ = isSelected;
        update();
    }
}

QSize CustomPillWidget::sizeHint() const {
    const QFontMetrics metrics(font());
    // Room for the check is counted even when unselected, so a selection needs a repaint but no
    // new layout: a 100 pixel label asks for 100 + 20 + 8 + 12 + 32 = 172 either way.
    return touch::atLeastTarget(
        {metrics.horizontalAdvance(label_) + checkSize + checkGap + 2 * sideSpace + 32,
         metrics.height() + 28});
}

void CustomPillWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(sideSpace, 0, -sideSpace, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isSelected_ ? theme::pillGreen : theme::grey200);
    painter.drawRoundedRect(box, 8, 8);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(label_);
    const int contentWidth = textWidth + (isSelected_ ? checkSize + checkGap : 0);
    // Check and label are centred as one block. A 100 pixel label starts 50 left of the centre;
    // selected, the block is 128 wide, so the check starts at 64 left and the label at 36 left.
    qreal x = box.center().x() - contentWidth / 2.0;
    if (isSelected_) {
        icons::paintCheckMark(painter,
                              QRectF(x, box.center().y() - checkSize / 2.0, checkSize, checkSize),
                              theme::ink);
        x += checkSize + checkGap;
    }
    painter.setPen(theme::ink);
    painter.setFont(font());
    painter.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter, label_);
}
