#pragma once

#include <QList>

class BusyLayer;
class QWidget;

// What screenFrame placed, for the screen to keep.
struct ScreenFrame {
    QWidget* card = nullptr;
    BusyLayer* busyLayer = nullptr;
};

// Lays out a temporary workers' screen: on the light grey-blue ground a scrolling column at most
// 500 wide with the title row above a white card, which holds the logo and then the given
// widgets. The busy layer covers all of it.
ScreenFrame screenFrame(QWidget* screen, QWidget* titleRow, const QList<QWidget*>& cardContent);
