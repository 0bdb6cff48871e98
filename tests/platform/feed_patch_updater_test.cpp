/*
 * Tests FeedPatchUpdater from end to end: a feed on a local HTTP server, a pretend installed kiosk
 * and a data folder that takes the patches. A test publishes a signed patch, serves it, adjusts
 * the scene's config and only then builds the updater, whose check and update it compares with the
 * expected status or failure text. Afterwards it looks at the data folder through
 * InstalledPatches. The failing cases share one table and one body, which ends by proving that
 * nothing was installed and the installed program is unchanged.
 */
#include "platform/feed_patch_updater.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "closed_port.h"
#include "config/release.h"
#include "platform/sha256.h"
#include "test_http_server.h"
#include "test_patch_feed.h"

namespace {

using Status = PatchUpdater::Status;

// 16 characters repeated 512 times give 8192 bytes, the size that the failure texts for the short
// and the long file quote.
const QByteArray kProgram = QByteArray("patched program ").repeated(512);
constexpr char kLogoBytes[] = "\x89PNG\r\n\x1a\n\0\xff picture";
// The length is given because the data holds a zero byte: without it the copy would end after the
// first 8 bytes. The 1 taken off is the terminator the compiler adds to the literal.
const QByteArray kLogo(kLogoBytes, sizeof(kLogoBytes) - 1);
const QByteArray kInstalledProgram = "the program as installed";

// The failure text of a request, or an empty text when it succeeded.
template <typename T>
QString failureOf(QCoro::Task<Outcome<T>> request) {
    const Outcome<T> outcome = QCoro::waitFor(std::move(request));
    return outcome ? QString() : outcome.error();
}

// The value of a request that must succeed; a failure fails the test.
template <typename T>
T valueOf(QCoro::Task<Outcome<T>> request) {
    const Outcome<T> outcome = QCoro::waitFor(std::move(request));
    if (!outcome) {
        // qFail only records the failure and does not leave the test, so a default value has to be
        // returned. It may even equal what the caller expects, but the test has failed by then.
        QTest::qFail(qPrintable("the request failed: " + outcome.error()), __FILE__, __LINE__);
        return T{};
    }
    return *outcome;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A kiosk installed in its own folder with an empty data folder, and a feed at a test server.
struct Scene {
    // Describes a kiosk that runs the release as installed, with no patch. Tests change config
    // after this and before they build the updater from it. The slash at the end of "feed/"
    // matters: without it, names resolved against the URL would replace "feed" instead of going
    // below it.
    Scene() {
        writeFile(installedProgram(), kInstalledProgram);
        config = {.feedUrl = server.baseUrl().resolved(QUrl("feed/")),
                  .publicKey = feed.keys.publicKey,
                  .release = kioskRelease(),
                  .dataDir = data.path(),
                  .timeoutSeconds = 5,
                  .runningExecutable = installedProgram()};
    }

    QString installedProgram() const { return QDir(install.path()).filePath("kiosk"); }
    // Makes a new object over the data folder at each call, so a check after an update does not
    // use one created before it.
    InstalledPatches patches() const {
        return InstalledPatches(data.path(), kioskRelease(), feed.keys.publicKey);
    }
    // Makes the updater run from an installed copy of patch.
    void runFrom(int patch) {
        const QString folder = patches().folderOf(patch);
        TestPatchFeed::install(
            feed.publish(patch, {{"kiosk", "patch " + QByteArray::number(patch)}}, kioskRelease()),
            folder);
        // The updater tells the running patch by where its executable lies: with a program inside
        // the folder of patch 3, readCurrentPatch answers 3.
        config.runningExecutable = QDir(folder).filePath("files/kiosk");
    }

    TestHttpServer server;
    TestPatchFeed feed;
    QTemporaryDir install;
    QTemporaryDir data;
    FeedPatchUpdater::Config config;
};

// The faults enter at different points: some change what is published or signed, some the config
// (the clock, the feed's address), and others single replies of the server.
enum class Fault {
    WrongSignature,
    ChangedFile,
    ShortFile,
    LongFile,
    OtherRelease,
    LowerPatch,
    Unreachable,
    StopsMidFile,
    PathLeavesFolder,
    Expired,
    RolledBack,
    HugeSize,
    UnboundedSize,
};

// A manifest of patch 4 with one file, which the publisher's tool would never write, signed
// with the feed's key.
void serveSignedManifest(Scene& scene, const QString& executable, const QJsonObject& file) {
    // The dates span 2020 to 2999, so the manifest is in force, and its release and signature are
    // right too. That leaves the path or size passed in as the reason for a refusal.
    const QByteArray json = QJsonDocument(QJsonObject{{"release", kioskRelease()},
                                                      {"patch", 4},
                                                      {"issued", "2020-01-01T00:00:00Z"},
                                                      {"expires", "2999-01-01T00:00:00Z"},
                                                      {"executable", executable},
                                                      {"files", QJsonArray{file}}})
                                .toJson();
    scene.server.reply("/feed/manifest.json", 200, json, "application/octet-stream");
    // The signature covers the exact bytes served above. Building the JSON a second time for
    // signing could break the match if its layout differed.
    scene.server.reply("/feed/manifest.sig", 200, signManifest(json, scene.feed.keys.secretKey),
                       "application/octet-stream");
}

}  // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Status)

class FeedPatchUpdaterTest : public QObject {
    Q_OBJECT

