#pragma once

#include <QNetworkAccessManager>
#include <QUrl>

#include "platform/installed_patches.h"
#include "platform/patch_updater.h"

// Patches from a feed of static files on an HTTPS host: "manifest.json", its detached Ed25519
// signature "manifest.sig" and the files under "files/". Nothing is installed unless the
// manifest is signed by the publisher's key, belongs to this release, and every file matches
// its size and hash.
class FeedPatchUpdater final : public PatchUpdater {
  public:
    struct Config {
        QUrl feedUrl{};  // empty: this installation takes no patches
        QByteArray publicKey{};
        QString release{};
        QString dataDir{};
        int timeoutSeconds = 30;
        // The program of this process; the patch it runs from is read from where it lies.
        QString runningExecutable{};
    };

    explicit FeedPatchUpdater(Config config);
    ~FeedPatchUpdater() override;

    bool isAvailable() const override;
    QCoro::Task<Outcome<std::optional<int>>> readCurrentPatch() override;
    QCoro::Task<Outcome<std::optional<int>>> readNextPatch() override;
    QCoro::Task<Outcome<Status>> checkForUpdate() override;
    QCoro::Task<StepOutcome> update() override;
    void markPatchHealthy() override;
    QCoro::Task<Outcome<QString>> describeFeed() override;

  private:
    struct SignedManifest {
        PatchManifest manifest;
        QByteArray json;
        QByteArray signature;
    };
    struct FeedAnswer {
        std::optional<SignedManifest> offer;
        QString unreachable;  // why there is no offer
    };

    struct SmallFile {
        QByteArray bytes;
        QString failure;  // why it could not be fetched
    };

    QCoro::Task<SmallFile> fetchSmallFile(QString name, qint64 limit);
    // The feed's signed manifest for this release, or no offer when the feed cannot be
    // reached; fails when the feed answers with a manifest that must be refused.
    QCoro::Task<Outcome<FeedAnswer>> fetchOffer();
    // Refuses an offer older than the running patch.
    StepOutcome refuseDowngrade(const PatchManifest& offer) const;
    QCoro::Task<StepOutcome> downloadInto(const PatchManifest& manifest, QString filesDir);
    // Writes the offer's manifest and signature beside its downloaded files and moves the
    // staging folder into place.
    StepOutcome installOffer(const SignedManifest& offer) const;

    Config config_;
    InstalledPatches patches_;
    std::optional<int> runningPatch_;
    bool markedHealthy_ = false;
    QNetworkAccessManager network_;
};
