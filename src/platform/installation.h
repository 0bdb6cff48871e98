#pragma once

#include <QString>

// The installed kiosk, as opposed to a patch running in its place from the data folder.

// The installed program: the one a running patch was started from, or this one.
QString installedProgram();

// The folder of the installation's camera module, found relative to the installed program as
// the build laid it out (lib/yard-kiosk beside bin on Linux, the program's own folder on
// Windows); the build tree mirrors that layout.
QString installedModuleFolder();
