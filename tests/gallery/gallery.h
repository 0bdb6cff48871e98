#pragma once

#include <QDir>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QColor;
class QWidget;

// Pictures of widgets in chosen states, rendered offscreen into one folder. Given a folder of
// reviewed reference pictures, each picture is also compared with its reference; a picture
// that differs is written beside a picture of the difference.
class Gallery {
  public:
    explicit Gallery(const QString& outDir, std::optional<QString> referenceDir = std::nullopt);

    // Shows the widget at the given size, lets pending events and paints run, writes name.png
    // and, when comparing, checks it against the reference of the same name.
    void shot(const QString& name, QWidget& widget, QSize size);

    // Runs the event loop for a while, so timers and queued calls of the widget take effect.
    static void settle(int ms = 30);

    // The smallest, a common and the largest terminal screen the layout must hold on.
    static QList<QSize> terminalSizes() { return {{1280, 720}, {1366, 768}, {1920, 1080}}; }
    // name with the size appended, as "home-idle-1366x768".
    static QString sized(const QString& name, QSize size) {
        return QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    }

    // Lets seconds of the inactivity count pass at once; the scene's inactivity tick must be
    // long enough never to fire by itself.
    static void passInactivity(QWidget& window, int seconds);
    // Shots at each terminal size, named with the size.
    void shotAtTerminalSizes(const QString& name, QWidget& widget);

    // A plain widget filled with one colour, for views that draw no ground of their own.
    static std::unique_ptr<QWidget> ground(const QColor& colour);

    // After the last shot: a reference that no shot matched is a failure too.
    void finish();

    int count() const { return count_; }
    const QStringList& failures() const { return failures_; }

  private:
    void compare(const QString& name, const QImage& picture);

    QDir dir_;
    std::optional<QDir> references_;
    QStringList shotNames_;
    QStringList failures_;
    int count_ = 0;
};

// One function per area of the kiosk; each adds the shots of its screens and views.
void addSharedViewShots(Gallery& gallery);
void addHomePageShots(Gallery& gallery);
void addClockPartShots(Gallery& gallery);
void addFaceCaptureShots(Gallery& gallery);
void addClockScreenShots(Gallery& gallery);
void addTempWorkerShots(Gallery& gallery);
void addVersionFooterShots(Gallery& gallery);
void addTimeOffShots(Gallery& gallery);
