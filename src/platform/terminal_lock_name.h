#pragma once

#include <QProcessEnvironment>
#include <QString>

// Which terminal this process shows its window on, as part of a file name: on Linux the
// display it was given (WAYLAND_DISPLAY before DISPLAY, the screen number dropped, "console"
// without either); on Windows the logon session. Two processes with the same name here share
// one screen and one keyboard, so one card reader.
QString terminalName(const QProcessEnvironment& environment);

// The lock file of this terminal's one kiosk: in the user's private runtime folder on Linux
// (XDG_RUNTIME_DIR), in the user's temporary folder on Windows. Empty when there is no private
// folder for it.
QString terminalLockFilePath();
