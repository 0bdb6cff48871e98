#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include "integration_env.h"

class QNetworkAccessManager;

// A blob as the storage gave it back.
struct StoredBlob {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// Reads a blob of the emulator back with a Shared Key signed Get Blob, which the kiosk itself
// never sends. Never throws: a broken connection comes back as status 0.
QCoro::Task<StoredBlob> signedBlobGet(QNetworkAccessManager* http, AzuriteEnv env, QUrl address);
