// The floor of any window that draws text: the empty window with one line in the default font.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Ready to scan the card")));
    QuitAfterFirstPaint quit(&window);
    window.show();
    return QApplication::exec();
}
