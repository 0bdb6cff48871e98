/*
 * Hands this process over to the newest usable installed patch, so on success none of this
 * program's later code runs. choosePatchToStart picks the patch from the marks and start counts
 * that InstalledPatches keeps; runNewestInstalledPatch then sets the environment, reports the
 * patch and replaces the process. Whatever the patch needs must therefore be done before that
 * call, and what follows it is the way back after a failure.
 */
#include "platform/patch_launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "config/release.h"
#include "config/settings.h"
#include "config/update_feed_settings.h"
#include "platform/installed_patches.h"
#include "platform/restart_report.h"
#include "utils/log_categories.h"

#ifdef Q_OS_WIN
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

// Replaces this process with program; returns only when that failed.
void replaceProcess(const QString& program, char** argv) {
    const QByteArray path = QFile::encodeName(program);
#ifdef Q_OS_WIN
    execv_(path.constData(), argv);
#else
    execv(path.constData(), argv);
#endif
}

}  // namespace

std::optional<PatchStart> choosePatchToStart(const InstalledPatches& patches,
                                             StartCounting counting) {
    for (int patch : patches.numbersNewestFirst()) {
        if (patches.isBad(patch)) {
            continue;
        }
        // Were the limit 3, a patch with 0, 1 or 2 unconfirmed starts would be tried again and one
        // with 3 marked bad. This also happens when the present start is uncounted.
        if (patches.unconfirmedStarts(patch) >= InstalledPatches::failedStartLimit) {
            patches.markBad(patch, QStringLiteral("it did not reach its first frame in %1 starts")
                                       .arg(InstalledPatches::failedStartLimit));
            continue;
        }
        const Outcome<PatchManifest> manifest = patches.verified(patch);
        if (!manifest) {
            qCWarning(lcUpdate).noquote() << manifest.error() << "- it is passed over";
            // Unlike the case above, the patch is not marked bad, so the next start checks it
            // again.
            continue;
        }
        if (counting == StartCounting::counted) {
            // Counted only once the patch has passed every check, so those passed over keep their
            // counts.
            patches.countStart(patch);
        }
        const QDir files(QDir(patches.folderOf(patch)).filePath(patch_layout::filesFolder));
        return PatchStart{patch, files.filePath(manifest->executable)};
    }
    return std::nullopt;
}

void runNewestInstalledPatch(const DeploymentSettings& settings, char** argv,
                             StagingCleanup cleanup, StartCounting counting) {
    const QByteArray publicKey = updatePublicKeyBytes(settings);
    // The patch inherits this variable; without the test it would choose and start a patch again,
    // without end.
    if (publicKey.isEmpty() || qEnvironmentVariableIsSet(patch_environment::runningPatch)) {
        return;
    }
    const InstalledPatches patches(settings.dataDir, kioskRelease(), publicKey);
    // A download cut short by the end of a process is never finished later.
    if (cleanup == StagingCleanup::clear) {
        patches.clearStaging();
    }
    const std::optional<PatchStart> start = choosePatchToStart(patches, counting);
    if (!start) {
        return;
    }
    // Set before the exec, which passes on the environment as it is at that moment.
    qputenv(patch_environment::runningPatch, QByteArray::number(start->patch));
    qputenv(patch_environment::installedProgram,
            QCoreApplication::applicationFilePath().toLocal8Bit());
    qCInfo(lcUpdate).noquote() << QStringLiteral("Starting patch %1").arg(start->patch);
    reportStartedPatch(start->patch);
    replaceProcess(start->executable, argv);
    // Only reached when the patch could not be started (another architecture, no execute
    // permission, a noexec data folder): that is a failed start now, and this process runs
    // its own code.
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    patches.markBad(start->patch, QStringLiteral("it could not be started: %1").arg(why));
    // watchRestartedKiosk blames a patch only for a number above 0, so 0 names none.
    reportStartedPatch(0);
    // Left set, these would make this process, and those it starts, look like a running patch.
    qunsetenv(patch_environment::runningPatch);
    qunsetenv(patch_environment::installedProgram);
}
