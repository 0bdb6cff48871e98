#pragma once

#include <QString>

#include "utils/outcome.h"

class InstalledPatches;

// Where a patch's program finds its camera module: beside it, as the publisher ships it. The
// installation's own module lies where the install layout puts it (installedModuleFolder()).
QString cameraModuleFolder(const QString& programFolder);
// The module's file name on this platform ("libkiosk_qt_camera.so").
QString cameraModuleFileName();

// The module the program at programPath may load. A program run from a patch loads only its
// patch's own module, and only when that file matches the patch's signed manifest now, right
// before it is loaded; otherwise the Failure says why. The installation's program loads the
// installation's module, from the installation's library folder.
Outcome<QString> checkedCameraModule(const QString& programPath, const InstalledPatches& patches);
