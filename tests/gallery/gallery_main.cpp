// Renders every screen and view of the kiosk, in each of its states, to PNG files:
//   kiosk-gallery OUTPUT_FOLDER
#include <QApplication>
#include <cstdio>

#include "app/theme.h"
#include "gallery.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::apply(app);
    Gallery gallery(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery"));
    addSharedViewShots(gallery);
    addHomePageShots(gallery);
    addClockPartShots(gallery);
    addFaceCaptureShots(gallery);
    addClockScreenShots(gallery);
    std::printf("%d pictures written\n", gallery.count());
    return gallery.count() > 0 ? 0 : 1;
}
