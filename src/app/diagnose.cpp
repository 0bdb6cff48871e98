/*
 * Runs a fixed list of checks on the kiosk's store, services and devices, one after another, and
 * reports each as a single "ok:" or "failed:" line. runDiagnose builds the list from its inputs
 * and awaits each check before it starts the next; a failed check does not stop those after it.
 * Each check is a coroutine that ends in a CheckOutcome, the verdict and the text for its line.
 * The checks work through plain pointers to the facilities named in the inputs, so those must live
 * until the run is over.
 */
#include "app/diagnose.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>

#include "backend/services.h"
#include "platform/camera.h"
#include "platform/device_info.h"
#include "platform/location_source.h"
#include "platform/patch_updater.h"
#include "services/azure_blob_service.h"
#include "services/site_lookup.h"

namespace {

// The detail is printed for a pass as well as for a failure, so each check fills it in both cases.
struct CheckOutcome {
    bool passed = false;
    QString detail;
};

// One named check. Checks run in the order of the list; a facility's Failure fails its check.
struct DiagnoseCheck {
    QString name;
    // Calling this starts the check, as a QCoro task runs at once up to its first suspension.
    // Building the list therefore starts nothing.
    std::function<QCoro::Task<CheckOutcome>()> run;
};

// Opens nothing itself: it reports a problem found earlier, and no problem means the store opened.
// Taken by value, so the coroutine owns the text.
QCoro::Task<CheckOutcome> checkStore(std::optional<QString> problem) {
    if (problem) {
        co_return CheckOutcome{false, *problem};
    }
    co_return CheckOutcome{true, QStringLiteral("opened")};
}

// The client turns a refused status into a failure that names it: "(HTTP 401)".
bool tokenRefused(const QString& failure) {
    // Matches 401 and 403 alone; "(HTTP 404)" is no refusal of the token.
    static const QRegularExpression refusedStatus(QStringLiteral("\\(HTTP 40[13]\\)"));
    return refusedStatus.match(failure).hasMatch();
}

QCoro::Task<CheckOutcome> checkBackend(KioskBackend* backend) {
    const BackendResponse response = co_await backend->fetchCompanyTypes();
    if (response.statusCode == 200 && response.data.isArray()) {
        co_return CheckOutcome{true, QStringLiteral("the token is accepted; %1 agencies listed")
                                         .arg(response.data.toArray().size())};
    }
    // Goes by the message and comes before the test for 500, so a message that names 401 or 403 is
    // reported as a refused token whatever status code comes with it.
    if (tokenRefused(response.statusMessage)) {
        co_return CheckOutcome{false,
                               QStringLiteral("the token is refused: ") + response.statusMessage};
    }
    if (response.statusCode == 500) {
        co_return CheckOutcome{false, response.statusMessage};
    }
    // Also reached by a 200 whose body is not an array.
    co_return CheckOutcome{false,
                           QStringLiteral("the agency list came back without a list (HTTP %1)")
                               .arg(response.statusCode)};
}

// Why a lookup gave no yard, asked again of the source without bringing up a prompt.
QCoro::Task<QString> whySiteIsUnknown(LocationSource* location) {
    if (!co_await location->isServiceEnabled()) {
        co_return QStringLiteral("location services are off");
    }
    switch (co_await location->checkPermission()) {
        case LocationSource::Permission::Denied:
            co_return QStringLiteral("location permission is refused");
        case LocationSource::Permission::DeniedForever:
            co_return QStringLiteral("location permission is refused for good");
        case LocationSource::Permission::Usable:
            break;
    }
    // The service is on and the permission usable, so a missing fix is the cause left; this is
    // concluded, not measured.
    co_return QStringLiteral("no position fix came within the time limit");
}

// Only a yard's name passes. A failure, "Unknown" and an empty name each fail with a text of their
// own.
QCoro::Task<CheckOutcome> checkSite(LocationSource* location) {
    // The lookup answers "Unknown" once its caller is gone; this object is the caller.
    QObject caller;
    const Outcome<QString> found = co_await getCurrentLocation(location, &caller);
    if (!found) {
        co_return CheckOutcome{false, found.error()};
    }
    const QString site = *found;
    if (site == QLatin1String("Unknown")) {
        // Asked after the lookup has ended, so the reason describes the source as it is now.
        const QString reason = co_await whySiteIsUnknown(location);
        co_return CheckOutcome{false, QStringLiteral("Unknown (%1)").arg(reason)};
    }
    if (site.isEmpty()) {
        co_return CheckOutcome{false,
                               QStringLiteral("no yard could be compared with the position fix")};
    }
    co_return CheckOutcome{true,
                           QStringLiteral("%1 (the nearest yard to the position fix)").arg(site)};
}

QCoro::Task<CheckOutcome> checkDevice(const DeviceInfo* device) {
    const Outcome<QString> name = getDeviceName(*device);
    co_return name ? CheckOutcome{true, *name} : CheckOutcome{false, name.error()};
}

// Encodes a real JPEG in memory, small and of one colour, so the upload carries an actual picture.
QByteArray tinyJpeg() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x88, 0xE5));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return jpeg;
}

