/*
 * Keeps one release's patches as numbered folders with small record files beside them, and tells
 * which patch may run. The object holds two paths' worth of names and the key, so its answers are
 * read from the disk anew, and methods that change files are const all the same. A download passes
 * through prepareStaging, is filled in by the caller and gets its number in installStaged.
 */
#include "platform/installed_patches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "platform/data_files.h"
#include "utils/log_categories.h"

namespace {

constexpr char kFailedSuffix[] = ".failed";
constexpr char kStartsSuffix[] = ".starts";
constexpr QLatin1StringView kHighestAccepted{"highest-accepted"};

void writeRecord(const QString& path, const QByteArray& contents) {
    if (const StepOutcome written = writeDataFile(path, contents); !written) {
        qCWarning(lcUpdate).noquote() << written.error();
    }
}

}  // namespace

// root_ is declared before release_ and so is built while the parameter still holds its text; in
// the other order the path would be made from a moved-from string.
InstalledPatches::InstalledPatches(const QString& dataDir, QString release, QByteArray publicKey)
    : root_(QDir(dataDir).filePath(QStringLiteral("patches/") + release))
    , release_(std::move(release))
    , publicKey_(std::move(publicKey)) {}

QString InstalledPatches::stagingDir() const {
    return QDir(root_).filePath(QStringLiteral("staging"));
}

QString InstalledPatches::folderOf(int patch) const {
    return QDir(root_).filePath(QString::number(patch));
}

QString InstalledPatches::recordPath(int patch, const char* suffix) const {
    return folderOf(patch) + QLatin1String(suffix);
}

bool InstalledPatches::rootIsReal() const {
    return isRealEntry(QFileInfo(root_).path()) && isRealEntry(root_) && QFileInfo(root_).isDir();
}

QList<int> InstalledPatches::numbersNewestFirst() const {
    // One to nine digits without a leading zero: the largest, 999999999, fits an int, and 007 is
    // not taken for patch 7. The staging folder does not match.
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,8}$"));
    QList<int> numbers;
    if (!rootIsReal()) {
        return numbers;
    }
    const QStringList names = QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // The listing includes links to folders, so the name alone does not settle that the entry
        // is real.
        if (number.match(name).hasMatch() && isRealEntry(QDir(root_).filePath(name))) {
            numbers.append(name.toInt());
        }
    }
    std::sort(numbers.begin(), numbers.end(), std::greater<>());
    return numbers;
}

Outcome<PatchManifest> InstalledPatches::verified(int patch) const {
    return ofThisPatch(patch, verifiedPatchFolder);
}

Outcome<PatchManifest> InstalledPatches::signedManifest(int patch) const {
    return ofThisPatch(patch, signedManifestOfFolder);
}

// The reader comes as a function pointer so that the full check and the signature check share the
// same conditions on root and number.
Outcome<PatchManifest> InstalledPatches::ofThisPatch(
    int patch, Outcome<PatchManifest> (*read)(const QString&, const QByteArray&)) const {
    if (!rootIsReal()) {
        return Failure{QStringLiteral("%1 is not a real folder").arg(root_)};
    }
    Outcome<PatchManifest> manifest = read(folderOf(patch), publicKey_);
    // A validly signed patch in the wrong folder is refused as well: folder 7 with the manifest of
    // patch 5 gives a Failure.
    if (manifest && (manifest->release != release_ || manifest->patch != patch)) {
        return Failure{QStringLiteral("Installed patch %1 holds patch %2 of %3, not of %4")
                           .arg(patch)
                           .arg(manifest->patch)
                           .arg(manifest->release, release_)};
    }
    return manifest;
}

std::optional<int> InstalledPatches::newestUsable() const {
    for (int patch : numbersNewestFirst()) {
        // The records are asked first because verifying has to hash the patch's files. With a
        // limit of 2, a patch with one unconfirmed start may try again and one with two is passed
        // over.
        if (isBad(patch) || unconfirmedStarts(patch) >= failedStartLimit) {
            continue;
        }
        const Outcome<PatchManifest> manifest = verified(patch);
        if (manifest) {
            return patch;
        }
        qCWarning(lcUpdate).noquote() << manifest.error();
    }
    return std::nullopt;
}

