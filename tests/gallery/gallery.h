#pragma once

#include <QDir>
#include <QSize>
#include <QString>

class QWidget;

// Writes pictures of widgets in chosen states, offscreen, to one folder.
class Gallery {
  public:
    explicit Gallery(const QString& outDir);

    // Shows the widget at the given size, lets pending events and paints run, writes name.png.
    void shot(const QString& name, QWidget& widget, QSize size);

    // Runs the event loop for a while, so timers and queued calls of the widget take effect.
    static void settle(int ms = 30);

    int count() const { return count_; }

  private:
    QDir dir_;
    int count_ = 0;
};

// One function per area of the kiosk; each adds the shots of its screens and views.
void addSharedViewShots(Gallery& gallery);
void addHomePageShots(Gallery& gallery);
void addClockPartShots(Gallery& gallery);
void addFaceCaptureShots(Gallery& gallery);
void addClockScreenShots(Gallery& gallery);
