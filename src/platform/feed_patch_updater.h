#pragma once

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QUrl>
#include <functional>

#include "platform/installed_patches.h"
#include "platform/patch_updater.h"

// Patches from a feed of static files on an HTTPS host: "manifest.json", its detached Ed25519
// signature "manifest.sig" and the files under "files/". Nothing is installed unless the
// manifest is signed by the publisher's key, belongs to this release, has not expired, is not
// older than a patch accepted here before, and every file matches its size and hash.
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
        std::function<QDateTime()> now = [] {
            return QDateTime::currentDateTimeUtc();
        };
        // The space a download must leave free on the data folder's disk.
        qint64 spareBytes = 64 * 1024 * 1024;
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
    // Refuses an expired offer, and one older than the running patch or than a patch
    // accepted here before.
    StepOutcome refuseStaleOffer(const PatchManifest& offer) const;
    // The newest installed patch that would start, verified once for every answer that
    // depends on it until the next install.
    std::optional<int> usablePatch();
    // Fails when the data folder's disk cannot take the offer.
    StepOutcome requireSpaceFor(const PatchManifest& offer) const;
    QCoro::Task<StepOutcome> downloadInto(const PatchManifest& manifest, QString filesDir);
    // Writes the offer's manifest and signature beside its downloaded files and moves the
    // staging folder into place.
    StepOutcome installOffer(const SignedManifest& offer) const;

    Config config_;
    InstalledPatches patches_;
    std::optional<int> runningPatch_;
    std::optional<std::optional<int>> usable_;
    bool markedHealthy_ = false;
    QNetworkAccessManager network_;
};