  private slots:
    void goodPatchInstallsAsTheNextPatch() {
        Scene scene;
        const QString published = scene.feed.publish(
            1, {{"kiosk", kProgram}, {"assets/logo.png", kLogo}}, kioskRelease());
        TestPatchFeed::serve(scene.server, published);
        FeedPatchUpdater updater(scene.config);

        QVERIFY(updater.isAvailable());
        // The program runs from the install folder, not from a patch folder, so there is no
        // current patch.
        QCOMPARE(valueOf(updater.readCurrentPatch()), std::nullopt);
        QCOMPARE(valueOf(updater.checkForUpdate()), Status::outdated);
        QCOMPARE(failureOf(updater.update()), QString());

        const QDir installed(scene.patches().folderOf(1));
        QCOMPARE(readFile(installed.filePath("files/kiosk")), kProgram);
        QCOMPARE(readFile(installed.filePath("files/assets/logo.png")), kLogo);
        QVERIFY(QFileInfo(installed.filePath("files/kiosk")).isExecutable());
        QCOMPARE(scene.patches().verified(1)->patch, 1);
        // The download is gathered in a staging folder, which must be gone once the patch is in
        // place.
        QVERIFY(!QFileInfo::exists(scene.patches().stagingDir()));
        QCOMPARE(valueOf(updater.readNextPatch()), 1);
        // The same offer that was outdated before the update now asks for a restart: patch 1 is
        // installed, but the process still runs the old program.
        QCOMPARE(valueOf(updater.checkForUpdate()), Status::restartRequired);
        QCOMPARE(readFile(scene.installedProgram()), kInstalledProgram);
    }

    void statusFollowsRunningAndInstalledPatches_data() {
        QTest::addColumn<int>("running");    // 0: the release as installed
        QTest::addColumn<int>("installed");  // 0: none besides the running one
        QTest::addColumn<int>("offered");
        QTest::addColumn<Status>("status");
        QTest::newRow("running the offered patch") << 2 << 0 << 2 << Status::upToDate;
        QTest::newRow("a newer one offered") << 2 << 0 << 3 << Status::outdated;
        QTest::newRow("the offered one installed") << 0 << 3 << 3 << Status::restartRequired;
        // Patch 4 is already installed while the feed offers 3 and the kiosk runs 1. The answer is
        // a restart into 4, not a download of the lower patch.
        QTest::newRow("a newer one installed than offered")
            << 1 << 4 << 3 << Status::restartRequired;
    }

    void statusFollowsRunningAndInstalledPatches() {
        QFETCH(int, running);
        QFETCH(int, installed);
        QFETCH(int, offered);
        QFETCH(Status, status);

        Scene scene;
        // The order of set-up is free here, but the running patch also lies in the data folder, so
        // a row with both numbers set has two patches installed.
        if (running > 0) {
            scene.runFrom(running);
        }
        if (installed > 0) {
            TestPatchFeed::install(scene.feed.publish(installed, {{"kiosk", "x"}}, kioskRelease()),
                                   scene.patches().folderOf(installed));
        }
        TestPatchFeed::serve(scene.server,
                             scene.feed.publish(offered, {{"kiosk", kProgram}}, kioskRelease()));
        FeedPatchUpdater updater(scene.config);
        QCOMPARE(valueOf(updater.readCurrentPatch()), patchOrNone(running));
        QCOMPARE(valueOf(updater.checkForUpdate()), status);
    }

