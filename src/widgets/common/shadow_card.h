#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

// A white box with rounded corners over a soft shadow. The shadow is painted once per size into
// a cache, so redrawing the card costs one picture copy; a graphics effect would blur on every
// paint. The widget's contents margins keep its children inside the box.
class ShadowCard : public QWidget {
  public:
    struct Shadow {
        QColor color;
        QPointF offset;
        qreal blurRadius = 0;
    };

    ShadowCard(qreal radius, Shadow shadow, QWidget* parent = nullptr);

    // The box inside the room kept for the shadow.
    QRectF boxRect() const;
    // The room around the box that the shadow takes.
    QMargins shadowRoom() const;
    // Sets the space between the box's edge and the children.
    void setPadding(int padding);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPixmap renderBackground() const;

    qreal radius_;
    Shadow shadow_;
    QPixmap background_;
};
