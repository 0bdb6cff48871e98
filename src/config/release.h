#pragma once

#include <QString>

// The release of this build ("v" and the project's version), the one patches must name.
inline QString kioskRelease() {
    return QStringLiteral(KIOSK_RELEASE);
}
