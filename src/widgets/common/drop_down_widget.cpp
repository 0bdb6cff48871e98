#include "widgets/common/drop_down_widget.h"

#include <QPainter>
#include <QWheelEvent>

#include "widgets/common/icons.h"
#include "widgets/common/theme.h"
#include "widgets/common/touch_target.h"

// The list takes the style sheet's delegate only once polished, so its rows are fitted here.
void DropDownWidget::showPopup() {
    touch::fitPopupRows(this);
    QComboBox::showPopup();
}

void DropDownWidget::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    constexpr int side = 24;
    constexpr int rightSpace = 12;
    QPainter painter(this);
    painter.drawPixmap(width() - side - rightSpace, (height() - side) / 2,
                       icons::chevronDown(side, theme::grey700));
}

void DropDownWidget::wheelEvent(QWheelEvent* event) {
    // Ignored, the event goes on to the scroll area around the box.
    event->ignore();
}
