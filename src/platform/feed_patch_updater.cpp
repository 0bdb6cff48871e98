/*
 * Takes a signed manifest from a static feed, judges it against what this terminal runs and has
 * accepted, and turns an acceptable offer into an installed patch folder. checkForUpdate, update
 * and describeFeed each begin with fetchOffer, which tells a feed that gave no file (an answer
 * without an offer) from one whose manifest is refused (a Failure). update then passes staleness,
 * the bad mark, pruning, disk space, staging, download and install in that order and leaves at the
 * first refusal. A new patch runs from the next start, so runningPatch_ is settled in the
 * constructor, while usable_ is a cache that update drops after an install attempt.
 */
#include "platform/feed_patch_updater.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "http/http_exchange.h"
#include "platform/data_files.h"
#include "platform/feed_download.h"
#include "platform/restart_report.h"
#include "utils/log_categories.h"

namespace {

// Both bodies are gathered in memory before a signature has been checked, so these limits bound
// what an unverified answer can take: 1 << 20 is 1,048,576 bytes and 1 << 10 is 1,024.
constexpr qint64 kManifestLimit = 1 << 20;
constexpr qint64 kSignatureLimit = 1 << 10;

QString patchText(std::optional<int> patch) {
    return patch ? QStringLiteral("patch %1").arg(*patch)
                 : QStringLiteral("the release as installed");
}

// Takes the staging folder away when the download does not end in an installed patch.
class StagingGuard {
  public:
    // Keeps a reference, so the InstalledPatches must outlive the guard; in update it is the
    // updater's own member.
    explicit StagingGuard(const InstalledPatches& patches) : patches_(patches) {}
    // Runs after a successful install too: by then installStaged has renamed the staging folder to
    // its patch number, and nothing is left under the old name.
    ~StagingGuard() { patches_.clearStaging(); }

    // A copy would clear the staging folder at the end of its own life, perhaps while a download
    // is still writing there.
    StagingGuard(const StagingGuard&) = delete;
    StagingGuard& operator=(const StagingGuard&) = delete;

  private:
    const InstalledPatches& patches_;
};

}  // namespace

// The members are initialised in the order they are declared, and patches_ and runningPatch_ read
// config_, not the moved-from parameter. config_ must therefore stay declared first.
FeedPatchUpdater::FeedPatchUpdater(Config config)
    : config_(std::move(config))
    , patches_(config_.dataDir, config_.release, config_.publicKey)
    , runningPatch_(patches_.patchHolding(config_.runningExecutable)) {}

// Running downloads end as failures while this object still exists.
FeedPatchUpdater::~FeedPatchUpdater() {
    // The members are destroyed after this body, so a coroutine that resumes because of the abort
    // can still reach config_ and patches_.
    abortRunningReplies(network_);
}

bool FeedPatchUpdater::isAvailable() const {
    return !config_.feedUrl.isEmpty() && !config_.publicKey.isEmpty();
}

QCoro::Task<Outcome<std::optional<int>>> FeedPatchUpdater::readCurrentPatch() {
    co_return runningPatch_;
}

QCoro::Task<Outcome<std::optional<int>>> FeedPatchUpdater::readNextPatch() {
    co_return usablePatch();
}

// The outer optional tells whether the search was made, the inner one what it found. A search that
// found no patch is thus remembered as well and not repeated.
std::optional<int> FeedPatchUpdater::usablePatch() {
    if (!usable_) {
        usable_ = patches_.newestUsable();
    }
    return *usable_;
}

// A failed download is no Failure here but a text in the result, and an empty text means success.
// name is taken by value so that the coroutine keeps its own copy while it is suspended.
QCoro::Task<FeedPatchUpdater::SmallFile> FeedPatchUpdater::fetchSmallFile(QString name,
                                                                          qint64 limit) {
    SmallFile file;
    // The buffer writes straight into file.bytes; both live in the coroutine's frame and so stay
    // valid across the co_await.
    QBuffer sink(&file.bytes);
    sink.open(QIODevice::WriteOnly);
    // Started outside the co_await: GCC 12 may destroy a temporary argument there twice.
    const QCoro::Task<FeedDownload> downloading =
        downloadFromFeed(network_, endpointUrl(config_.feedUrl, QLatin1Char('/') + name),
                         FeedLimits::smallFile(config_.timeoutSeconds, limit), sink);
    const FeedDownload download = co_await downloading;
    if (download.failed) {
        // The name in front also keeps the text from being empty when the download gives no
        // reason; fetchOffer would take an empty text for success.
        file.failure = name + QStringLiteral(": ") + download.failure;
    }
    co_return file;
}

