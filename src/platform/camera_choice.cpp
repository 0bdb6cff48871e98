/*
 * Guesses from their names which cameras are built in and which are plugged in, then picks one by
 * falling through ever weaker tests. Both name tests share one substring search over constant
 * keyword lists. The selection combines them with a first-match search, so the order of the list
 * settles ties.
 */
#include "platform/camera_choice.h"

#include <QStringList>
#include <algorithm>

namespace {

// Keywords in both lists must be lower case: only the camera's name is lowered before the
// comparison, so a capital letter here would never match.
const QStringList integratedKeywords = {
    QStringLiteral("integrated"), QStringLiteral("built-in"), QStringLiteral("built in"),
    QStringLiteral("internal"),   QStringLiteral("facetime"), QStringLiteral("ir camera"),
};

const QStringList externalKeywords = {
    QStringLiteral("usb"),      QStringLiteral("uvc"),       QStringLiteral("external"),
    QStringLiteral("logitech"), QStringLiteral("brio"),      QStringLiteral("c920"),
    QStringLiteral("c922"),     QStringLiteral("streamcam"), QStringLiteral("cam link"),
    QStringLiteral("elgato"),   QStringLiteral("avermedia"), QStringLiteral("hd pro webcam"),
};

bool nameContainsAny(const CameraDescription& camera, const QStringList& keywords) {
    const QString name = camera.name.toLower();
    return std::any_of(keywords.cbegin(), keywords.cend(),
                       [&name](const QString& keyword) { return name.contains(keyword); });
}

}  // namespace

bool looksLikeIntegratedCamera(const CameraDescription& camera) {
    return nameContainsAny(camera, integratedKeywords);
}

bool looksLikeExternalCamera(const CameraDescription& camera) {
    return nameContainsAny(camera, externalKeywords);
}

std::optional<CameraDescription> firstCameraWhere(
    const QList<CameraDescription>& cameras,
    const std::function<bool(const CameraDescription&)>& test) {
    const auto found = std::find_if(cameras.cbegin(), cameras.cend(), test);
    if (found == cameras.cend()) {
        return std::nullopt;
    }
    return *found;
}

CameraDescription selectCamera(const QList<CameraDescription>& cameras) {
    // Both tests are needed, because a built-in camera may sit on the USB bus: "USB2.0 Integrated
    // Camera" contains "usb" as well as "integrated" and must not win here.
    if (auto plugged = firstCameraWhere(cameras, [](const CameraDescription& camera) {
            return !looksLikeIntegratedCamera(camera) && looksLikeExternalCamera(camera);
        })) {
        return *plugged;
    }
    // A single camera is the only one there is, whatever its name says.
    if (cameras.size() > 1) {
        // Catches a plugged-in camera whose name holds no known keyword: of "Integrated Camera"
        // and "Webcam X", the second is chosen.
        if (auto other = firstCameraWhere(cameras, [](const CameraDescription& camera) {
                return !looksLikeIntegratedCamera(camera);
            })) {
            return *other;
        }
    }
    // Reached when every camera looks integrated, or when a single one does not look like a
    // plugged-in one.
    if (auto front = firstCameraWhere(cameras, [](const CameraDescription& camera) {
            return camera.lensDirection == CameraLensDirection::Front;
        })) {
        return *front;
    }
    // The searches above cope with an empty list, but first() does not, hence the caller's duty to
    // pass at least one camera.
    return cameras.first();
}