std::optional<int> InstalledPatches::patchHolding(const QString& executablePath) const {
    // canonicalFilePath resolves links on both sides, so the two paths compare by their real
    // place; it is empty for a path that does not exist.
    const QString root = QFileInfo(root_).canonicalFilePath();
    const QString path = QFileInfo(executablePath).canonicalFilePath();
    // The slash keeps a sibling out: the root patches/1.2 must not match a program under
    // patches/1.20.
    if (root.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) {
        return std::nullopt;
    }
    // For ROOT/7/files/app this leaves 7/files/app: first is 7 and second is files. A program
    // under staging is no patch, since its first part is not a number.
    const QString below = path.mid(root.size() + 1);
    const QString first = below.section(QLatin1Char('/'), 0, 0);
    const QString second = below.section(QLatin1Char('/'), 1, 1);
    bool isNumber = false;
    const int patch = first.toInt(&isNumber);
    if (!isNumber || patch < 1 || second != QLatin1String(patch_layout::filesFolder)) {
        return std::nullopt;
    }
    return patch;
}

bool InstalledPatches::isBad(int patch) const {
    const QFileInfo marker(recordPath(patch, kFailedSuffix));
    // exists() follows a link and is false when its target is gone, so a dangling link is counted
    // as a mark separately.
    return marker.exists() || marker.isSymLink();
}

void InstalledPatches::markBad(int patch, const QString& why) const {
    qCWarning(lcUpdate).noquote()
        << QStringLiteral("Patch %1 is set aside: %2").arg(patch).arg(why);
    writeRecord(recordPath(patch, kFailedSuffix), why.toUtf8());
}

int InstalledPatches::unconfirmedStarts(int patch) const {
    // Text that is not a number gives 0, as empty text does.
    return readSmallFile(recordPath(patch, kStartsSuffix)).trimmed().toInt();
}

void InstalledPatches::countStart(int patch) const {
    writeRecord(recordPath(patch, kStartsSuffix), QByteArray::number(unconfirmedStarts(patch) + 1));
}

void InstalledPatches::markHealthy(int patch) const {
    removeDataEntry(recordPath(patch, kStartsSuffix));
}

int InstalledPatches::highestAccepted() const {
    return readSmallFile(QDir(root_).filePath(kHighestAccepted)).trimmed().toInt();
}

StepOutcome InstalledPatches::prepareStaging() const {
    if (!prepareDataFolder(QFileInfo(root_).path()) || !prepareDataFolder(root_)) {
        return Failure{QStringLiteral("The folder %1 cannot be prepared").arg(root_)};
    }
    // Leftovers of an interrupted download must go, because the updater opens its files as new and
    // would fail on them.
    clearStaging();
    if (!prepareDataFolder(stagingDir())) {
        return Failure{QStringLiteral("The folder %1 cannot be created").arg(stagingDir())};
    }
    return Done{};
}

void InstalledPatches::clearStaging() const {
    removeDataEntry(stagingDir());
}

StepOutcome InstalledPatches::installStaged(int patch) const {
    const QString target = folderOf(patch);
    // A folder of that number that failed its check is replaced, never merged with.
    if (!removeDataEntry(target)) {
        return Failure{
            QStringLiteral("The old folder of patch %1 could not be removed").arg(patch)};
    }
    // Both paths lie directly under root_, so the move is a rename and no patch appears under its
    // number half copied.
    if (!QDir().rename(stagingDir(), target)) {
        return Failure{QStringLiteral("Patch %1 could not be moved into place").arg(patch)};
    }
    // Recorded after the move, so a failed move does not raise the mark. With 6 recorded,
    // installing 6 again leaves the record as it is.
    if (patch > highestAccepted()) {
        return writeDataFile(QDir(root_).filePath(kHighestAccepted), QByteArray::number(patch));
    }
    return Done{};
}

void InstalledPatches::removeOlderThan(int keep) const {
    for (int patch : numbersNewestFirst()) {
        if (patch < keep) {
            qCInfo(lcUpdate).noquote() << QStringLiteral("Patch %1 is removed").arg(patch);
            // The records beside the folder stay, so a patch marked bad is still known as bad once
            // its folder is gone.
            removeDataEntry(folderOf(patch));
        }
    }
}
