#include "platform/installed_patches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "utils/log_categories.h"

namespace {

constexpr char kBadMarker[] = "bad";
constexpr char kStartCounter[] = "unconfirmed-starts";

void writeSmallFile(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        qCWarning(lcUpdate).noquote() << "Could not write" << path << ":" << file.errorString();
    }
}

}  // namespace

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

QList<int> InstalledPatches::numbersNewestFirst() const {
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,8}$"));
    QList<int> numbers;
    const QStringList names = QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (number.match(name).hasMatch()) {
            numbers.append(name.toInt());
        }
    }
    std::sort(numbers.begin(), numbers.end(), std::greater<>());
    return numbers;
}

Outcome<PatchManifest> InstalledPatches::verified(int patch, PatchCheck check) const {
    Outcome<PatchManifest> manifest = verifiedPatchFolder(folderOf(patch), publicKey_, check);
    if (manifest && (manifest->release != release_ || manifest->patch != patch)) {
        return Failure{QStringLiteral("Installed patch %1 holds patch %2 of %3, not of %4")
                           .arg(patch)
                           .arg(manifest->patch)
                           .arg(manifest->release, release_)};
    }
    return manifest;
}

std::optional<int> InstalledPatches::newestUsable(PatchCheck check) const {
    for (int patch : numbersNewestFirst()) {
        if (isBad(patch) || unconfirmedStarts(patch) >= failedStartLimit) {
            continue;
        }
        const Outcome<PatchManifest> manifest = verified(patch, check);
        if (manifest) {
            return patch;
        }
        qCWarning(lcUpdate).noquote() << manifest.error();
    }
    return std::nullopt;
}

std::optional<int> InstalledPatches::patchHolding(const QString& executablePath) const {
    const QString root = QFileInfo(root_).canonicalFilePath();
    const QString path = QFileInfo(executablePath).canonicalFilePath();
    if (root.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) {
        return std::nullopt;
    }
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
    return QFileInfo::exists(QDir(folderOf(patch)).filePath(kBadMarker));
}

void InstalledPatches::markBad(int patch, const QString& why) const {
    qCWarning(lcUpdate).noquote()
        << QStringLiteral("Patch %1 is set aside: %2").arg(patch).arg(why);
    writeSmallFile(QDir(folderOf(patch)).filePath(kBadMarker), why.toUtf8());
}

int InstalledPatches::unconfirmedStarts(int patch) const {
    return readSmallFile(QDir(folderOf(patch)).filePath(kStartCounter)).trimmed().toInt();
}

void InstalledPatches::countStart(int patch) const {
    writeSmallFile(QDir(folderOf(patch)).filePath(kStartCounter),
                   QByteArray::number(unconfirmedStarts(patch) + 1));
}

void InstalledPatches::markHealthy(int patch) const {
    QFile::remove(QDir(folderOf(patch)).filePath(kStartCounter));
}

void InstalledPatches::clearStaging() const {
    QDir(stagingDir()).removeRecursively();
}

StepOutcome InstalledPatches::installStaged(int patch) const {
    const QString target = folderOf(patch);
    // A folder of that number that failed its check is replaced, never merged with.
    if (QFileInfo::exists(target) && !QDir(target).removeRecursively()) {
        return Failure{
            QStringLiteral("The old folder of patch %1 could not be removed").arg(patch)};
    }
    if (!QDir().rename(stagingDir(), target)) {
        return Failure{QStringLiteral("Patch %1 could not be moved into place").arg(patch)};
    }
    return Done{};
}
