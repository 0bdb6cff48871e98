#pragma once

#include <QColor>
#include <QPushButton>

// The large coloured action button. Its press is QPushButton's clicked().
class ButtonWidget : public QPushButton {
    Q_OBJECT

  public:
    ButtonWidget(const QString& label, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return color_; }

  private:
    QColor color_;
};
