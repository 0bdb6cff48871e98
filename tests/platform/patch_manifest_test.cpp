/*
 * Feeds manifests that differ only in one file's size to the JSON reader and checks which sizes it
 * takes. Each data row pairs a JSON value with the number expected back, or with -1 for a refusal,
 * and the test body branches on that sign.
 */
#include "platform/patch_manifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The other fields stay the same for every row, and the rows with a good size show that they are
// accepted, so a refusal can only come from the size. Taking a QJsonValue lets a row pass a text
// as well as a number.
QByteArray manifestWithSize(const QJsonValue& size) {
    const QJsonObject file{{"path", "kiosk"}, {"size", size}, {"sha256", QString(64, QChar('a'))}};
    return QJsonDocument(QJsonObject{{"release", "v1.0.7"},
                                     {"patch", 3},
                                     {"issued", "2026-01-01T00:00:00Z"},
                                     {"expires", "2036-01-01T00:00:00Z"},
                                     {"executable", "kiosk"},
                                     {"files", QJsonArray{file}}})
        .toJson();
}

}  // namespace

// How the manifest's numbers are read; its signature, paths and downloads are tested through
// the updater.
class PatchManifestTest : public QObject {
    Q_OBJECT

  private slots:
    void fileSizesAreWholeNumbersInRange_data() {
        QTest::addColumn<QJsonValue>("size");
        QTest::addColumn<qint64>("read");  // -1: refused
        QTest::newRow("four bytes") << QJsonValue(4) << qint64(4);
        QTest::newRow("empty file") << QJsonValue(0) << qint64(0);
        // The largest size taken, 2^30; the next row is one byte more and is refused.
        QTest::newRow("1 GiB") << QJsonValue(1073741824) << qint64(1073741824);
        QTest::newRow("past 1 GiB") << QJsonValue(1073741825) << qint64(-1);
        QTest::newRow("2^53") << QJsonValue(9007199254740992.0) << qint64(-1);
        QTest::newRow("negative") << QJsonValue(-1) << qint64(-1);
        // Must be refused, not cut down to 1.
        QTest::newRow("a fraction") << QJsonValue(1.5) << qint64(-1);
        QTest::newRow("past 2^53") << QJsonValue(18014398509481984.0) << qint64(-1);
        // Once converted to qint64 before its range was checked.
        QTest::newRow("1e+30") << QJsonValue(1e30) << qint64(-1);
        QTest::newRow("-1e+30") << QJsonValue(-1e30) << qint64(-1);
        // A text is refused even when it spells a valid number.
        QTest::newRow("a text") << QJsonValue("4") << qint64(-1);
    }

    void fileSizesAreWholeNumbersInRange() {
        QFETCH(QJsonValue, size);
        QFETCH(qint64, read);
        const Outcome<PatchManifest> manifest = PatchManifest::fromJson(manifestWithSize(size));
        // No valid size is negative, so -1 can stand for a refusal without hiding a real result.
        if (read < 0) {
            QVERIFY(!manifest);
            QCOMPARE(manifest.error(),
                     QString("The patch manifest is refused: the file \"kiosk\" has no size "
                             "from 0 to 1073741824 bytes"));
        } else {
            // error() is asked for only after a failure, because the message may be built even
            // when the check passes.
            QVERIFY2(manifest, qPrintable(manifest ? QString() : manifest.error()));
            QCOMPARE(manifest->files.value(0).size, read);
        }
    }
};

QTEST_GUILESS_MAIN(PatchManifestTest)
#include "patch_manifest_test.moc"
