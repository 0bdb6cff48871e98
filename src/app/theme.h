#pragma once

class QApplication;

namespace theme {

// Fusion style, the light red palette, the embedded fonts and the application style sheet.
void apply(QApplication& app);

}  // namespace theme
