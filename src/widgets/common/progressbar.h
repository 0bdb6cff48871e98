#pragma once

#include <QGradientStops>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The shift ring: a grey track and, from 12 o'clock clockwise, an arc of progress turns drawn
// with a diagonal gradient. Strokes are centred on the circle of radius side / 2.
struct GradientCircularProgressPainter {
    double progress = 0;
    QGradientStops gradient;
    double strokeWidth = 20;

    // Green through amber to dark red, top-left to bottom-right.
    static QGradientStops shiftGradient();

    void paint(QPainter& painter, const QSizeF& size) const;
};

// The ring at a fixed size with a text centred over it.
class ProgressRingWidget : public QWidget {
    Q_OBJECT

  public:
    explicit ProgressRingWidget(int side, QWidget* parent = nullptr);

    void setProgress(double progress, const QString& text);
    double progress() const { return painter_.progress; }
    QString text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    GradientCircularProgressPainter painter_;
    QString text_;
};
