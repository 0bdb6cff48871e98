#include "app/diagnose.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "backend/services.h"
#include "closed_port.h"
#include "config/release.h"
#include "fake_camera.h"
#include "fake_clock.h"
#include "fake_device_info.h"
#include "fake_location_source.h"
#include "memory_store.h"
#include "platform/feed_patch_updater.h"
#include "platform/installed_patches.h"
#include "services/azure_blob_service.h"
#include "test_http_server.h"
#include "test_patch_feed.h"

namespace {

// Well-formed base64, so that signing works and a failing row fails for the reason it names.
const QString kKey = QString::fromLatin1(QByteArray(64, 's').toBase64());
const QString kToken = QStringLiteral("diagnose-token-4f1c9a");
const QDateTime kNow(QDate(2025, 3, 4), QTime(17, 4, 5), QTimeZone::utc());
// The test photo's address follows from kNow: the diagnose uploads as "diagnostic", clocking in,
// and 17:04:05 UTC on that day is 1741107845000 milliseconds since 1970. If the clock changes,
// this path and the file names in the expected lines have to change with it.
const QString kBlobPath =
    QStringLiteral("/devacct/shiftloom-selfies/diagnostic_clock-in_1741107845000.jpg");
const QString kAgenciesPath =
    QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");

// The eight lines of a kiosk on which all is well. Tests put their expected output together from
// these and replace what their case changes.
const QString kStoreOk = QStringLiteral("ok: store: opened");
const QString kBackendOk = QStringLiteral("ok: backend: the token is accepted; 3 agencies listed");
const QString kUploadOk =
    QStringLiteral("ok: selfie upload: a test photo was stored (HTTP 201) and deleted (HTTP 202)");
const QString kStorageSettingsOk =
    QStringLiteral("ok: storage settings: the store holds the settings file's values");
const QString kCamerasOk = QStringLiteral("ok: cameras: 1 found: Fake Camera");
const QString kSiteOk = QStringLiteral("ok: site: VIVIDERE (the nearest yard to the position fix)");
const QString kDeviceOk = QStringLiteral("ok: device: YARD-KIOSK-01");
const QString kNoFeed = QStringLiteral("ok: update feed: no feed is configured");

// What one check of the new ones meets instead of a well-set-up kiosk.
enum class Fault {
    StoreMovedAside,
    TokenRefused,
    BackendFails,
    AgenciesNotAList,
    LocationOff,
    PermissionRefused,
    NoFix,
    SourceFails,
    OtherYard,
    LinuxMachine,
    DeviceFails,
};

// The text handed to the diagnose as the store's problem. It is expected unchanged behind "failed:
// store: ".
const QString kMovedAside = QStringLiteral(
    "The store could not be opened (it fails authentication); moved aside: "
    "store.sealed.broken-20250304-170405. The store starts empty.");

QJsonArray threeAgencies() {
    // One company code is a number instead of a text. That entry has to count as well, or
    // kBackendOk would not say three agencies.
    return {QJsonObject{{"companyCode", "ALPHA"}, {"companyName", "Alpha Staffing"}},
            QJsonObject{{"companyCode", 4821}, {"companyName", "Northshore Labour"}},
            QJsonObject{{"companyCode", "PCW"}, {"companyName", "Pacific Crew Works"}}};
}

// A kiosk's parts for the diagnose: the storage and the backend at one test server, fakes for
// the machine. Every check passes until a test changes something.
struct DiagnoseScene {
    DiagnoseScene() {
        // The general answer of the path serves the upload, and DELETE gets its own. Both go to
        // the same address, so one answer for both would make either the upload or the deletion
        // fail.
        server.reply(kBlobPath, 201, {});
        server.replyToMethod("DELETE", kBlobPath, 202, {});
        server.replyJson(kAgenciesPath, 200, threeAgencies());
        settings.backendBaseUrl = server.baseUrl();
        settings.backendAccessToken = kToken;
        settings.requestTimeoutSeconds = 5;
        settings.blobStorageAccountName = QStringLiteral("devacct");
        settings.blobStorageAccountKey = kKey;
        // Gives a path-style endpoint, with the account as the first path segment, as kBlobPath
        // expects.
        settings.blobStorageEndpoint = server.baseUrl().resolved(QUrl("devacct"));
    }