    void offerThatFailedToStartHereIsNotTakenAgain() {
        Scene scene;
        const QString published = scene.feed.publish(2, {{"kiosk", kProgram}}, kioskRelease());
        TestPatchFeed::install(published, scene.patches().folderOf(2));
        // The patch is whole and correctly signed; only this mark keeps it from being the next
        // patch. Since the feed has nothing else, the check reports up to date instead of offering
        // it again.
        scene.patches().markBad(2, "it did not reach its first frame");
        TestPatchFeed::serve(scene.server, published);
        FeedPatchUpdater updater(scene.config);
        QCOMPARE(valueOf(updater.readNextPatch()), std::nullopt);
        QCOMPARE(valueOf(updater.checkForUpdate()), Status::upToDate);
    }

    // The bookkeeping of a failed patch lies outside its folder: a download that replaces the
    // folder (or anyone removing it) does not make the patch new again.
    void aFailedPatchStaysFailedWhenItsFolderGoes() {
        Scene scene;
        const QString published = scene.feed.publish(2, {{"kiosk", kProgram}}, kioskRelease());
        TestPatchFeed::install(published, scene.patches().folderOf(2));
        scene.patches().markBad(2, "it could not be started");
        QVERIFY(QDir(scene.patches().folderOf(2)).removeRecursively());
        TestPatchFeed::serve(scene.server, published);
        FeedPatchUpdater updater(scene.config);
        QCOMPARE(valueOf(updater.checkForUpdate()), Status::upToDate);
        // The check merely stays silent about the patch, while a direct update has to refuse it
        // and say why.
        QVERIFY(failureOf(updater.update()).contains("failed to start here before"));
        QCOMPARE(scene.patches().numbersNewestFirst(), QList<int>{});
    }

    // An installed patch that a start would pass over (one changed byte, an unlisted file) is
    // no next patch and asks for no restart: it is downloaded again.
    void anInstalledPatchThatWouldNotStartIsFetchedAgain_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("one changed byte") << "files/kiosk";
        QTest::newRow("an unlisted qt.conf") << "files/qt.conf";
    }

    void anInstalledPatchThatWouldNotStartIsFetchedAgain() {
        QFETCH(QString, change);
        Scene scene;
        const QString published = scene.feed.publish(3, {{"kiosk", kProgram}}, kioskRelease());
        TestPatchFeed::install(published, scene.patches().folderOf(3));
        const QString changed = QDir(scene.patches().folderOf(3)).filePath(change);
        // "files/kiosk" exists: its first byte turns from 'p' to 'q', so its size stays right and
        // only the hash differs. "files/qt.conf" does not exist and is created, and there its mere
        // presence is the change.
        QByteArray contents = QFileInfo::exists(changed) ? readFile(changed) : "[Paths]\n";
        contents[0] = char(contents[0] ^ 1);
        writeFile(changed, contents);
        TestPatchFeed::serve(scene.server, published);
        FeedPatchUpdater updater(scene.config);

        QCOMPARE(valueOf(updater.readNextPatch()), std::nullopt);
        QCOMPARE(valueOf(updater.checkForUpdate()), Status::outdated);
        QCOMPARE(failureOf(updater.update()), QString());
        QCOMPARE(valueOf(updater.readNextPatch()), 3);
        QCOMPARE(readFile(QDir(scene.patches().folderOf(3)).filePath("files/kiosk")), kProgram);
        // In the second row this proves that the download replaced the patch folder as a whole;
        // writing over the listed files alone would have left the extra one behind.
        QVERIFY(!QFileInfo::exists(QDir(scene.patches().folderOf(3)).filePath("files/qt.conf")));
    }

