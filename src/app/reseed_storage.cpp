/*
 * Copies the storage settings into the store, with one line and one exit code for each ending.
 */
#include "app/reseed_storage.h"

#include "services/azure_blob_service.h"

QCoro::Task<int> runReseedStorage(AzureBlobService& blobService,
                                  std::function<void(const QString&)> writeLine) {
    // Checked before anything is written, so a refusal leaves the store as it was.
    const QStringList empty = blobService.emptyStorageSettings();
    if (!empty.isEmpty()) {
        writeLine(QStringLiteral("failed: storage settings: the settings file leaves %1 empty, and "
                                 "only complete storage settings are written into the store")
                      .arg(empty.join(QStringLiteral(", "))));
        co_return 2;
    }
    // The service is held by reference across this wait, so the caller keeps it alive until the
    // task ends.
    const StepOutcome written = co_await blobService.writeSettingsIntoStore();
    if (!written) {
        writeLine(QStringLiteral("failed: storage settings: ") + written.error());
        co_return 1;
    }
    writeLine(QStringLiteral("ok: storage settings: %1 were written into the store")
                  .arg(blobService.storageSettingNames().join(QStringLiteral(", "))));
    co_return 0;
}
