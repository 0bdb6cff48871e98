#include "gallery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

Gallery::Gallery(const QString& outDir) : dir_(outDir) {
    dir_.mkpath(QStringLiteral("."));
}

void Gallery::shot(const QString& name, QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    settle();
    const QString path = dir_.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return;
    }
    ++count_;
    std::printf("%s\n", qPrintable(path));
}

void Gallery::settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}