    void aDiskWithoutRoomIsRefusedBeforeTheDownload() {
        Scene scene;
        // 2^60 bytes, about 1.15 million terabytes, is more than the test's disk can have free, so
        // the refusal does not depend on the machine.
        scene.config.spareBytes = qint64(1) << 60;
        TestPatchFeed::serve(scene.server,
                             scene.feed.publish(1, {{"kiosk", kProgram}}, kioskRelease()));
        FeedPatchUpdater updater(scene.config);
        const QString update = failureOf(updater.update());
        QVERIFY2(update.contains("needs") && update.contains("bytes free"), qPrintable(update));
        // No request for the program file reached the server, so the refusal came before the
        // download and not halfway through it.
        QCOMPARE(scene.server.count("/feed/files/kiosk"), 0);
    }

    // Only the running patch and the one below it stay when a newer one is fetched.
    void patchesBelowTheFallbackAreRemoved() {
        Scene scene;
        for (int patch : {1, 2}) {
            TestPatchFeed::install(scene.feed.publish(patch, {{"kiosk", "x"}}, kioskRelease()),
                                   scene.patches().folderOf(patch));
        }
        // The kiosk now runs 3 with 1 and 2 below it. Fetching 4 must keep 3 and its fallback 2,
        // and remove 1.
        scene.runFrom(3);
        TestPatchFeed::serve(scene.server,
                             scene.feed.publish(4, {{"kiosk", kProgram}}, kioskRelease()));
        FeedPatchUpdater updater(scene.config);
        QCOMPARE(failureOf(updater.update()), QString());
        QCOMPARE(scene.patches().numbersNewestFirst(), (QList<int>{4, 3, 2}));
        QCOMPARE(scene.patches().highestAccepted(), 4);
    }

    // An empty second column marks faults that a check cannot see: it reads the manifest but not
    // the patch's files, so a wrong file comes out only in the update.
    void badFeedsFailWithNothingInstalled_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("checkFailure");   // "": the check passes
        QTest::addColumn<QString>("updateFailure");  // always fails