// What the storage answered, with its error code ("AuthenticationFailed") from its XML answer.
QString storageRefusal(std::optional<int> statusCode, const std::optional<QString>& body) {
    // Without a status there is no HTTP answer to describe, so the text is passed on as it is.
    // With status 403 and a body holding <Code>AuthenticationFailed</Code>, the result below is
    // "the storage answered HTTP 403 (AuthenticationFailed)"; without a code the brackets are left
    // out.
    if (!statusCode) {
        return body.value_or(QStringLiteral("no answer"));
    }
    static const QRegularExpression code(QStringLiteral("<Code>([^<]+)</Code>"));
    const QRegularExpressionMatch match = code.match(body.value_or(QString()));
    return QStringLiteral("the storage answered HTTP %1%2")
        .arg(*statusCode)
        .arg(match.hasMatch() ? QStringLiteral(" (%1)").arg(match.captured(1)) : QString());
}

// The test photo goes into the container the punches use, so it is deleted again at once.
QCoro::Task<CheckOutcome> checkSelfieUpload(AzureBlobService* blobService) {
    const AzureBlobUploadResult upload =
        co_await blobService->uploadClockSelfie(QStringLiteral("diagnostic"), tinyJpeg(), true);
    if (!upload.success) {
        co_return CheckOutcome{false, storageRefusal(upload.statusCode, upload.errorMessage)};
    }
    // Relies on a successful upload carrying its address: blobUrl is read here without a test.
    const AzureBlobDeleteResult deletion = co_await blobService->deleteBlob(*upload.blobUrl);
    // Fails the check although the upload worked, because the photo is still in the container. The
    // line gives its file name, the last part of the address, so that it can be found there.
    if (!deletion.success) {
        co_return CheckOutcome{
            false, QStringLiteral("a test photo was stored (HTTP 201), but deleting it failed: "
                                  "%1; delete %2 from the container by hand")
                       .arg(storageRefusal(deletion.statusCode, deletion.errorMessage),
                            QUrl(*upload.blobUrl).fileName())};
    }
    co_return CheckOutcome{
        true, QStringLiteral("a test photo was stored (HTTP 201) and deleted (HTTP 202)")};
}

// Names the settings only: their values are secrets or lead to them.
QCoro::Task<CheckOutcome> checkStorageSettings(AzureBlobService* blobService) {
    // Comes back with the names of the settings that differ; an empty list is a pass.
    const QStringList differing = co_await blobService->settingsDifferingFromStore();
    if (differing.isEmpty()) {
        co_return CheckOutcome{true, QStringLiteral("the store holds the settings file's values")};
    }
    co_return CheckOutcome{
        false, QStringLiteral("the settings file and the store differ in %1; the kiosk uses the "
                              "store's values until --reseed-storage writes the file's into it")
                   .arg(differing.join(QStringLiteral(", ")))};
}

