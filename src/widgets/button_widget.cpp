#include "widgets/button_widget.h"

#include <QGraphicsDropShadowEffect>

#include "app/theme.h"

ButtonWidget::ButtonWidget(const QString& label, const QColor& color, QWidget* parent)
    : QPushButton(label, parent), color_(color) {
    setFont(theme::font(theme::lato, 18, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                 "border-radius: 12px; padding: 16px 32px; }"
                                 "QPushButton:pressed { background: %2; }"
                                 "QPushButton:disabled { background: %3; }")
                      .arg(color.name(), color.darker(115).name(), color.lighter(140).name()));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
}
