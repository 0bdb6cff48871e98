#pragma once

#include <QString>
#include <optional>

class InstalledPatches;
struct DeploymentSettings;

// The environment of a process started from a patch: the patch's number, and the installed
// program it was started from (the one a restart starts again).
namespace patch_environment {
inline constexpr char runningPatch[] = "KIOSK_RUNNING_PATCH";
inline constexpr char installedProgram[] = "KIOSK_INSTALLED_PROGRAM";
}  // namespace patch_environment

struct PatchStart {
    int patch = 0;
    QString executable;
};

// Whether a start is one of the kiosk's own, which must reach a first frame, or an installation
// check, which shows none and so neither counts nor confirms.
enum class StartCounting { counted, uncounted };

// The newest installed patch that is not bad and holds exactly its signed files, counted (when
// asked) as one more start not yet confirmed by a first frame. A patch with too many such starts
// is marked bad here and passed over.
std::optional<PatchStart> choosePatchToStart(const InstalledPatches& patches,
                                             StartCounting counting);

// Whether a start clears what a download cut short by the end of a process left in the staging
// folder. Only a process holding the one-kiosk lock may: beside a running kiosk the folder may
// hold that kiosk's download in progress.
enum class StagingCleanup { clear, leave };

// Replaces this process with the chosen patch, with the same arguments, unless this process is
// a patch already or the installation takes no patches. Returns when this process goes on with
// its own code; a patch that could not be started is set aside at once. Needs the application
// object.
void runNewestInstalledPatch(const DeploymentSettings& settings, char** argv,
                             StagingCleanup cleanup, StartCounting counting);
