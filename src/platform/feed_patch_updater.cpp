#include "platform/feed_patch_updater.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "config/http_exchange.h"
#include "platform/feed_download.h"
#include "utils/log_categories.h"

namespace {

constexpr qint64 kManifestLimit = 1 << 20;
constexpr qint64 kSignatureLimit = 1 << 10;

QString patchText(std::optional<int> patch) {
    return patch ? QStringLiteral("patch %1").arg(*patch)
                 : QStringLiteral("the release as installed");
}

StepOutcome writeWhole(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        return Failure{QStringLiteral("Could not write %1: %2").arg(path, file.errorString())};
    }
    return Done{};
}

// Takes the staging folder away when the download does not end in an installed patch.
class StagingGuard {
  public:
    explicit StagingGuard(const InstalledPatches& patches) : patches_(patches) {
        patches_.clearStaging();
    }
    ~StagingGuard() { patches_.clearStaging(); }

    StagingGuard(const StagingGuard&) = delete;
    StagingGuard& operator=(const StagingGuard&) = delete;

  private:
    const InstalledPatches& patches_;
};

}  // namespace

FeedPatchUpdater::FeedPatchUpdater(Config config)
    : config_(std::move(config))
    , patches_(config_.dataDir, config_.release, config_.publicKey)
    , runningPatch_(patches_.patchHolding(config_.runningExecutable)) {}

// Running downloads end as failures while this object still exists.
FeedPatchUpdater::~FeedPatchUpdater() {
    abortRunningReplies(network_);
}

bool FeedPatchUpdater::isAvailable() const {
    return !config_.feedUrl.isEmpty() && !config_.publicKey.isEmpty();
}

QCoro::Task<Outcome<std::optional<int>>> FeedPatchUpdater::readCurrentPatch() {
    co_return runningPatch_;
}

QCoro::Task<Outcome<std::optional<int>>> FeedPatchUpdater::readNextPatch() {
    co_return patches_.newestUsable(PatchCheck::sizes);
}

QCoro::Task<FeedPatchUpdater::SmallFile> FeedPatchUpdater::fetchSmallFile(QString name,
                                                                          qint64 limit) {
    SmallFile file;
    QBuffer sink(&file.bytes);
    sink.open(QIODevice::WriteOnly);
    // Started outside the co_await: GCC 12 may destroy a temporary argument there twice.
    const QCoro::Task<FeedDownload> downloading =
        downloadFromFeed(network_, endpointUrl(config_.feedUrl, QLatin1Char('/') + name),
                         FeedLimits::smallFile(config_.timeoutSeconds, limit), sink);
    const FeedDownload download = co_await downloading;
    if (download.failed) {
        file.failure = name + QStringLiteral(": ") + download.failure;
    }
    co_return file;
}

QCoro::Task<Outcome<FeedPatchUpdater::FeedAnswer>> FeedPatchUpdater::fetchOffer() {
    // Started outside the co_await: GCC 12 may destroy a temporary argument there twice.
    const QCoro::Task<SmallFile> manifestTask =
        fetchSmallFile(QString::fromLatin1(patch_layout::manifestName), kManifestLimit);
    const SmallFile manifest = co_await manifestTask;
    if (!manifest.failure.isEmpty()) {
        co_return FeedAnswer{std::nullopt, manifest.failure};
    }
    const QCoro::Task<SmallFile> signatureTask =
        fetchSmallFile(QString::fromLatin1(patch_layout::signatureName), kSignatureLimit);
    const SmallFile signature = co_await signatureTask;
    if (!signature.failure.isEmpty()) {
        co_return FeedAnswer{std::nullopt, signature.failure};
    }
    const QByteArray& json = manifest.bytes;
    if (!manifestSignatureValid(json, signature.bytes, config_.publicKey)) {
        co_return Failure{QStringLiteral(
            "The feed's manifest is refused: its signature does not match the publisher's key")};
    }
    Outcome<PatchManifest> offer = PatchManifest::fromJson(json);
    if (!offer) {
        co_return Failure{offer.error()};
    }
    if (offer->release != config_.release) {
        co_return Failure{
            QStringLiteral("The feed's manifest is refused: it is for release %1, this kiosk is %2")
                .arg(offer->release, config_.release)};
    }
    co_return FeedAnswer{SignedManifest{std::move(offer.value()), json, signature.bytes}, {}};
}

StepOutcome FeedPatchUpdater::refuseDowngrade(const PatchManifest& offer) const {
    if (runningPatch_ && offer.patch < *runningPatch_) {
        return Failure{QStringLiteral("The feed's patch %1 is refused: it is older than "
                                      "the running patch %2 (no downgrade)")
                           .arg(offer.patch)
                           .arg(*runningPatch_)};
    }
    return Done{};
}