        const QString refusedSignature = "signature does not match the publisher's key";
        QTest::newRow("wrong signature")
            << Fault::WrongSignature << refusedSignature << refusedSignature;
        QTest::newRow("changed file") << Fault::ChangedFile << ""
                                      << "hash differs";
        QTest::newRow("short file") << Fault::ShortFile << ""
                                    << "(40 of 8192 bytes";
        QTest::newRow("long file") << Fault::LongFile << ""
                                   << "more than the 8192 bytes";
        QTest::newRow("another release")
            << Fault::OtherRelease << "it is for release v1.0.6, this kiosk is v1.0.7"
            << "it is for release v1.0.6";
        QTest::newRow("lower patch than the running one")
            << Fault::LowerPatch << "patch 2 is refused: it is older than the running patch 3"
            << "no downgrade";
        // The check passes here because it answers with the status "unavailable" instead of a
        // failure; the update has no such answer and fails.
        QTest::newRow("unreachable feed") << Fault::Unreachable << ""
                                          << "cannot be reached";
        QTest::newRow("feed stops mid-file") << Fault::StopsMidFile << ""
                                             << "The download of kiosk failed";
        QTest::newRow("path leaving the patch folder")
            << Fault::PathLeavesFolder << "leaves the patch folder"
            << "leaves the patch folder";
        QTest::newRow("expired manifest (a frozen feed)") << Fault::Expired << "it expired at"
                                                          << "it expired at";
        QTest::newRow("older than a patch accepted before")
            << Fault::RolledBack << "patch 5 was accepted here before (no rollback)"
            << "no rollback";
        // The limit 1073741824 is 2^30. 2^40 is 1024 times that but still fits a 64-bit integer;
        // 1e300 does not, so it has to be refused while it is still a floating-point number.
        const QString refusedSize = "has no size from 0 to 1073741824 bytes";
        QTest::newRow("2^40 bytes declared") << Fault::HugeSize << refusedSize << refusedSize;
        QTest::newRow("1e300 bytes declared") << Fault::UnboundedSize << refusedSize << refusedSize;
    }

    void badFeedsFailWithNothingInstalled() {
        QFETCH(Fault, fault);
        QFETCH(QString, checkFailure);
        QFETCH(QString, updateFailure);

        Scene scene;
        // The downgrade case needs a patch to fall below: the kiosk runs 3 and is offered 2. The
        // other faults start from the release as installed and are offered 4.
        const int runningPatch = fault == Fault::LowerPatch ? 3 : 0;
        if (runningPatch > 0) {
            scene.runFrom(runningPatch);
        }
        const QString release = fault == Fault::OtherRelease ? "v1.0.6" : kioskRelease();
        // Signs with the secret key of a different pair while the config keeps the feed's own
        // public key, so the signature cannot match.
        const QByteArray secret =
            fault == Fault::WrongSignature ? makePatchKeyPair().secretKey : QByteArray();
        const QString published = scene.feed.publish(fault == Fault::LowerPatch ? 2 : 4,
                                                     {{"kiosk", kProgram}}, release, secret);
        if (fault == Fault::RolledBack) {
            // Patch 5 was installed once; its folder has gone since.
            TestPatchFeed::install(scene.feed.publish(5, {{"kiosk", "5"}}, kioskRelease()),
                                   scene.patches().stagingDir());
            // Going through installStaged is what records 5 as accepted; a patch copied straight
            // into its folder, as runFrom does, leaves no such record. The record has to outlive
            // the folder removed next, so that the offered patch 4 is refused.
            QVERIFY(scene.patches().installStaged(5));
            QVERIFY(QDir(scene.patches().folderOf(5)).removeRecursively());
        }
        if (fault == Fault::Expired) {
            // Moves the updater's clock 31 days on instead of changing the manifest, which stays
            // correctly signed but is past its expiry by then.
            scene.config.now = [] {
                return QDateTime::currentDateTimeUtc().addDays(31);
            };
        }
        // Serves the whole good patch first; the replies set below then take the place of single
        // ones. In the other order the good replies would cover up the faults.
        TestPatchFeed::serve(scene.server, published);
        QByteArray served = kProgram;
        switch (fault) {
            case Fault::ChangedFile:
                // Position 100 holds an 'h' (100 is 6 times 16 plus 4), so the content really
                // changes while the size stays 8192. Only the hash can tell.
                served[100] = 'X';
                break;
            case Fault::ShortFile:
                served.truncate(40);
                break;
            case Fault::LongFile:
                served += "tail";
                break;
            case Fault::Unreachable:
                // Nothing listens on that port, so the connection is refused at once and the test
                // need not wait for a time-out.
                scene.config.feedUrl =
                    QUrl(QString("http://127.0.0.1:%1/feed/").arg(portWithNothingListening()));
                break;
            case Fault::StopsMidFile:
                // The reply breaks off after 3000 of the 8192 bytes, unlike the short file, which
                // is a complete reply with too little in it.
                scene.server.replyCut("/feed/files/kiosk", kProgram, 3000);
                break;
            case Fault::PathLeavesFolder:
                // The path would lead out of the folder that takes the patch's files. The check
                // already fails on it, so the manifest is refused before a file is asked for.
                serveSignedManifest(
                    scene, "../escape",
                    QJsonObject{
                        {"path", "../escape"},
                        {"size", 4},
                        {"sha256", QString(Sha256::ofFile(scene.installedProgram()).toHex())}});
                scene.server.reply("/feed/files/../escape", 200, "evil",
                                   "application/octet-stream");
                break;
            case Fault::HugeSize:
            case Fault::UnboundedSize:
                serveSignedManifest(
                    scene, "kiosk",
                    QJsonObject{
                        {"path", "kiosk"},
                        {"size", fault == Fault::HugeSize ? double(qint64(1) << 40) : 1e300},
                        {"sha256", QString(64, '0')}});
                break;
            default:
                break;
        }
        // The cut reply set above is for this same path, and a complete one set here would replace
        // it.
        if (fault != Fault::StopsMidFile) {
            scene.server.reply("/feed/files/kiosk", 200, served, "application/octet-stream");
        }
        FeedPatchUpdater updater(scene.config);

        const QString check = failureOf(updater.checkForUpdate());
        if (checkFailure.isEmpty()) {
            QCOMPARE(check, QString());
        } else {
            QVERIFY2(check.contains(checkFailure), qPrintable(check));
        }
        // The update is called even after a failed check. It must do its own checking and not rely
        // on the caller having stopped.
        const QString update = failureOf(updater.update());
        QVERIFY2(update.contains(updateFailure), qPrintable(update));

        const InstalledPatches patches = scene.patches();
        // A refused offer leaves the list as it was: empty, or just the running patch in the
        // downgrade case.
        QCOMPARE(patches.numbersNewestFirst(),
                 runningPatch > 0 ? QList<int>{runningPatch} : QList<int>{});
        // A refused patch must not raise this record, or a later good patch with a lower number
        // would be turned away. It is 0 in the downgrade case too, since the test copied patch 3
        // in directly.
        QVERIFY(patches.highestAccepted() == (fault == Fault::RolledBack ? 5 : 0));
        QVERIFY(!QFileInfo::exists(patches.stagingDir()));
        QVERIFY(!QFileInfo::exists(QDir(patches.root()).filePath("escape")));
        QCOMPARE(readFile(scene.installedProgram()), kInstalledProgram);
        // The failed update must not have harmed the running patch either: it still passes
        // verification.
        if (runningPatch > 0) {
            QCOMPARE(patches.verified(runningPatch)->patch, runningPatch);
        }
    }

    // A drip never trips the time-out without a byte; the deadline of the whole download
    // stops it: the request time-out for the manifest, a second more per 64 KiB for a file.
    void aDrippingFeedIsCutOffByItsDeadline_data() {
        QTest::addColumn<QString>("dripped");
        QTest::addColumn<QString>("updateFailure");
        QTest::newRow("manifest") << "/feed/manifest.json"
                                  << "manifest.json: The server did not answer in time (limit 1 s)";
        QTest::newRow("program file")
            << "/feed/files/kiosk"
            << "The download of kiosk failed: The server did not answer in time (limit 2 s)";
    }

    void aDrippingFeedIsCutOffByItsDeadline() {
        QFETCH(QString, dripped);
        QFETCH(QString, updateFailure);

        Scene scene;
        // One second is the limit for the manifest. The program has 8192 bytes, less than one 64
        // KiB step, and gets one second more, hence the 2 s in its message.
        scene.config.timeoutSeconds = 1;
        const QString published = scene.feed.publish(1, {{"kiosk", kProgram}}, kioskRelease());
        TestPatchFeed::serve(scene.server, published);
        // Dropping "/feed/" turns the served path into the path below the published folder, for
        // example "files/kiosk", so the dripped bytes are the genuine ones and only their pace is
        // wrong.
        QFile served(QDir(published).filePath(dripped.mid(QString("/feed/").size())));
        QVERIFY(served.open(QIODevice::ReadOnly));
        // Set after serve, whose normal reply for this path it replaces; the rest of the feed
        // answers at full speed.
        scene.server.replyDripBody(dripped, 200, served.readAll(), 100);
        FeedPatchUpdater updater(scene.config);

        const QString update = failureOf(updater.update());
        QVERIFY2(update.contains(updateFailure), qPrintable(update));
        QCOMPARE(scene.patches().numbersNewestFirst(), QList<int>{});
        QVERIFY(!QFileInfo::exists(scene.patches().stagingDir()));
    }

    void unreachableFeedIsUnavailable() {
        Scene scene;
        scene.config.feedUrl =
            QUrl(QString("http://127.0.0.1:%1/feed/").arg(portWithNothingListening()));
        FeedPatchUpdater updater(scene.config);
        // valueOf fails the test on an error, so this also demands that an unreachable feed is
        // reported as a status and not as a failed request.
        QCOMPARE(valueOf(updater.checkForUpdate()), Status::unavailable);
    }

    void noFeedConfiguredIsNotAvailable() {
        Scene scene;
        scene.config.feedUrl = QUrl();
        QVERIFY(!FeedPatchUpdater(scene.config).isAvailable());
    }

  private:
    // Turns the table's 0, the release as installed, into the empty answer that readCurrentPatch
    // gives when no patch is running.
    static std::optional<int> patchOrNone(int patch) {
        return patch > 0 ? std::optional<int>(patch) : std::nullopt;
    }
};

QTEST_GUILESS_MAIN(FeedPatchUpdaterTest)
#include "feed_patch_updater_test.moc"
