// The baseline: an empty Qt Widgets window, started and painted once.
#include <QApplication>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    QuitAfterFirstPaint quit(&window);
    window.show();
    return QApplication::exec();
}