QCoro::Task<Outcome<PatchUpdater::Status>> FeedPatchUpdater::checkForUpdate() {
    const Outcome<FeedAnswer> answer = co_await fetchOffer();
    if (!answer) {
        co_return Failure{answer.error()};
    }
    if (!answer->offer) {
        qCWarning(lcUpdate).noquote() << "The patch feed cannot be reached:" << answer->unreachable;
        co_return Status::unavailable;
    }
    const PatchManifest& offer = answer->offer->manifest;
    if (const StepOutcome accepted = refuseDowngrade(offer); !accepted) {
        co_return Failure{accepted.error()};
    }
    const std::optional<int> installed = patches_.newestUsable(PatchCheck::sizes);
    const bool offerIsBad = patches_.isBad(offer.patch);
    if (!offerIsBad && offer.patch > std::max(runningPatch_.value_or(0), installed.value_or(0))) {
        co_return Status::outdated;
    }
    if (offerIsBad) {
        qCInfo(lcUpdate).noquote()
            << QStringLiteral(
                   "The feed offers patch %1, which failed to start here; waiting "
                   "for a newer one")
                   .arg(offer.patch);
    }
    if (installed && *installed > runningPatch_.value_or(0)) {
        co_return Status::restartRequired;
    }
    co_return Status::upToDate;
}

QCoro::Task<StepOutcome> FeedPatchUpdater::downloadInto(const PatchManifest& manifest,
                                                        QString filesDir) {
    for (const PatchFile& file : manifest.files) {
        const QString target = QDir(filesDir).filePath(file.path);
        QDir().mkpath(QFileInfo(target).path());
        QFile sink(target);
        if (!sink.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            co_return Failure{
                QStringLiteral("Could not write %1: %2").arg(target, sink.errorString())};
        }
        const QCoro::Task<FeedDownload> downloading = downloadFromFeed(
            network_, endpointUrl(config_.feedUrl, QStringLiteral("/files/") + file.path),
            FeedLimits::programFile(config_.timeoutSeconds, file.size), sink);
        const FeedDownload download = co_await downloading;
        if (download.failed) {
            co_return Failure{
                QStringLiteral("The download of %1 failed: %2").arg(file.path, download.failure)};
        }
        if (download.bytes != file.size || download.sha256 != file.sha256) {
            co_return Failure{
                QStringLiteral(
                    "The download of %1 does not match the manifest (%2 of %3 bytes, %4)")
                    .arg(file.path)
                    .arg(download.bytes)
                    .arg(file.size)
                    .arg(download.sha256 == file.sha256 ? QStringLiteral("hash matches")
                                                        : QStringLiteral("hash differs"))};
        }
        if (!sink.flush()) {
            co_return Failure{
                QStringLiteral("Could not write %1: %2").arg(target, sink.errorString())};
        }
        if (file.path == manifest.executable) {
            sink.setPermissions(sink.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        }
    }
    co_return Done{};
}

StepOutcome FeedPatchUpdater::installOffer(const SignedManifest& offer) const {
    const QDir stagingDir(patches_.stagingDir());
    if (StepOutcome written =
            writeWhole(stagingDir.filePath(patch_layout::signatureName), offer.signature);
        !written) {
        return written;
    }
    if (StepOutcome written =
            writeWhole(stagingDir.filePath(patch_layout::manifestName), offer.json);
        !written) {
        return written;
    }
    return patches_.installStaged(offer.manifest.patch);
}

QCoro::Task<StepOutcome> FeedPatchUpdater::update() {
    const Outcome<FeedAnswer> answer = co_await fetchOffer();
    if (!answer) {
        co_return Failure{answer.error()};
    }
    if (!answer->offer) {
        co_return Failure{QStringLiteral("The patch feed cannot be reached: ") +
                          answer->unreachable};
    }
    const SignedManifest& offer = *answer->offer;
    if (StepOutcome accepted = refuseDowngrade(offer.manifest); !accepted) {
        co_return accepted;
    }
    const StagingGuard staging(patches_);
    const QCoro::Task<StepOutcome> downloading = downloadInto(
        offer.manifest, QDir(patches_.stagingDir()).filePath(patch_layout::filesFolder));
    StepOutcome downloaded = co_await downloading;
    if (!downloaded) {
        co_return downloaded;
    }
    if (StepOutcome installed = installOffer(offer); !installed) {
        co_return installed;
    }
    qCInfo(lcUpdate).noquote() << QStringLiteral(
                                      "Patch %1 is installed; it runs from the next start")
                                      .arg(offer.manifest.patch);
    co_return Done{};
}

// Every home screen reports its first frame; the start counter needs clearing once a process.
void FeedPatchUpdater::markPatchHealthy() {
    if (runningPatch_ && !markedHealthy_) {
        patches_.markHealthy(*runningPatch_);
        markedHealthy_ = true;
    }
}

QCoro::Task<Outcome<QString>> FeedPatchUpdater::describeFeed() {
    const Outcome<FeedAnswer> answer = co_await fetchOffer();
    if (!answer) {
        co_return Failure{answer.error()};
    }
    if (!answer->offer) {
        co_return Failure{QStringLiteral("the feed cannot be reached: ") + answer->unreachable};
    }
    co_return QStringLiteral("reachable, signature valid, newest patch %1 (running %2)")
        .arg(answer->offer->manifest.patch)
        .arg(patchText(runningPatch_));
}
