#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

class AzureBlobService;

// `kiosk --reseed-storage`: the store is seeded from the settings file only once, so a new
// storage key (or account, container, version) reaches it this way. Writes one line, naming
// the settings, never their values. Gives the exit code: 0 when written, 1 when the store could
// not save them, 2 when a storage setting is empty, which would blank the store's value (maybe
// the only copy of the key).
QCoro::Task<int> runReseedStorage(AzureBlobService& blobService,
                                  std::function<void(const QString&)> writeLine);
