#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A circular activity indicator: a turning arc, animated only while shown.
class ActivityIndicator : public QWidget {
    Q_OBJECT

  public:
    explicit ActivityIndicator(const QColor& color, int diameter = 36, QWidget* parent = nullptr);

    void setColor(const QColor& color);

    // Where the arc starts, in degrees clockwise from 3 o'clock; the animation turns it on.
    int angle() const { return angle_; }
    void setAngle(int degrees);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QColor color_;
    QTimer frames_;
    int angle_ = 0;
};
