/*
 * Runs EncryptedFileStore against real temporary folders: what it keeps over a restart, what its
 * files show on disk, and how it copes with damaged files and failing writes. A restart is played
 * by letting one store go out of scope and opening another on the same folder. The helpers turn
 * the store's coroutines into plain calls, spoil its files in a chosen way, put an obstacle before
 * its writes, and collect its log messages. A test must set up its damage, obstacle or log before
 * the store step it is meant to affect.
 */
#include "platform/encrypted_file_store.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "file_size_limit.h"

namespace {

// The name holds a letter outside ASCII, so a round trip through the store also proves that the
// text encoding is kept.
const QString kSecret = QStringLiteral("{\"cardId\":\"4455667788\",\"employeeName\":\"Zoë\"}");

// QCoro::waitFor runs an event loop until the task is done, so a test slot can use the coroutine
// like a plain call. Other pending events may be handled meanwhile.
std::optional<QString> readValue(KeyValueStore& store, const QString& key) {
    return QCoro::waitFor(store.read(key));
}

bool writeValue(KeyValueStore& store, const QString& key, const QString& value) {
    return QCoro::waitFor(store.write(key, value));
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this function only. The calling test runs on after a failure
// here unless it asks QTest::currentTestFailed().
void overwrite(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// The array starts uninitialized, so the loop has to fill every byte; bounded(256) yields 0 to
// 255, the whole range of a byte.
QByteArray randomBytes(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    for (char& byte : data) {
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    return data;
}

// The permission bits of a file without the "current user" flags Qt adds for its owner.
QFileDevice::Permissions permissionBits(const QString& path) {
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Collects what the store writes to the debug console while it lives.
class StoreLog {
  public:
    // The list is static and outlives each StoreLog, so it is emptied here; otherwise messages of
    // an earlier test row would be counted again.
    StoreLog() {
        lines().clear();
        previous_ = qInstallMessageHandler(&StoreLog::collect);
    }
    ~StoreLog() { qInstallMessageHandler(previous_); }

    // A Qt message handler is a plain function pointer without an object, so the collected lines
    // have to be reachable without one.
    static QStringList& lines() {
        static QStringList collected;
        return collected;
    }

  private:
    // Messages of other categories are dropped rather than passed to the previous handler, so they
    // stay out of the counts the tests make.
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QLatin1String(context.category) == QLatin1String("kiosk.store")) {
            lines() << message;
        }
    }

    QtMessageHandler previous_;
};

// Puts a plain file where the data folder was, so no file can be created in it, even by root.
class FolderSwappedForFile {
  public:
    // The folder keeps its files under the name with ".away" while an empty plain file holds its
    // old path. Anything that tries to create a file below that path then fails.
    explicit FolderSwappedForFile(QString folder)
        : folder_(std::move(folder)), away_(folder_ + QStringLiteral(".away")) {
        QDir().rename(folder_, away_);
        QFile blocker(folder_);
        blocker.open(QIODevice::WriteOnly);
    }
    // The blocker must go first, because QDir::rename does not replace an existing file; only then
    // can the folder take its name back.
    ~FolderSwappedForFile() {
        QFile::remove(folder_);
        QDir().rename(away_, folder_);
    }

  private:
    QString folder_;
    QString away_;
};

// The first five kinds spoil the sealed file and leave the key alone; the last three touch only
// the key file.
enum class Damage {
    FlippedCiphertextByte,
    FlippedHeaderByte,
    Truncated,
    ForeignBytes,
    EmptyFile,
    MissingKeyFile,
    KeyOfAnotherStore,
    ShortKeyFile,
};

enum class Obstacle { FileSizeLimit, FolderSwappedForFile };

}  // namespace

// QTest columns and QFETCH carry values as QVariant, which needs these declarations. They have to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Obstacle)

class EncryptedFileStoreTest : public QObject {
    Q_OBJECT

  private:
    QString sealedPath(const QTemporaryDir& dir) const {
        return dir.filePath(EncryptedFileStore::sealedFileName());
    }
    QString keyPath(const QTemporaryDir& dir) const {
        return dir.filePath(EncryptedFileStore::keyFileName());
    }

    void damage(const QTemporaryDir& dir, Damage kind) {
        const QByteArray sealed = contentsOf(sealedPath(dir));
        // Guards the fixed positions below: with more than 64 bytes, index 7 and index size - 20
        // both exist and lie apart.
        QVERIFY(sealed.size() > 64);
        switch (kind) {
            case Damage::FlippedCiphertextByte: {
                QByteArray flipped = sealed;
                // Flips the lowest bit of one byte near the end, for example index 80 of a
                // 100-byte file. XOR with 1 is sure to change the byte, which writing a fixed
                // value would not be.
                flipped[flipped.size() - 20] =
                    static_cast<char>(flipped.at(flipped.size() - 20) ^ 0x01);
                overwrite(sealedPath(dir), flipped);
                break;
            }
            case Damage::FlippedHeaderByte: {
                QByteArray flipped = sealed;
                flipped[7] = static_cast<char>(flipped.at(7) ^ 0x01);
                overwrite(sealedPath(dir), flipped);
                break;
            }
            case Damage::Truncated:
                overwrite(sealedPath(dir), sealed.left(sealed.size() / 2));
                break;
            case Damage::ForeignBytes:
                // The length stays the same, so the size of the file cannot give the damage away.
                overwrite(sealedPath(dir), randomBytes(sealed.size()));
                break;
            case Damage::EmptyFile:
                overwrite(sealedPath(dir), QByteArray());
                break;
            case Damage::MissingKeyFile:
                QVERIFY(QFile::remove(keyPath(dir)));
                break;
            case Damage::KeyOfAnotherStore:
                // This key has the right length, so it shows itself as wrong only when it is used
                // on the sealed file.
                overwrite(keyPath(dir), randomBytes(EncryptedFileStore::kKeyBytes));
                break;
            case Damage::ShortKeyFile:
                overwrite(keyPath(dir), contentsOf(keyPath(dir)).left(10));
                break;
        }
    }

    // The wildcard finds every moved file, then the pattern insists on a time stamp such as
    // ".broken-20240131T235959". On a stray name the list returned holds just a text with that
    // name, which matches no file in the folder.
    static QStringList brokenFiles(const QTemporaryDir& dir, const QString& name) {
        static const QRegularExpression stamped(QStringLiteral("\\.broken-\\d{8}T\\d{6}$"));
        QStringList found =
            QDir(dir.path())
                .entryList({name + QStringLiteral(".broken-*")}, QDir::Files | QDir::Hidden);
        for (const QString& file : found) {
            if (!stamped.match(file).hasMatch()) {
                return {QStringLiteral("unexpected name: ") + file};
            }
        }
        return found;
    }

  private slots:
    void valuesSurviveARestart() {
        QTemporaryDir dir;
        const QMap<QString, QString> values{
            {QStringLiteral("userInfo"), kSecret},
            {QStringLiteral("azure_blob_account_name"), QStringLiteral("yardselfies")},
            {QStringLiteral("azure_blob_container_name"),
             QStringLiteral("名前 — Ångström 👷‍♀️")},
            {QStringLiteral("azure_blob_api_version"), QString()},
            {QStringLiteral("quoted"), QStringLiteral("line\nbreak \"quoted\" \\ \t\u0001")},
        };
        {
            EncryptedFileStore first(dir.path());
            // Written first and then overwritten by the loop, so the restart also proves that a
            // later value replaces an earlier one under the same key.
            QVERIFY(writeValue(first, QStringLiteral("userInfo"), QStringLiteral("replaced")));
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                QVERIFY(writeValue(first, it.key(), it.value()));
            }
            QCOMPARE(readValue(first, QStringLiteral("userInfo")), kSecret);
        }

        EncryptedFileStore second(dir.path());
        QVERIFY(!second.problem());
        // One of the values is an empty string. It has to come back as a present, empty value,
        // unlike the key "absent", which reads as no value at all.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            QCOMPARE(readValue(second, it.key()), std::optional<QString>(it.value()));
        }
        QCOMPARE(readValue(second, QStringLiteral("absent")), std::nullopt);
    }

