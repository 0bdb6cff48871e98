/*
 * Works out which camera module file a program may load, or why it may load none. The program's
 * own path picks the branch: outside any patch the installed module is named, inside one the file
 * beside the program is checked in steps, each relying on the one before.
 */
#include "platform/camera_module_location.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/installation.h"
#include "platform/installed_patches.h"

QString cameraModuleFolder(const QString& programFolder) {
    return programFolder;
}

QString cameraModuleFileName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("kiosk_qt_camera.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libkiosk_qt_camera.dylib");
#else
    return QStringLiteral("libkiosk_qt_camera.so");
#endif
}

Outcome<QString> checkedCameraModule(const QString& programPath, const InstalledPatches& patches) {
    const std::optional<int> patch = patches.patchHolding(programPath);
    if (!patch) {
        // Only a path is built here; whether the file exists is not looked at.
        return QDir(installedModuleFolder()).filePath(cameraModuleFileName());
    }
    const QString module = QDir(cameraModuleFolder(QFileInfo(programPath).absolutePath()))
                               .filePath(cameraModuleFileName());
    const Outcome<PatchManifest> manifest = patches.signedManifest(*patch);
    if (!manifest) {
        return Failure{manifest.error()};
    }
    // The lookup compares paths relative to the patch's files folder, so the absolute module path
    // is converted first; a module directly in that folder becomes just its file name.
    const QDir files(QDir(patches.folderOf(*patch)).filePath(patch_layout::filesFolder));
    const QString listedPath = files.relativeFilePath(module);
    const auto listed =
        std::find_if(manifest->files.cbegin(), manifest->files.cend(),
                     [&listedPath](const PatchFile& file) { return file.path == listedPath; });
    // Has to precede the file check, which dereferences the entry found.
    if (listed == manifest->files.cend()) {
        return Failure{
            QStringLiteral("patch %1 ships no camera module (%2)").arg(*patch).arg(listedPath)};
    }
    if (!fileMatches(module, *listed)) {
        return Failure{QStringLiteral("the camera module of patch %1 does not match its manifest")
                           .arg(*patch)};
    }
    return module;
}
