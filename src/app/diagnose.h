#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class AzureBlobService;
class CameraFacility;
class DeviceInfo;
class KioskBackend;
class LocationSource;
class PatchUpdater;

// Writes one line to standard output.
void printDiagnoseLine(const QString& line);

// What `kiosk --diagnose` checks. A new check adds what it needs here.
struct DiagnoseInputs {
    // What went wrong when the store was opened (EncryptedFileStore::problem()), or nothing.
    std::optional<QString> storeProblem;
    KioskBackend& backend;
    AzureBlobService& blobService;
    CameraFacility& camera;
    LocationSource& location;
    const DeviceInfo& device;
    PatchUpdater& updater;
    std::function<void(const QString&)> writeLine = printDiagnoseLine;
};

// Runs every check of the installation one after the other and writes one line for each,
// "ok: CHECK: what was seen" or "failed: CHECK: why", never a secret. Gives the exit code: 0 when
// every check passed, 1 otherwise. Never throws.
QCoro::Task<int> runDiagnose(DiagnoseInputs inputs);
