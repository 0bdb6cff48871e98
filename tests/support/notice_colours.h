#pragma once

#include <QColor>

// The grounds of the notices as a person sees them, written out rather than taken from the
// kiosk's theme: red for a failure, green for a success, the toolkit's dark grey for the rest.
namespace notice_colour {

inline const QColor red{0xF4, 0x43, 0x36};
inline const QColor green{0x4C, 0xAF, 0x50};
inline const QColor standard{0x32, 0x32, 0x32};

}  // namespace notice_colour