    void overlappingWritesLandInOrder_data() {
        QTest::addColumn<bool>("awaited");
        QTest::newRow("awaited together") << true;
        QTest::newRow("store closed with the writes under way") << false;
    }

    // Starts three writes without waiting in between, two of them to the same key. The one started
    // last has to win, both when the tasks are awaited and when the store closes first.
    void overlappingWritesLandInOrder() {
        QFETCH(bool, awaited);
        QTemporaryDir dir;
        {
            EncryptedFileStore store(dir.path());
            QVERIFY(writeValue(store, QStringLiteral("userInfo"), QStringLiteral("first")));
            // Declared after the store and therefore destroyed before it: in the second row the
            // task handles are dropped while their writes may still be under way.
            std::vector<QCoro::Task<bool>> writes;
            writes.push_back(store.write(QStringLiteral("userInfo"), QStringLiteral("second")));
            writes.push_back(store.write(QStringLiteral("another"), QStringLiteral("kept")));
            writes.push_back(store.write(QStringLiteral("userInfo"), kSecret));
            if (awaited) {
                // Until the file holds a value, reads answer the one before it.
                QCOMPARE(readValue(store, QStringLiteral("userInfo")), QStringLiteral("first"));
                for (auto& write : writes) {
                    QVERIFY(QCoro::waitFor(std::move(write)));
                }
                QCOMPARE(readValue(store, QStringLiteral("userInfo")), kSecret);
                QCOMPARE(readValue(store, QStringLiteral("another")), QStringLiteral("kept"));
            }
        }
        // Resumes whatever write was still waiting when its store went away.
        QCoreApplication::processEvents();

        EncryptedFileStore restarted(dir.path());
        QVERIFY(!restarted.problem());
        QCOMPARE(readValue(restarted, QStringLiteral("userInfo")), kSecret);
        QCOMPARE(readValue(restarted, QStringLiteral("another")), QStringLiteral("kept"));
    }