    // Backend, blob service and updater are built here and not in the constructor, so that a test
    // can change settings, store or updaterConfig up to this call. They are locals that live until
    // waitFor() returns, which spans the whole diagnose.
    int run() {
        KioskBackend backend(settings, clock);
        AzureBlobService blobService(settings, store, clock);
        FeedPatchUpdater updater(updaterConfig);
        return QCoro::waitFor(runDiagnose({.storeProblem = storeProblem,
                                           .backend = backend,
                                           .blobService = blobService,
                                           .camera = camera,
                                           .location = location,
                                           .device = device,
                                           .updater = updater,
                                           .writeLine = [this](const QString& line) {
                                               written.append(line);
                                           }}));
    }

    // Looks only at the lines written so far, so it has to be called after run(). It knows just
    // the scene's own key and token; a test that stores another key has to look for that one
    // itself.
    bool leaksASecret() const {
        const QString output = written.join('\n');
        return output.contains(kKey) || output.contains(kToken);
    }

    TestHttpServer server;
    DeploymentSettings settings;
    MemoryStore store;
    FakeClock clock{kNow};
    FakeCamera camera;
    FakeLocationSource location;
    FakeDeviceInfo device;
    std::optional<QString> storeProblem;
    // Only the release is set. With no feed address the last line is kNoFeed, which counts as
    // passed.
    FeedPatchUpdater::Config updaterConfig{.release = kioskRelease()};
    QStringList written;
};

}  // namespace

// Stands outside the unnamed namespace because the macro specializes a template of Qt, which is
// possible only at global scope.
Q_DECLARE_METATYPE(Fault)

class DiagnoseTest : public QObject {
    Q_OBJECT

  private slots:
    void printsOneLinePerCheckAndPassesOnlyWhenAllDo_data() {
        QTest::addColumn<int>("storageStatus");  // 0: no storage configured
        QTest::addColumn<int>("cameraCount");    // -1: listing fails
        // Holds only the three lines that these rows vary; the test adds the five around them.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("all well") << 201 << 1
                                  << QStringList{kUploadOk, kStorageSettingsOk, kCamerasOk} << 0;
        // The code in brackets is taken out of the XML error body. The checks after a failed
        // upload still run and pass.
        QTest::newRow("a refused upload")
            << 403 << 1
            << QStringList{"failed: selfie upload: the storage answered HTTP 403 "
                           "(AuthenticationFailed)",
                           kStorageSettingsOk, kCamerasOk}
            << 1;
        // Missing storage settings fail the upload line only. The comparison of file and store
        // finds no difference and stays ok.
        QTest::newRow("no storage settings, no camera")
            << 0 << 0
            << QStringList{"failed: selfie upload: Azure Blob configuration is unavailable.",
                           kStorageSettingsOk, "failed: cameras: no camera found on this device"}
            << 1;
        // The camera's own error text becomes the line, so a listing that fails can be told from a
        // device without cameras.
        QTest::newRow("camera listing fails")
            << 201 << -1
            << QStringList{kUploadOk, kStorageSettingsOk,
                           "failed: cameras: the camera service is gone"}
            << 1;
    }

    void printsOneLinePerCheckAndPassesOnlyWhenAllDo() {
        QFETCH(int, storageStatus);
        QFETCH(int, cameraCount);
        QFETCH(QStringList, lines);
        QFETCH(int, exitCode);

        DiagnoseScene scene;
        // Replaces the general answer only. DELETE keeps the 202 from the scene, which the rows
        // with status 201 need for kUploadOk.
        scene.server.reply(
            kBlobPath, storageStatus,
            "<?xml version=\"1.0\"?><Error><Code>AuthenticationFailed</Code></Error>",
            "application/xml");
        if (storageStatus == 0) {
            // Both the name and the key are cleared, so no request should go out, and the answer
            // set above for status 0 is never used.
            scene.settings.blobStorageAccountName.clear();
            scene.settings.blobStorageAccountKey.clear();
        }
        if (cameraCount == 0) {
            scene.camera.cameras.clear();
        } else if (cameraCount < 0) {
            scene.camera.failWith(FakeCamera::Step::Listing, "the camera service is gone");
        }

        const int code = scene.run();
        const QStringList expected =
            QStringList{kStoreOk, kBackendOk} + lines + QStringList{kSiteOk, kDeviceOk, kNoFeed};
        QCOMPARE(scene.written, expected);
        QCOMPARE(code, exitCode);
        // A stored photo means two requests, the upload and its deletion. A refused one means a
        // single request, as there is nothing to delete: for 403 the comparison gives true, which
        // counts as 1. Without storage settings there is none.
        QCOMPARE(scene.server.count(kBlobPath), storageStatus == 201 ? 2 : storageStatus != 0);
        QVERIFY(!scene.leaksASecret());
    }

