#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>
#include <QSize>

// The drop shadow of QGraphicsDropShadowEffect, blurred once per size of its widget instead of
// at every repaint. Only for widgets whose shape (their alpha) is fixed by their size, such as
// a button with an opaque rounded ground: a change of colour or text keeps the shadow.
class CachedDropShadow : public QGraphicsEffect {
  public:
    CachedDropShadow(qreal blurRadius, QPointF offset, QColor color, QObject* parent = nullptr);

    QRectF boundingRectFor(const QRectF& rect) const override;

  protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;

  private:
    // Blurs the shadow of pixmap, the source drawn in device pixels, as Qt's filter does.
    QImage blurredShadow(const QPixmap& pixmap) const;

    qreal blurRadius_;
    QPointF offset_;
    QColor color_;
    QImage shadow_;
    // The size of the padded source pixmap the shadow was made for.
    QSize madeFor_;
    qreal madeAtRatio_ = 0;
};