    void filesAreOwnerOnlyAndHideTheContents() {
        QTemporaryDir dir;
        // Neither folder level exists yet, so the store has to create the whole path, and the mode
        // of the last folder is checked.
        const QString folder = dir.filePath(QStringLiteral("missing/kiosk"));
        EncryptedFileStore store(folder);
        QVERIFY(!store.problem());
        QCOMPARE(permissionBits(folder),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QVERIFY(writeValue(store, QStringLiteral("userInfo"), kSecret));
        const QString key = QDir(folder).filePath(EncryptedFileStore::keyFileName());
        const QString sealed = QDir(folder).filePath(EncryptedFileStore::sealedFileName());
        QCOMPARE(QFileInfo(key).size(), EncryptedFileStore::kKeyBytes);
        QCOMPARE(permissionBits(key), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(permissionBits(sealed), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        const QByteArray onDisk = contentsOf(sealed);
        QVERIFY(!onDisk.isEmpty());
        // Escaping could alter the quotes in the secret and hide it from a search for the whole
        // text, but not the ten digits. The key name is looked for too, since it must not be
        // readable either.
        QVERIFY(!onDisk.contains("4455667788"));
        QVERIFY(!onDisk.contains(kSecret.toUtf8()));
        QVERIFY(!onDisk.contains("userInfo"));
    }

    void unusableFileIsMovedAsideAndReportedOnce_data() {
        QTest::addColumn<Damage>("kind");
        QTest::addColumn<bool>("keyMovedAside");
        QTest::newRow("one ciphertext byte flipped") << Damage::FlippedCiphertextByte << false;
        QTest::newRow("header byte flipped") << Damage::FlippedHeaderByte << false;
        QTest::newRow("truncated") << Damage::Truncated << false;
        QTest::newRow("foreign random bytes") << Damage::ForeignBytes << false;
        QTest::newRow("empty file") << Damage::EmptyFile << false;
        QTest::newRow("key file missing") << Damage::MissingKeyFile << false;
        QTest::newRow("key of another store") << Damage::KeyOfAnotherStore << false;
        QTest::newRow("key file too short") << Damage::ShortKeyFile << true;
    }

    void unusableFileIsMovedAsideAndReportedOnce() {
        QFETCH(Damage, kind);
        QFETCH(bool, keyMovedAside);
        QTemporaryDir dir;
        {
            EncryptedFileStore first(dir.path());
            QVERIFY(writeValue(first, QStringLiteral("userInfo"), kSecret));
            QVERIFY(writeValue(first, QStringLiteral("azure_blob_account_key"),
                               QStringLiteral("c2VjcmV0LWtleQ==")));
        }
        // The first store is closed by now, so its files are complete and nothing writes to them
        // after the damage.
        damage(dir, kind);
        if (QTest::currentTestFailed()) {
            return;
        }
        // Read after the damage, so that the file moved aside can be compared with the spoiled
        // bytes, not with the good ones.
        const QByteArray damaged = contentsOf(sealedPath(dir));

        {
            // Has to exist before the store, or a message written while the store opens would be
            // lost to the count.
            StoreLog log;
            EncryptedFileStore second(dir.path());
            QCOMPARE(readValue(second, QStringLiteral("userInfo")), std::nullopt);
            QCOMPARE(readValue(second, QStringLiteral("azure_blob_account_key")), std::nullopt);
            QVERIFY(second.problem());
            QVERIFY(writeValue(second, QStringLiteral("userInfo"), QStringLiteral("fresh")));
            QCOMPARE(readValue(second, QStringLiteral("userInfo")), QStringLiteral("fresh"));

            // Two reads before the write and one after it still leave a single message, and it is
            // the same text that problem() gives. The checks below keep stored values out of that
            // text.
            QCOMPARE(StoreLog::lines().size(), 1);
            QCOMPARE(StoreLog::lines().first(), *second.problem());
            QVERIFY(!second.problem()->contains(QStringLiteral("4455667788")));
            QVERIFY(!second.problem()->contains(QStringLiteral("c2VjcmV0LWtleQ==")));
        }

        const QStringList brokenSealed = brokenFiles(dir, EncryptedFileStore::sealedFileName());
        QCOMPARE(brokenSealed.size(), 1);
        QCOMPARE(contentsOf(dir.filePath(brokenSealed.first())), damaged);
        // Only the key of the wrong length is moved aside. A full-length key of another store
        // stays in place, and a removed one leaves nothing to move.
        QCOMPARE(brokenFiles(dir, EncryptedFileStore::keyFileName()).size(), keyMovedAside ? 1 : 0);

        // The write after the damage must have left a usable pair of files: the third store opens
        // without a problem and finds the fresh value, while the value lost with the old file
        // stays absent.
        EncryptedFileStore third(dir.path());
        QVERIFY(!third.problem());
        QCOMPARE(readValue(third, QStringLiteral("userInfo")), QStringLiteral("fresh"));
        QCOMPARE(readValue(third, QStringLiteral("azure_blob_account_key")), std::nullopt);
    }

    void failedWriteLeavesTheOldValue_data() {
        QTest::addColumn<Obstacle>("obstacle");
        QTest::newRow("disk refuses the bytes mid-write") << Obstacle::FileSizeLimit;
        QTest::newRow("folder cannot take a new file") << Obstacle::FolderSwappedForFile;
    }

    void failedWriteLeavesTheOldValue() {
        QFETCH(Obstacle, obstacle);
        QTemporaryDir dir;
        {
            EncryptedFileStore store(dir.path());
            QVERIFY(writeValue(store, QStringLiteral("userInfo"), QStringLiteral("old")));
            // 65536 characters, far more than the 4096 bytes the size limit below lets a file
            // reach.
            const QString large(64 * 1024, QLatin1Char('n'));
            {
                // Only one of the two is filled, and both end with this scope. The obstacle is
                // therefore gone before the reads, the folder listing and the restart that follow.
                std::optional<FileSizeLimit> sizeLimit;
                std::optional<FolderSwappedForFile> swapped;
                if (obstacle == Obstacle::FileSizeLimit) {
                    sizeLimit.emplace(4096);
                } else {
                    swapped.emplace(dir.path());
                }
                // Tries a key that has a value and one that has none: a failed write must neither
                // replace the first nor create the second.
                QVERIFY(!writeValue(store, QStringLiteral("userInfo"), large));
                QVERIFY(!writeValue(store, QStringLiteral("another"), large));
            }
            QCOMPARE(readValue(store, QStringLiteral("userInfo")), QStringLiteral("old"));
            QCOMPARE(readValue(store, QStringLiteral("another")), std::nullopt);
        }

        // Hidden files are listed as well, so a leftover temporary file would show up. QDir sorts
        // by name, so the expected list has to be in name order too.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({EncryptedFileStore::keyFileName(), EncryptedFileStore::sealedFileName()}));
        EncryptedFileStore restarted(dir.path());
        QVERIFY(!restarted.problem());
        QCOMPARE(readValue(restarted, QStringLiteral("userInfo")), QStringLiteral("old"));
    }

    void folderThatCannotBeMadeRefusesWrites() {
        QTemporaryDir dir;
        // A plain file stands where a parent folder is needed, so the path below it cannot be
        // created whatever the user's rights.
        const QString plainFile = dir.filePath(QStringLiteral("occupied"));
        overwrite(plainFile, "not a folder");
        StoreLog log;
        EncryptedFileStore store(plainFile + QStringLiteral("/kiosk"));
        QVERIFY(store.problem());
        QVERIFY(!writeValue(store, QStringLiteral("userInfo"), kSecret));
        QCOMPARE(readValue(store, QStringLiteral("userInfo")), std::nullopt);
        // Opening the store and the refused write together give one message, not one each.
        QCOMPARE(StoreLog::lines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(EncryptedFileStoreTest)
#include "encrypted_file_store_test.moc"
