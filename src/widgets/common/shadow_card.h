#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QWidget>

// A white box with rounded corners over a soft shadow. The shadow is blurred once per look (radius,
// shadow and pixel ratio) into a small picture shared by every card, whose corners are copied and
// whose middle line is stretched along the edges: a card of any size, and a card that grows, never
// blurs again. Each card keeps itself, so put together, at its current size: a repaint copies the
// band that holds the shadow and fills the white middle. The widget's contents margins keep its
// children inside the box.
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

  private:
    // The corners and edges of a card of canvas's size; stretchable when it is the shared one.
    QPixmap background(QSize canvas) const;
    QPixmap renderBackground(QSize canvas, qreal ratio) const;
    // The card at its current size, put together from the shared picture.
    QPixmap wholeCard(qreal ratio) const;
    // How far each corner piece of the shared picture reaches: beyond it every line of the
    // shadow is the same, whatever the card's size.
    QSize cornerReach() const;

    qreal radius_;
    Shadow shadow_;
    // The card as wholeCard made it, for the size and pixel ratio it was made at.
    QPixmap whole_;
};
