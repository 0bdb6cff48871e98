#pragma once

class QApplication;

namespace theme {

// US English dates and numbers. Qt reads the default locale unguarded on every thread (each
// resource lookup does), so the kiosk calls this before it starts a thread; a later call that
// changes nothing writes nothing.
void useKioskLocale();

// The kiosk's locale, Fusion style, the light red palette, the embedded fonts and the
// application style sheet.
void apply(QApplication& app);

}  // namespace theme
