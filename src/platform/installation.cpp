/*
 * Finds the installed program and, from its place, the module folder, so that a process running as
 * a patch still uses the installation's paths.
 */
#include "platform/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/patch_launch.h"

QString installedProgram() {
    // Unset or empty means that this process is itself the installed program.
    const QString startedFrom = qEnvironmentVariable(patch_environment::installedProgram);
    return startedFrom.isEmpty() ? QCoreApplication::applicationFilePath() : startedFrom;
}

QString installedModuleFolder() {
    const QDir programFolder = QFileInfo(installedProgram()).absoluteDir();
    return QDir::cleanPath(programFolder.filePath(QStringLiteral(KIOSK_MODULEDIR_FROM_PROGRAM)));
}
