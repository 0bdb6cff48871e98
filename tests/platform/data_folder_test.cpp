#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "file_size_limit.h"
#include "platform/data_files.h"
#include "platform/owner_only_folder.h"

namespace {

constexpr QFileDevice::Permissions kMode0777 =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The mode bits, without Qt's flags for the current user.
QFileDevice::Permissions modeOf(const QString& path) {
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

void writeFile(const QString& path, const QByteArray& contents,
               QFileDevice::Permissions permissions) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class DataFolderTest : public QObject {
    Q_OBJECT

  private slots:
    // A data folder left open by hand or by an older kiosk: it and everything below it become
    // the owner's alone; the owner keeps what it had, a patch's program stays executable, and
    // a link below it changes nothing where it points.
    void anOpenDataFolderIsNarrowedThroughout() {
        QTemporaryDir dir;
        const QDir data(dir.filePath("data"));
        const QTemporaryDir outside;
        const QString target = QDir(outside.path()).filePath("shared.txt");
        writeFile(target, "not ours", kMode0777);
        writeFile(data.filePath("store.key"), "key", kMode0777);
        writeFile(data.filePath("patches/v1.0.7/1/files/kiosk"), "program", kMode0777);
        QVERIFY(QFile::link(target, data.filePath("patches/link")));
        for (const char* folder :
             {"", "patches", "patches/v1.0.7", "patches/v1.0.7/1", "patches/v1.0.7/1/files"}) {
            QVERIFY(QFile::setPermissions(data.filePath(folder), kMode0777));
        }

        QVERIFY(prepareOwnerOnlyFolder(data.path()));

        const QFileDevice::Permissions folderMode =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        for (const char* folder :
             {"", "patches", "patches/v1.0.7", "patches/v1.0.7/1", "patches/v1.0.7/1/files"}) {
            QCOMPARE(modeOf(data.filePath(folder)), folderMode);
        }
        QCOMPARE(modeOf(data.filePath("store.key")), folderMode);
        QCOMPARE(modeOf(data.filePath("patches/v1.0.7/1/files/kiosk")), folderMode);
        QCOMPARE(modeOf(target), kMode0777);
    }

    void aFileKeepsItsOwnersModeOnly_data() {
        QTest::addColumn<QFileDevice::Permissions>("before");
        QTest::addColumn<QFileDevice::Permissions>("after");
        QTest::newRow("0644 data") << (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther)
                                   << (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QTest::newRow("0755 program")
            << (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                QFileDevice::ExeOther)
            << (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QTest::newRow("0600 untouched") << (QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                        << (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void aFileKeepsItsOwnersModeOnly() {
        QFETCH(QFileDevice::Permissions, before);
        QFETCH(QFileDevice::Permissions, after);
        QTemporaryDir dir;
        const QString file = dir.filePath("data/file");
        writeFile(file, "x", before);
        QVERIFY(prepareOwnerOnlyFolder(dir.filePath("data")));
        QCOMPARE(modeOf(file), after);
    }

    // A disk that takes only part of a file: the write fails and the file before stays whole.
    // The file is small, as a manifest is, so a buffered write would reach the disk only at
    // the commit, whose failure Qt 6.4 does not report.
    void aWriteTheDiskCannotTakeFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath("manifest.json");
        writeFile(path, "the manifest before", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        StepOutcome written = Done{};
        {
            const FileSizeLimit limit(1024);
            written = writeDataFile(path, QByteArray(4096, 'm'));
        }
        QVERIFY(!written);
        QVERIFY2(written.error().startsWith("Could not write " + path),
                 qPrintable(written.error()));
        QCOMPARE(readFile(path), QByteArray("the manifest before"));
    }
};

QTEST_GUILESS_MAIN(DataFolderTest)
#include "data_folder_test.moc"
