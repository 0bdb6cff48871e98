#pragma once

#include <QGradientStops>
#include <QSizeF>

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
