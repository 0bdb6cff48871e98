#pragma once

#include <QColor>
#include <QPixmap>

class QPainter;
class QRectF;

// Small icons of our own, painted so the kiosk needs no icon font.
namespace icons {

void paintCheckMark(QPainter& painter, const QRectF& box, const QColor& color);
// A camera in outline or filled: body, lens and the bump of the viewfinder.
void paintCamera(QPainter& painter, const QRectF& box, const QColor& color, bool outline);

QPixmap checkMark(int size, const QColor& color);
QPixmap checkCircle(int size, const QColor& color);
QPixmap camera(int size, const QColor& color);
QPixmap refresh(int size, const QColor& color);
QPixmap error(int size, const QColor& color);
QPixmap brokenImage(int size, const QColor& color);
QPixmap clock(int size, const QColor& color);
QPixmap home(int size, const QColor& color);
QPixmap chevronRight(int size, const QColor& color);
QPixmap chevronDown(int size, const QColor& color);
QPixmap arrowForward(int size, const QColor& color);
QPixmap phone(int size, const QColor& color);

}  // namespace icons
