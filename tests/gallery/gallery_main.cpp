// Renders every screen and view of the kiosk, in each of its states, to PNG files:
//   kiosk-gallery OUTPUT_FOLDER
// and, given reviewed reference pictures, compares each picture with its reference:
//   kiosk-gallery --compare REFERENCE_FOLDER OUTPUT_FOLDER
#include <QApplication>
#include <cstdio>

#include "app/theme.h"
#include "gallery.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::apply(app);
    QStringList arguments = QApplication::arguments().mid(1);
    std::optional<QString> references;
    if (arguments.size() == 3 && arguments.first() == QStringLiteral("--compare")) {
        references = arguments.at(1);
        arguments = arguments.mid(2);
    }
    if (arguments.size() > 1) {
        std::fprintf(stderr, "usage: kiosk-gallery [--compare REFERENCE_FOLDER] OUTPUT_FOLDER\n");
        return 2;
    }
    Gallery gallery(arguments.value(0, QStringLiteral("gallery")), references);
    addSharedViewShots(gallery);
    addHomePageShots(gallery);
    addClockPartShots(gallery);
    addFaceCaptureShots(gallery);
    addClockScreenShots(gallery);
    addTempWorkerShots(gallery);
    addVersionFooterShots(gallery);
    addTimeOffShots(gallery);
    gallery.finish();
    std::printf("%d pictures written\n", gallery.count());
    for (const QString& failure : gallery.failures()) {
        std::fprintf(stderr, "FAIL %s\n", qPrintable(failure));
    }
    if (references) {
        std::printf("%lld of %d pictures differ from their references\n",
                    static_cast<long long>(gallery.failures().size()), gallery.count());
    }
    return gallery.count() > 0 && gallery.failures().isEmpty() ? 0 : 1;
}