    void theTestPhotoIsDeletedAgain_data() {
        QTest::addColumn<int>("deleteStatus");  // 0: the connection is closed
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("deleted") << 202 << kUploadOk << 0;
        // The upload worked, but the line still fails, because the photo would stay among the real
        // selfies. It therefore names the blob to delete by hand.
        QTest::newRow("delete refused")
            << 403
            << "failed: selfie upload: a test photo was stored (HTTP 201), but deleting it "
               "failed: the storage answered HTTP 403 (AuthorizationPermissionMismatch); delete "
               "diagnostic_clock-in_1741107845000.jpg from the container by hand"
            << 1;
        // Only 202 counts as deleted, so even a 200 leads to the request to delete by hand. This
        // answer has no error code, and the brackets are left out.
        QTest::newRow("not the answer of a delete")
            << 200
            << "failed: selfie upload: a test photo was stored (HTTP 201), but deleting it "
               "failed: the storage answered HTTP 200; delete "
               "diagnostic_clock-in_1741107845000.jpg from the container by hand"
            << 1;
    }

    // The photo lands in the container of the real punches.
    void theTestPhotoIsDeletedAgain() {
        QFETCH(int, deleteStatus);
        QFETCH(QString, line);
        QFETCH(int, exitCode);
        DiagnoseScene scene;
        // Takes the place of the DELETE answer set by the scene; the upload is still answered with
        // 201.
        scene.server.replyToMethod("DELETE", kBlobPath, deleteStatus,
                                   deleteStatus == 403
                                       ? "<?xml version=\"1.0\"?><Error><Code>"
                                         "AuthorizationPermissionMismatch</Code></Error>"
                                       : QByteArray());

        QCOMPARE(scene.run(), exitCode);
        QCOMPARE(scene.written.at(2), line);
        // The deletion follows the upload, so the last request recorded for this path has to be
        // the DELETE.
        const RecordedRequest deletion = scene.server.last(kBlobPath);
        QCOMPARE(deletion.method, "DELETE");
        // The same Shared Key as the upload, over the delete's own lines; the path-style address
        // names the account again.
        const QByteArray date = deletion.header("x-ms-date");
        // Unlike an upload, a DELETE has no content type and no blob type line, and its length
        // field is empty and not "0". What is left are the date, the version and the resource.
        const QByteArray stringToSign = "DELETE\n\n\n\n\n\n\n\n\n\n\n\nx-ms-date:" + date +
                                        "\nx-ms-version:2021-06-08\n/devacct" + kBlobPath.toUtf8();
        const QByteArray signature = QMessageAuthenticationCode::hash(
            stringToSign, QByteArray::fromBase64(kKey.toLatin1()), QCryptographicHash::Sha256);
        QCOMPARE(deletion.header("Authorization"), "SharedKey devacct:" + signature.toBase64());
        QVERIFY(!scene.leaksASecret());
    }

    void saysWhichStorageSettingsTheStoreDoesNotHold_data() {
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<QString>("storedContainer");
        QTest::addColumn<QString>("fileKey");  // empty: left out of the settings file
        QTest::addColumn<QString>("line");
        const QString oldKey = QString::fromLatin1(QByteArray(64, 'o').toBase64());
        QTest::newRow("the file's values")
            << kKey << "shiftloom-selfies" << kKey << kStorageSettingsOk;
        QTest::newRow("a rotated key")
            << oldKey << "shiftloom-selfies" << kKey
            << "failed: storage settings: the settings file and the store differ in "
               "blobStorageAccountKey; the kiosk uses the store's values until --reseed-storage "
               "writes the file's into it";
        // Each setting that differs is named, but no value is shown, since one of them is the key.
        QTest::newRow("a rotated key and another container")
            << oldKey << "yard-1-selfies" << kKey
            << "failed: storage settings: the settings file and the store differ in "
               "blobStorageAccountKey, blobStorageContainerName; the kiosk uses the store's "
               "values until --reseed-storage writes the file's into it";
        // A key left out of the settings file is not a difference, so an operator may remove it
        // there once the store holds it.
        QTest::newRow("the key kept only in the store")
            << kKey << "shiftloom-selfies" << QString() << kStorageSettingsOk;
    }

