#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

class AzureBlobService;
class CameraFacility;

// Writes one line to standard output.
void printDiagnoseLine(const QString& line);

// What `kiosk --diagnose` checks. A new check adds what it needs here.
struct DiagnoseInputs {
    AzureBlobService& blobService;
    CameraFacility& camera;
    std::function<void(const QString&)> writeLine = printDiagnoseLine;
};

// Runs every check of the installation one after the other and writes one line for each,
// "ok: CHECK: what was seen" or "failed: CHECK: why", never a secret. Gives the exit code: 0 when
// every check passed, 1 otherwise. Never throws.
QCoro::Task<int> runDiagnose(DiagnoseInputs inputs);
