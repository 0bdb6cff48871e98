#pragma once

#include <QColor>
#include <QPixmap>

class QPainter;
class QRectF;

// Small icons of our own, painted so the kiosk needs no icon font.
namespace icons {

void paintCheckMark(QPainter& painter, const QRectF& box, const QColor& color);

QPixmap checkMark(int size, const QColor& color);
QPixmap refresh(int size, const QColor& color);
QPixmap error(int size, const QColor& color);
QPixmap brokenImage(int size, const QColor& color);
QPixmap clock(int size, const QColor& color);

}  // namespace icons