    void saysWhichStorageSettingsTheStoreDoesNotHold() {
        QFETCH(QString, storedKey);
        QFETCH(QString, storedContainer);
        QFETCH(QString, fileKey);
        QFETCH(QString, line);
        DiagnoseScene scene;
        // The store is filled before the run. With an account name in it, it is not seeded from
        // the settings, so differences between the two last until the diagnose compares them.
        QVERIFY(QCoro::waitFor(scene.store.write("azure_blob_account_name", "devacct")));
        QVERIFY(QCoro::waitFor(scene.store.write("azure_blob_account_key", storedKey)));
        QVERIFY(QCoro::waitFor(scene.store.write("azure_blob_container_name", storedContainer)));
        QVERIFY(QCoro::waitFor(scene.store.write("azure_blob_api_version", "2021-06-08")));
        scene.settings.blobStorageAccountKey = fileKey;
        // One row stores another container, so its photo goes to a path other than kBlobPath.
        // Answering everything under the account covers both containers.
        scene.server.replyUnder("/devacct/", 201);

        scene.run();
        QCOMPARE(scene.written.at(3), line);
        // The stored key can be the old one, which leaksASecret() does not know, so it is looked
        // for separately.
        QVERIFY(!scene.written.join('\n').contains(storedKey));
        QVERIFY(!scene.leaksASecret());
    }

