#pragma once

#include <QColor>
#include <QPixmap>

// The line icons of the time-off views, painted so the kiosk needs no icon font (the forward
// arrow and the down chevron are in icons.h).
namespace icons {

QPixmap plus(int size, const QColor& color);
QPixmap arrowBack(int size, const QColor& color);
QPixmap pencil(int size, const QColor& color);
QPixmap bin(int size, const QColor& color);
QPixmap eye(int size, const QColor& color);
QPixmap calendar(int size, const QColor& color);
// A calendar with a cross: nothing booked.
QPixmap calendarBusy(int size, const QColor& color);
QPixmap search(int size, const QColor& color);
QPixmap close(int size, const QColor& color);
QPixmap chevronUp(int size, const QColor& color);
QPixmap emptyCircle(int size, const QColor& color);
QPixmap errorCircle(int size, const QColor& color);

}  // namespace icons