QCoro::Task<CheckOutcome> checkCameras(CameraFacility* camera) {
    const Outcome<QList<CameraDescription>> listed = co_await camera->availableCameras();
    if (!listed) {
        co_return CheckOutcome{false, listed.error()};
    }
    const QList<CameraDescription> cameras = *listed;
    // A listing that worked but found nothing is a failure too, told apart from a listing that
    // went wrong.
    if (cameras.isEmpty()) {
        co_return CheckOutcome{false, QStringLiteral("no camera found on this device")};
    }
    QStringList names;
    for (const CameraDescription& description : cameras) {
        names.append(description.name);
    }
    co_return CheckOutcome{
        true,
        QStringLiteral("%1 found: %2").arg(cameras.size()).arg(names.join(QStringLiteral(", ")))};
}

QCoro::Task<CheckOutcome> checkUpdateFeed(PatchUpdater* updater) {
    // A feed is optional: a kiosk without one passes, and its run can still end in 0.
    if (!updater->isAvailable()) {
        co_return CheckOutcome{true, QStringLiteral("no feed is configured")};
    }
    const Outcome<QString> feed = co_await updater->describeFeed();
    co_return feed ? CheckOutcome{true, *feed} : CheckOutcome{false, feed.error()};
}

// The pointers lead to the facilities themselves, which the inputs only refer to. The lambdas are
// not coroutines; they hand their captures as arguments to one, whose frame keeps its own copies.
// A lambda that was itself a coroutine would read its captures through the lambda object after
// each suspension.
QList<DiagnoseCheck> kioskChecks(const DiagnoseInputs& inputs) {
    const std::optional<QString> storeProblem = inputs.storeProblem;
    KioskBackend* backend = &inputs.backend;
    AzureBlobService* blobService = &inputs.blobService;
    CameraFacility* camera = &inputs.camera;
    LocationSource* location = &inputs.location;
    const DeviceInfo* device = &inputs.device;
    PatchUpdater* updater = &inputs.updater;
    return {
        {QStringLiteral("store"),
         [storeProblem] {
             return checkStore(storeProblem);
         }},
        {QStringLiteral("backend"),
         [backend] {
             return checkBackend(backend);
         }},
        {QStringLiteral("selfie upload"),
         [blobService] {
             return checkSelfieUpload(blobService);
         }},
        {QStringLiteral("storage settings"),
         [blobService] {
             return checkStorageSettings(blobService);
         }},
        {QStringLiteral("cameras"),
         [camera] {
             return checkCameras(camera);
         }},
        {QStringLiteral("site"),
         [location] {
             return checkSite(location);
         }},
        {QStringLiteral("device"),
         [device] {
             return checkDevice(device);
         }},
        {QStringLiteral("update feed"),
         [updater] {
             return checkUpdateFeed(updater);
         }},
    };
}

}  // namespace

void printDiagnoseLine(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Flushed line by line, so each result shows while later checks still run, even when the
    // output is a pipe.
    std::fflush(stdout);
}

// The inputs are taken by value, so they stay in the coroutine's frame across each suspension. The
// result is 0 if every check passed, otherwise 1.
QCoro::Task<int> runDiagnose(DiagnoseInputs inputs) {
    bool allPassed = true;
    for (const DiagnoseCheck& check : kioskChecks(inputs)) {
        // Started outside the co_await: GCC 12 may destroy a temporary argument there twice.
        const QCoro::Task<CheckOutcome> running = check.run();
        const CheckOutcome outcome = co_await running;
        // The outcome is already in hand here, so the short-circuit of && skips no check once one
        // has failed.
        allPassed = allPassed && outcome.passed;
        // A store that opened gives "ok: store: opened".
        inputs.writeLine((outcome.passed ? QStringLiteral("ok: ") : QStringLiteral("failed: ")) +
                         check.name + QStringLiteral(": ") + outcome.detail);
    }
    co_return allPassed ? 0 : 1;
}
