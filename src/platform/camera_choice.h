#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "platform/camera.h"

// Which camera the selfie view opens on a terminal that may have a built-in camera and a
// plugged-in web camera: the plugged-in one when it can be told apart. Names are compared
// lower-cased, keywords as substrings; an integrated keyword wins over an external one.

bool looksLikeIntegratedCamera(const CameraDescription& camera);
bool looksLikeExternalCamera(const CameraDescription& camera);

// The first camera in the machine's order that passes test, or none.
std::optional<CameraDescription> firstCameraWhere(
    const QList<CameraDescription>& cameras,
    const std::function<bool(const CameraDescription&)>& test);

// In this order: the first camera that looks external and not integrated; else, when there is
// more than one, the first that does not look integrated; else the first facing the front; else
// the first. cameras must not be empty.
CameraDescription selectCamera(const QList<CameraDescription>& cameras);
