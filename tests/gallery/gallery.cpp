/*
 * Turns widgets into PNG pictures and collects what goes wrong on the way. A shot sizes and shows
 * the widget, runs the event loop until animations rest, saves the picture and, given references,
 * compares it. Failures are gathered as text instead of ending the run, so one run can report
 * many. Finishing looks for references whose name no shot used, so it must come after the last
 * shot.
 */
#include "gallery.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "picture_difference.h"
#include "widgets/common/activity_indicator.h"

namespace {

// The search covers the whole tree below the widget, but an animation without a parent in that
// tree is not found and not waited for.
bool hasRunningAnimation(const QWidget& widget) {
    const QList<QAbstractAnimation*> animations = widget.findChildren<QAbstractAnimation*>();
    return std::any_of(animations.begin(), animations.end(), [](const QAbstractAnimation* a) {
        return a->state() == QAbstractAnimation::Running;
    });
}

}  // namespace

Gallery::Gallery(const QString& outDir, std::optional<QString> referenceDir) : dir_(outDir) {
    // dir_ is already the output folder, so "." creates that folder itself, with missing parents;
    // saving into a folder that doesn't exist would fail.
    dir_.mkpath(QStringLiteral("."));
    if (referenceDir) {
        references_ = QDir(*referenceDir);
    }
}

void Gallery::shot(const QString& name, QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    settle();
    // A slow build (the sanitizers) may still be fading a page in after the scene's wait.
    QElapsedTimer waited;
    waited.start();
    // The limit of three seconds keeps an endless animation from hanging the gallery; the picture
    // is then taken as it stands.
    while (hasRunningAnimation(widget) && waited.elapsed() < 3000) {
        settle(10);
    }
    // A turning arc would make every picture of a busy state a different one.
    for (ActivityIndicator* spinner : widget.findChildren<ActivityIndicator*>()) {
        spinner->setAngle(0);
    }
    // No events run between resetting the angles and this grab, so a timer can't turn an arc
    // again.
    const QImage picture = widget.grab().toImage();
    // Noted before saving, so a picture that can't be written is not reported a second time by
    // finish.
    shotNames_.append(name);
    const QString path = dir_.filePath(name + QStringLiteral(".png"));
    if (!picture.save(path)) {
        failures_.append(name + QStringLiteral(": could not write ") + path);
        return;
    }
    ++count_;
    std::printf("%s\n", qPrintable(path));
    if (references_) {
        compare(name, picture);
    }
}

void Gallery::compare(const QString& name, const QImage& picture) {
    const QString referencePath = references_->filePath(name + QStringLiteral(".png"));
    const QImage reference(referencePath);
    // A reference that is missing and one that can't be read both load as a null image and are
    // reported alike.
    if (reference.isNull()) {
        failures_.append(name + QStringLiteral(": no reference picture ") + referencePath);
        return;
    }
    const PictureDifference difference = comparePictures(reference, picture);
    if (difference.withinTolerance()) {
        return;
    }
    QString failure = name + QStringLiteral(": ") + difference.summary();
    // The picture is null when the sizes differ, since no pixels were compared then.
    if (!difference.picture.isNull()) {
        const QString diffPath = dir_.filePath(name + QStringLiteral(".diff.png"));
        difference.picture.save(diffPath);
        failure += QStringLiteral("; difference in ") + diffPath;
    }
    failures_.append(failure);
}

void Gallery::finish() {
    if (!references_) {
        return;
    }
    const QStringList pictures = references_->entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& file : pictures) {
        // Cuts off ".png": "home-idle.png" becomes "home-idle", the form in which shot stores
        // names.
        const QString name = file.chopped(4);
        if (!shotNames_.contains(name)) {
            failures_.append(name + QStringLiteral(": a reference picture that no shot renders"));
        }
    }
}

void Gallery::settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    // The body runs at least once, even for 0 ms. processEvents returns early when nothing is
    // pending, so the loop keeps asking until the time is up.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

void Gallery::passInactivity(QWidget& window, int seconds) {
    auto* timer = window.findChild<QTimer*>(QStringLiteral("inactivityTimer"));
    for (int tick = 0; timer && tick < seconds; ++tick) {
        // QTimer's timeout is a private signal that other code can't emit, so it is invoked by
        // name; its slots run as if the timer had fired. Without such a timer the loop does
        // nothing.
        QMetaObject::invokeMethod(timer, "timeout");
    }
    settle(60);
}

void Gallery::shotAtTerminalSizes(const QString& name, QWidget& widget) {
    for (const QSize size : terminalSizes()) {
        shot(sized(name, size), widget, size);
    }
}

std::unique_ptr<QWidget> Gallery::ground(const QColor& colour) {
    auto frame = std::make_unique<QWidget>();
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    return frame;
}
