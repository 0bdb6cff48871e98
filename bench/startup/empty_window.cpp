// The baseline: an empty Qt Widgets window, started and painted once. With --one-label it holds
// one line in the default font, the least any window that draws text costs.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

#include "first_frame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    if (argc > 1 && std::strcmp(argv[1], "--one-label") == 0) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Ready to scan the card")));
    }
    QuitAfterFirstPaint quit(&window);
    window.show();
    return QApplication::exec();
}
