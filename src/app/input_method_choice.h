#pragma once

#include <QByteArray>
#include <optional>

#include "config/settings.h"

// The input-method module this start asks Qt for (QT_IM_MODULE), or none to leave Qt's own
// choice. An input method named in the environment wins over the setting.
//
// "auto" means on: the card reader is itself a USB keyboard, and nothing the system reports
// (QInputDevice::devices(), /proc/bus/input) tells a reader that sends digits and Enter from a
// keyboard a person types on, so a terminal with only the reader would count as having one.
// On a touch terminal the safe side is a keyboard on the screen; a hardware keyboard still types.
std::optional<QByteArray> onScreenKeyboardModule(OnScreenKeyboard setting,
                                                 bool environmentNamesModule);

// Sets QT_IM_MODULE for the QApplication about to be made.
void chooseInputMethod(OnScreenKeyboard setting);
