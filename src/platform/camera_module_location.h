#pragma once

#include <QString>

#include "utils/outcome.h"

class InstalledPatches;

// Where the camera module of a program lies: the one decision an installation layout changes.
// A patch ships its module at the same place relative to its program as the installation does.
QString cameraModuleFolder(const QString& programFolder);
// The module's file name on this platform ("libkiosk_qt_camera.so").
QString cameraModuleFileName();

// The module the program at programPath may load. A program run from a patch loads only its
// patch's own module, and only when that file matches the patch's signed manifest now, right
// before it is loaded; otherwise the Failure says why. The installation's program loads the
// installation's module.
Outcome<QString> checkedCameraModule(const QString& programPath, const InstalledPatches& patches);
