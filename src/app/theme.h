#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;

namespace theme {

inline const QColor primary{0xF4, 0x43, 0x36};
inline const QColor errorRed{0xD3, 0x2F, 0x2F};

inline const QString lato = QStringLiteral("Lato");
inline const QString montserrat = QStringLiteral("Montserrat");
inline const QString openSans = QStringLiteral("Open Sans");

// A font whose size is in logical points of the design, used as device-independent pixels.
QFont font(const QString& family, int size, QFont::Weight weight = QFont::Normal);

// The path of one of our pictures ("assets/logo.png" -> ":/assets/logo.png").
QString assetPath(const QString& asset);

// Fusion style, the light red palette, the embedded fonts and the application style sheet.
void apply(QApplication& app);

}  // namespace theme
