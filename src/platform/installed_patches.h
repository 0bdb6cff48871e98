#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/patch_folder.h"

// The patches of one release in the data folder: "patches/RELEASE/N" for patch N, each a copy
// of its feed folder, plus the start-up bookkeeping of each patch. The installation itself is
// never written to.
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

    // The patch's manifest when its folder is whole and signed for this release; otherwise the
    // Failure says why not.
    Outcome<PatchManifest> verified(int patch, PatchCheck check) const;
    // The newest patch that is not bad and passes the check.
    std::optional<int> newestUsable(PatchCheck check) const;
    // The patch whose folder holds executablePath, if any.
    std::optional<int> patchHolding(const QString& executablePath) const;

    bool isBad(int patch) const;
    void markBad(int patch, const QString& why) const;
    // Starts since the patch last reached its first frame.
    int unconfirmedStarts(int patch) const;
    void countStart(int patch) const;
    void markHealthy(int patch) const;

    void clearStaging() const;
    // Moves the staging folder into place as patch.
    StepOutcome installStaged(int patch) const;

  private:
    QString root_;
    QString release_;
    QByteArray publicKey_;
};
