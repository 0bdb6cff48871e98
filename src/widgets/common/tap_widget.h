#pragma once

#include <QWidget>

// A widget a finger taps as a whole: a press and a release both inside it make one tapped().
class TapWidget : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

  signals:
    void tapped();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};
