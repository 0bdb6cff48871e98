#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include "integration_env.h"

class QNetworkAccessManager;
class QNetworkRequest;

// A blob as the storage gave it back.
struct StoredBlob {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// A Shared Key signed GET of address (a blob, or a container with "restype=container"), signed
// with base64Key: the canonicalized resource is "/" + account + the whole path, then the query.
QNetworkRequest signedGetRequest(const QString& accountName, const QByteArray& base64Key,
                                 const QUrl& address);

// Reads a blob of the emulator back with a Shared Key signed Get Blob, which the kiosk itself
// never sends. Never throws: a broken connection comes back as status 0.
QCoro::Task<StoredBlob> signedBlobGet(QNetworkAccessManager* http, AzuriteEnv env, QUrl address);