QCoro::Task<Outcome<FeedPatchUpdater::FeedAnswer>> FeedPatchUpdater::fetchOffer() {
    // Started outside the co_await: GCC 12 may destroy a temporary argument there twice.
    const QCoro::Task<SmallFile> manifestTask =
        fetchSmallFile(patch_layout::manifestName, kManifestLimit);
    const SmallFile manifest = co_await manifestTask;
    if (!manifest.failure.isEmpty()) {
        // An answer without an offer is still a success, which lets checkForUpdate report
        // unavailable where update makes a Failure of it.
        co_return FeedAnswer{std::nullopt, manifest.failure};
    }
    const QCoro::Task<SmallFile> signatureTask =
        fetchSmallFile(patch_layout::signatureName, kSignatureLimit);
    const SmallFile signature = co_await signatureTask;
    if (!signature.failure.isEmpty()) {
        co_return FeedAnswer{std::nullopt, signature.failure};
    }
    const QByteArray& json = manifest.bytes;
    // The signature is checked over the bytes as received and before they are parsed, so fromJson
    // gets text that the publisher's key has vouched for.
    if (!manifestSignatureValid(json, signature.bytes, config_.publicKey)) {
        co_return Failure{QStringLiteral(
            "The feed's manifest is refused: its signature does not match the publisher's key")};
    }
    Outcome<PatchManifest> offer = PatchManifest::fromJson(json);
    if (!offer) {
        co_return Failure{offer.error()};
    }
    // Patch numbers count within one release. Patch 3 of another release would otherwise be
    // compared with this release's numbers as if it belonged to them.
    if (offer->release != config_.release) {
        co_return Failure{
            QStringLiteral("The feed's manifest is refused: it is for release %1, this kiosk is %2")
                .arg(offer->release, config_.release)};
    }
    // The raw JSON and the signature travel with the parsed manifest because installOffer stores
    // them beside the files, where the patch is verified again later.
    co_return FeedAnswer{SignedManifest{std::move(offer.value()), json, signature.bytes}, {}};
}

// An offer equal to the running or the highest accepted patch passes the number checks. With patch
// 4 running and 6 accepted before, 3 fails the first check, 5 fails the second and 6 goes on to
// the expiry.
StepOutcome FeedPatchUpdater::refuseStaleOffer(const PatchManifest& offer) const {
    if (runningPatch_ && offer.patch < *runningPatch_) {
        return Failure{QStringLiteral("The feed's patch %1 is refused: it is older than "
                                      "the running patch %2 (no downgrade)")
                           .arg(offer.patch)
                           .arg(*runningPatch_)};
    }
    if (const int highest = patches_.highestAccepted(); offer.patch < highest) {
        return Failure{QStringLiteral("The feed's patch %1 is refused: patch %2 was accepted "
                                      "here before (no rollback)")
                           .arg(offer.patch)
                           .arg(highest)};
    }
    // A feed frozen by an attacker or a broken publisher keeps serving its last manifest; past
    // its expiry the terminal says so instead of counting itself up to date.
    if (const QDateTime now = config_.now(); offer.expires <= now) {
        // The bound is inclusive: an offer whose expiry is exactly the present moment is refused.
        return Failure{QStringLiteral("The feed's manifest is refused: it expired at %1 (the "
                                      "feed is not being renewed)")
                           .arg(offer.expires.toString(Qt::ISODate))};
    }
    return Done{};
}