    void storeBackendSiteAndDeviceSayWhatTheyFound_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("line");  // which line the fault changes
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("store moved aside")
            << Fault::StoreMovedAside << 0 << "failed: store: " + kMovedAside << 1;
        // A 401 is reported as a refused token, which points to the setting to correct. The 500 in
        // the next row is passed on as a plain backend error.
        QTest::newRow("token refused")
            << Fault::TokenRefused << 1
            << "failed: backend: the token is refused: The server refused the request (HTTP 401)."
            << 1;
        QTest::newRow("backend fails")
            << Fault::BackendFails << 1
            << "failed: backend: The server refused the request (HTTP 500)." << 1;
        // The status alone is not enough: an answer of 200 fails as well if it carries an object
        // instead of a list.
        QTest::newRow("agencies not a list")
            << Fault::AgenciesNotAList << 1
            << "failed: backend: the agency list came back without a list (HTTP 200)" << 1;
        QTest::newRow("location services off")
            << Fault::LocationOff << 5 << "failed: site: Unknown (location services are off)" << 1;
        QTest::newRow("permission refused")
            << Fault::PermissionRefused << 5
            << "failed: site: Unknown (location permission is refused)" << 1;
        QTest::newRow("no fix in time")
            << Fault::NoFix << 5
            << "failed: site: Unknown (no position fix came within the time limit)" << 1;
        QTest::newRow("position source fails")
            << Fault::SourceFails << 5 << "failed: site: The fake position source failed" << 1;
        // Any known yard passes. The line tells the operator which one was found, and it is for
        // them to see whether it is the right one.
        QTest::newRow("another yard")
            << Fault::OtherYard << 5 << "ok: site: RIDERUR (the nearest yard to the position fix)"
            << 0;
        // A machine whose platform is not recognized has no device name to show, but this does not
        // fail the diagnose.
        QTest::newRow("a Linux machine")
            << Fault::LinuxMachine << 6 << "ok: device: Unknown Device" << 0;
        QTest::newRow("device information fails")
            << Fault::DeviceFails << 6 << "failed: device: The fake device information failed" << 1;
    }

    void storeBackendSiteAndDeviceSayWhatTheyFound() {
        QFETCH(Fault, fault);
        QFETCH(int, line);
        QFETCH(QString, expected);
        QFETCH(int, exitCode);

        DiagnoseScene scene;
        switch (fault) {
            case Fault::StoreMovedAside:
                scene.storeProblem = kMovedAside;
                break;
            case Fault::TokenRefused:
                scene.server.replyJson(
                    kAgenciesPath, 401,
                    QJsonObject{{"success", false}, {"message", "Unauthorized"}});
                break;
            case Fault::BackendFails:
                scene.server.reply(kAgenciesPath, 500, "oops", "text/plain");
                break;
            case Fault::AgenciesNotAList:
                scene.server.replyJson(kAgenciesPath, 200, QJsonObject{{"success", true}});
                break;
            case Fault::LocationOff:
                scene.location.serviceEnabled = false;
                break;
            case Fault::PermissionRefused:
                // Both the permission found and the answer to a request are set to denied, so that
                // asking for it cannot turn the case into a granted one.
                scene.location.permission = LocationSource::Permission::Denied;
                scene.location.requestAnswer = LocationSource::Permission::Denied;
                break;
            case Fault::NoFix:
                // The source works but has no position to give, which ends in the time limit. The
                // next case differs in that the source itself reports an error.
                scene.location.position.reset();
                break;
            case Fault::SourceFails:
                scene.location.failFix = true;
                break;
            case Fault::OtherYard:
                scene.location.position = QGeoCoordinate(49.16653, -122.95787);
                break;
            case Fault::LinuxMachine:
                scene.device.platformAnswer = DeviceInfo::Platform::Other;
                break;
            case Fault::DeviceFails:
                scene.device.fail = true;
                break;
        }

        const int code = scene.run();
        QStringList lines{kStoreOk,   kBackendOk, kUploadOk, kStorageSettingsOk,
                          kCamerasOk, kSiteOk,    kDeviceOk, kNoFeed};
        lines[line] = expected;
        QCOMPARE(scene.written, lines);
        QCOMPARE(code, exitCode);
        // Holds in every row, also where the token is refused: the request to the backend carries
        // the configured token.
        QCOMPARE(scene.server.last(kAgenciesPath).header("Authorization"),
                 ("bearer " + kToken).toUtf8());
        QVERIFY(!scene.leaksASecret());
        // The prompt comes at most once: the reason is asked without a second request.
        QVERIFY(scene.location.permissionRequests <= 1);
    }

    void updateFeedLine_data() {
        QTest::addColumn<QString>("feedState");
        QTest::addColumn<QString>("line");  // the start of the last line
        QTest::addColumn<int>("exitCode");
        QTest::newRow("patch 2 offered")
            << "good"
            << "ok: update feed: reachable, signature valid, newest patch 2 (running the release "
               "as installed)"
            << 0;
        // The feed can be reached and the manifest is complete, so the signature is the only thing
        // left to refuse.
        QTest::newRow("signed with another key")
            << "other key"
            << "failed: update feed: The feed's manifest is refused: its signature does not "
               "match the publisher's key"
            << 1;
        // The expected text stops after the file name, because what follows is the network's own
        // wording. This is why the test compares only the start of the line.
        QTest::newRow("nothing listening")
            << "unreachable"
            << "failed: update feed: the feed cannot be reached: manifest.json: " << 1;
    }

    void updateFeedLine() {
        QFETCH(QString, feedState);
        QFETCH(QString, line);
        QFETCH(int, exitCode);

        DiagnoseScene scene;
        TestPatchFeed feed;
        // The feed is published in every row. In the "other key" row it is signed with a key pair
        // made on the spot, while the updater below is given the feed's own public key, so the
        // signature cannot match.
        TestPatchFeed::serve(
            scene.server,
            feed.publish(2, {{"kiosk", "program"}}, kioskRelease(),
                         feedState == "other key" ? makePatchKeyPair().secretKey : QByteArray()));
        // Only the address differs for "unreachable": it points to a port on which nothing
        // listens, so the published feed is never asked.
        scene.updaterConfig.feedUrl =
            feedState == "unreachable"
                ? QUrl(QString("http://127.0.0.1:%1/feed/").arg(portWithNothingListening()))
                : scene.server.baseUrl().resolved(QUrl("feed/"));
        scene.updaterConfig.publicKey = feed.keys.publicKey;
        scene.updaterConfig.dataDir = QDir::tempPath() + "/diagnose-no-patches";

        QCOMPARE(scene.run(), exitCode);
        // The feed check reports last, so its line is found without counting.
        QVERIFY2(scene.written.constLast().startsWith(line), qPrintable(scene.written.constLast()));
    }

    // Run from a patch, the diagnose shows no first frame: a kiosk start it ran beside keeps
    // its count, so a patch that cannot reach its home screen is still set aside.
    void aDiagnoseLeavesTheRunningPatchsStartCount() {
        DiagnoseScene scene;
        TestPatchFeed feed;
        QTemporaryDir data;
        const InstalledPatches patches(data.path(), kioskRelease(), feed.keys.publicKey);
        TestPatchFeed::install(feed.publish(1, {{"kiosk", "program"}}, kioskRelease()),
                               patches.folderOf(1));
        // Stands for the kiosk start that the diagnose runs beside: one start of patch 1 that has
        // not been confirmed yet.
        patches.countStart(1);
        scene.updaterConfig.dataDir = data.path();
        // The path lies inside patch 1's folder, so for the updater this diagnose runs from that
        // patch and not from the installed release.
        scene.updaterConfig.runningExecutable = QDir(patches.folderOf(1)).filePath("files/kiosk");

        scene.run();
        // The count must stay at exactly 1. A diagnose that confirmed the patch would clear it,
        // and one that counted itself as a start would make it 2 and bring a working patch closer
        // to being set aside.
        QCOMPARE(patches.unconfirmedStarts(1), 1);
    }
};

QTEST_MAIN(DiagnoseTest)
#include "diagnose_test.moc"
