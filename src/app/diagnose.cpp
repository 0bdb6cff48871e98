#include "app/diagnose.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <cstdio>

#include "platform/camera.h"
#include "services/azure_blob_service.h"

namespace {

struct CheckOutcome {
    bool passed = false;
    QString detail;
};

// One named check. Checks run in the order of the list; each may throw, which fails it.
struct DiagnoseCheck {
    QString name;
    std::function<QCoro::Task<CheckOutcome>()> run;
};

QByteArray tinyJpeg() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x88, 0xE5));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return jpeg;
}

// The storage's error code ("AuthenticationFailed") from its XML answer, when it has one.
QString storageErrorCode(const std::optional<QString>& body) {
    static const QRegularExpression code(QStringLiteral("<Code>([^<]+)</Code>"));
    const QRegularExpressionMatch match = code.match(body.value_or(QString()));
    return match.hasMatch() ? QStringLiteral(" (%1)").arg(match.captured(1)) : QString();
}

QCoro::Task<CheckOutcome> checkSelfieUpload(AzureBlobService* blobService) {
    const AzureBlobUploadResult result =
        co_await blobService->uploadClockSelfie(QStringLiteral("diagnostic"), tinyJpeg(), true);
    if (result.success) {
        co_return CheckOutcome{true, QStringLiteral("a test photo was stored (HTTP 201)")};
    }
    if (result.statusCode) {
        co_return CheckOutcome{false, QStringLiteral("the storage answered HTTP %1%2")
                                          .arg(*result.statusCode)
                                          .arg(storageErrorCode(result.errorMessage))};
    }
    co_return CheckOutcome{false, result.errorMessage.value_or(QStringLiteral("no answer"))};
}

QCoro::Task<CheckOutcome> checkCameras(CameraFacility* camera) {
    const QList<CameraDescription> cameras = co_await camera->availableCameras();
    if (cameras.isEmpty()) {
        co_return CheckOutcome{false, QStringLiteral("no camera found on this device")};
    }
    QStringList names;
    for (const CameraDescription& description : cameras) {
        names.append(description.name);
    }
    co_return CheckOutcome{
        true, QStringLiteral("%1 found: %2").arg(cameras.size()).arg(names.join(", "))};
}

QList<DiagnoseCheck> kioskChecks(const DiagnoseInputs& inputs) {
    AzureBlobService* blobService = &inputs.blobService;
    CameraFacility* camera = &inputs.camera;
    return {
        {QStringLiteral("selfie upload"),
         [blobService] {
             return checkSelfieUpload(blobService);
         }},
        {QStringLiteral("cameras"),
         [camera] {
             return checkCameras(camera);
         }},
    };
}

QCoro::Task<CheckOutcome> outcomeOf(DiagnoseCheck check) {
    try {
        co_return co_await check.run();
    } catch (const std::exception& error) {
        co_return CheckOutcome{false, QString::fromUtf8(error.what())};
    }
}

}  // namespace

void printDiagnoseLine(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QCoro::Task<int> runDiagnose(DiagnoseInputs inputs) {
    bool allPassed = true;
    for (const DiagnoseCheck& check : kioskChecks(inputs)) {
        const CheckOutcome outcome = co_await outcomeOf(check);
        allPassed = allPassed && outcome.passed;
        inputs.writeLine((outcome.passed ? QStringLiteral("ok: ") : QStringLiteral("failed: ")) +
                         check.name + QStringLiteral(": ") + outcome.detail);
    }
    co_return allPassed ? 0 : 1;
}
