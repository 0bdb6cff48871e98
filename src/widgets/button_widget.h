#pragma once

#include <QColor>
#include <QPushButton>

// The large coloured action button. Its press is QPushButton's clicked(). The style sheet gives
// its text, corners and inner space; the ground is its own colour, painted here.
class ButtonWidget : public QPushButton {
    Q_OBJECT

  public:
    ButtonWidget(const QString& label, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return color_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor color_;
};
