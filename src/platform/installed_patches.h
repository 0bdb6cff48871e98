#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/patch_folder.h"

// The patches of one release in the data folder: "patches/RELEASE/N" for patch N, each a copy
// of its feed folder. Beside the folders, never inside one (a download replaces a folder whole),
// lies what this terminal learnt of them: "N.failed" for a patch that failed to start, "N.starts"
// for its starts not yet confirmed by a first frame, and "highest-accepted" for the highest patch
// ever installed. The installation itself is never written to.
class InstalledPatches {
  public:
    // Starts of a patch that never reached its first frame after which it counts as bad.
    static constexpr int failedStartLimit = 2;

    InstalledPatches(const QString& dataDir, QString release, QByteArray publicKey);

    const QString& root() const { return root_; }
    // Where a download is put together before it becomes a patch in one rename.
    QString stagingDir() const;
    QString folderOf(int patch) const;
    QList<int> numbersNewestFirst() const;

    // The patch's manifest when its folder holds exactly the signed files of this release, each
    // matching its hash; otherwise the Failure says why not.
    Outcome<PatchManifest> verified(int patch) const;
    // The patch's manifest when it is signed for this release; its files are not looked at.
    Outcome<PatchManifest> signedManifest(int patch) const;
    // The newest patch that is not bad, has starts left and verifies.
    std::optional<int> newestUsable() const;
    // The patch whose folder holds executablePath, if any.
    std::optional<int> patchHolding(const QString& executablePath) const;

    bool isBad(int patch) const;
    void markBad(int patch, const QString& why) const;
    // Starts since the patch last reached its first frame.
    int unconfirmedStarts(int patch) const;
    void countStart(int patch) const;
    void markHealthy(int patch) const;

    // The highest patch ever installed for this release; nothing older is taken again.
    int highestAccepted() const;

    // Makes the release's folder ready for a download: real folders, owner-only, no staging.
    StepOutcome prepareStaging() const;
    void clearStaging() const;
    // Moves the staging folder into place as patch and records it as accepted.
    StepOutcome installStaged(int patch) const;
    // Removes the folders of patches below keep (the fallback below the running patch).
    void removeOlderThan(int keep) const;

  private:
    // The manifest read by read from the patch's folder, when it is of this release and patch.
    Outcome<PatchManifest> ofThisPatch(int patch,
                                       Outcome<PatchManifest> (*read)(const QString&,
                                                                      const QByteArray&)) const;
    QString recordPath(int patch, const char* suffix) const;
    // The release's folder, unless it or "patches" is a link or no folder at all.
    bool rootIsReal() const;

    QString root_;
    QString release_;
    QByteArray publicKey_;
};
