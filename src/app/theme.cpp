/*
 * Gives the application its look in one pass: locale, style, palette, fonts and style sheet. The
 * helpers for fonts and colours are private to this code; the locale step can also be called
 * alone, ahead of the rest.
 */
#include "app/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>

#include "utils/log_categories.h"
#include "widgets/common/theme.h"

namespace theme {

namespace {

// Registering a font file makes fontconfig scan every glyph of it, the largest single cost of
// the start; a face the system already offers (Debian installs Lato and Open Sans) is skipped.
void loadEmbeddedFonts() {
    struct EmbeddedFont {
        const char* file;
        QString family;
        QString style;
    };
    // The style names must match what the font database reports letter for letter, upper and lower
    // case included: "Semibold" for one family, "SemiBold" for another.
    const EmbeddedFont embedded[] = {
        {"Lato-Regular.ttf", lato, QStringLiteral("Regular")},
        {"Lato-Medium.ttf", lato, QStringLiteral("Medium")},
        {"Lato-Semibold.ttf", lato, QStringLiteral("Semibold")},
        {"Lato-Bold.ttf", lato, QStringLiteral("Bold")},
        {"Lato-Heavy.ttf", lato, QStringLiteral("Heavy")},
        {"OpenSans-Regular.ttf", openSans, QStringLiteral("Regular")},
        {"Montserrat_600SemiBold.ttf", montserrat, QStringLiteral("SemiBold")},
        {"Montserrat_700Bold.ttf", montserrat, QStringLiteral("Bold")},
    };
    for (const EmbeddedFont& font : embedded) {
        // Tested for each face, not each family: where the system has Lato Regular but no Lato
        // Heavy, only Heavy is loaded. An unknown family gives an empty list, so its faces are all
        // loaded.
        if (QFontDatabase::styles(font.family).contains(font.style)) {
            continue;
        }
        const QString path = QStringLiteral(":/fonts/") + QLatin1String(font.file);
        // A negative id means the font was not registered. The start goes on with the remaining
        // fonts, and Qt substitutes another face for this one.
        if (QFontDatabase::addApplicationFont(path) < 0) {
            qCWarning(lcApp) << "Font could not be loaded:" << path;
        }
    }
}

QPalette lightPalette() {
    // Setting a role without a colour group sets it for active, inactive and disabled widgets
    // alike.
    QPalette palette;
    palette.setColor(QPalette::Window, grey50);
    palette.setColor(QPalette::WindowText, grey900);
    palette.setColor(QPalette::Base, cardWhite);
    palette.setColor(QPalette::AlternateBase, grey100);
    palette.setColor(QPalette::Text, grey900);
    palette.setColor(QPalette::Button, grey200);
    palette.setColor(QPalette::ButtonText, grey900);
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, cardWhite);
    palette.setColor(QPalette::Link, primary);
    return palette;
}

}  // namespace

void useKioskLocale() {
    const QLocale kiosk(QLocale::English, QLocale::UnitedStates);
    if (QLocale() != kiosk) {
        QLocale::setDefault(kiosk);
    }
}

void apply(QApplication& app) {
    useKioskLocale();
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(lightPalette());
    // The fonts are registered before the default font and the style sheet are set, so that
    // lookups made for either can find them.
    loadEmbeddedFonts();
    app.setFont(fonts::body());
    app.setStyleSheet(styleSheet());
}

}  // namespace theme