StepOutcome FeedPatchUpdater::requireSpaceFor(const PatchManifest& offer) const {
    const QStorageInfo disk(QFileInfo(config_.dataDir).absoluteFilePath());
    // With the default spare space of 67,108,864 bytes, files of 10,000,000 bytes in total need
    // 77,108,864 free.
    const qint64 needed = totalSize(offer.files) + config_.spareBytes;
    // A disk that cannot be queried does not stop the offer; a shortage then has to show in the
    // writes themselves.
    if (disk.isValid() && disk.bytesAvailable() < needed) {
        return Failure{QStringLiteral("Patch %1 needs %2 bytes free in the data folder, %3 are")
                           .arg(offer.patch)
                           .arg(needed)
                           .arg(disk.bytesAvailable())};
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
    if (const StepOutcome accepted = refuseStaleOffer(offer); !accepted) {
        co_return Failure{accepted.error()};
    }
    const std::optional<int> installed = usablePatch();
    const bool offerIsBad = patches_.isBad(offer.patch);
    // An absent patch counts as 0, below the lowest installed number, 1. With patch 3 running and
    // 5 installed, an offer of 6 is outdated, while an offer of 5 goes on to restartRequired.
    if (!offerIsBad && offer.patch > std::max(runningPatch_.value_or(0), installed.value_or(0))) {
        co_return Status::outdated;
    }
    // A bad offer is logged and not failed, so a usable patch that is already installed can still
    // ask for its restart below.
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

// manifest is a reference held across suspensions, so the caller must keep it alive until the task
// ends; update does so in its own frame. The first file that fails ends the download, and the
// files written so far are left to the StagingGuard.
QCoro::Task<StepOutcome> FeedPatchUpdater::downloadInto(const PatchManifest& manifest,
                                                        QString filesDir) {
    for (const PatchFile& file : manifest.files) {
        const QString target = QDir(filesDir).filePath(file.path);
        // Opening a file does not create its parent folders, and file.path may name some. When
        // they cannot be made, the open below fails and reports it.
        QDir().mkpath(QFileInfo(target).path());
        QFile sink(target);
        // NewOnly refuses a file that exists already, so a path listed twice in the manifest fails
        // instead of overwriting a file that was checked.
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
        // The hash was taken from the stream, so it speaks for the bytes received, not for those
        // on the disk; the check at the end of installOffer covers the latter.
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
        // QFile buffers its writes. Flushing here lets a full disk be reported, where the close in
        // the destructor would have no way to return it.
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

// Expects the downloaded files in the staging folder already. The signature and manifest join them
// before the rename, so the patch gets its number as a complete folder.
StepOutcome FeedPatchUpdater::installOffer(const SignedManifest& offer) const {
    const QDir stagingDir(patches_.stagingDir());
    if (StepOutcome written =
            writeDataFile(stagingDir.filePath(patch_layout::signatureName), offer.signature);
        !written) {
        return written;
    }
    if (StepOutcome written =
            writeDataFile(stagingDir.filePath(patch_layout::manifestName), offer.json);
        !written) {
        return written;
    }
    const int patch = offer.manifest.patch;
    if (StepOutcome installed = patches_.installStaged(patch); !installed) {
        return installed;
    }
    // Read back as a start will read it: a disk that lost bytes on the way fails here.
    if (const Outcome<PatchManifest> verified = patches_.verified(patch); !verified) {
        // The highest accepted number was recorded by installStaged and stays. The same patch can
        // be fetched again, since an equal number is not refused.
        removeDataEntry(patches_.folderOf(patch));
        return Failure{verified.error()};
    }
    return Done{};
}

// Fetches and judges the offer anew instead of relying on an earlier checkForUpdate, because the
// feed may have changed in between.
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
    if (StepOutcome accepted = refuseStaleOffer(offer.manifest); !accepted) {
        co_return accepted;
    }
    if (patches_.isBad(offer.manifest.patch)) {
        co_return Failure{QStringLiteral("The feed's patch %1 failed to start here before")
                              .arg(offer.manifest.patch)};
    }
    // The running patch and the one below it stay: a patch that fails falls back to that.
    if (runningPatch_) {
        // The list runs from the newest down, so the first number below the running one is its
        // nearest fallback. With 7, 5, 3 and 2 installed and 5 running, below points to 3 and
        // patch 2 is removed.
        const QList<int> installed = patches_.numbersNewestFirst();
        const auto below = std::find_if(installed.cbegin(), installed.cend(),
                                        [this](int patch) { return patch < *runningPatch_; });
        patches_.removeOlderThan(below == installed.cend() ? *runningPatch_ : *below);
    }
    // Asked after the pruning, so that the space it freed counts.
    if (StepOutcome space = requireSpaceFor(offer.manifest); !space) {
        co_return space;
    }
    // Stands before prepareStaging so that a folder left half prepared by a failure is cleared
    // too.
    const StagingGuard staging(patches_);
    if (StepOutcome prepared = patches_.prepareStaging(); !prepared) {
        co_return prepared;
    }
    const QCoro::Task<StepOutcome> downloading = downloadInto(
        offer.manifest, QDir(patches_.stagingDir()).filePath(patch_layout::filesFolder));
    StepOutcome downloaded = co_await downloading;
    if (!downloaded) {
        co_return downloaded;
    }
    const StepOutcome installed = installOffer(offer);
    // Dropped before the result is looked at: a failed install may also have replaced or removed a
    // patch folder.
    usable_.reset();
    if (!installed) {
        co_return installed;
    }
    qCInfo(lcUpdate).noquote() << QStringLiteral(
                                      "Patch %1 is installed; it runs from the next start")
                                      .arg(offer.manifest.patch);
    co_return Done{};
}

// Every home screen reports its first frame; the start counter needs clearing once a process.
void FeedPatchUpdater::markPatchHealthy() {
    if (markedHealthy_) {
        return;
    }
    markedHealthy_ = true;
    // Without a running patch there is no start counter to clear, but the first frame is still
    // reported.
    if (runningPatch_) {
        patches_.markHealthy(*runningPatch_);
    }
    reportFirstFrame();
}

// Tells what the feed serves without asking refuseStaleOffer, so the text does not say whether
// update would take the patch.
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
