/*
 * Signs a blob storage request with the account key and fetches the blob with it. signedBlobGet()
 * takes account and key from the environment struct, lets signedGetRequest() build the request,
 * and waits for the reply. The service computes the same signature from what it receives, so each
 * signed value must match what is sent.
 */
#include "signed_blob_get.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <algorithm>

namespace {

const QString kVersion = QStringLiteral("2021-06-08");

}  // namespace

QNetworkRequest signedGetRequest(const QString& accountName, const QByteArray& base64Key,
                                 const QUrl& address) {
    // The C locale keeps day and month names English, as the HTTP date format demands, on any
    // machine.
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
                         QStringLiteral(" GMT");
    // With path style addresses the account appears twice, as in
    // "/devstoreaccount1/devstoreaccount1/container/blob".
    QString resource = QStringLiteral("/") + accountName + address.path(QUrl::FullyEncoded);
    auto query = QUrlQuery(address).queryItems(QUrl::FullyDecoded);
    // The signature needs the parameters in name order: "restype=container&comp=list" becomes
    // "comp:list", then "restype:container", each on its own line.
    std::sort(query.begin(), query.end());
    for (const auto& [name, value] : query) {
        resource += QLatin1Char('\n') + name.toLower() + QLatin1Char(':') + value;
    }
    // The first newline ends the verb and the other eleven stand for standard headers left empty,
    // Date among them because x-ms-date replaces it.
    const QString stringToSign =
        QStringLiteral("GET") + QString(12, QLatin1Char('\n')) + QStringLiteral("x-ms-date:") +
        date + QStringLiteral("\nx-ms-version:") + kVersion + QLatin1Char('\n') + resource;
    const QByteArray signature = QMessageAuthenticationCode::hash(
        stringToSign.toUtf8(), QByteArray::fromBase64(base64Key), QCryptographicHash::Sha256);
    QNetworkRequest request(address);
    request.setTransferTimeout(15000);
    request.setRawHeader("x-ms-date", date.toUtf8());
    request.setRawHeader("x-ms-version", kVersion.toUtf8());
    request.setRawHeader("Authorization",
                         "SharedKey " + accountName.toUtf8() + ':' + signature.toBase64());
    return request;
}

QCoro::Task<StoredBlob> signedBlobGet(QNetworkAccessManager* http, AzuriteEnv env, QUrl address) {
    QNetworkReply* reply =
        http->get(signedGetRequest(env.accountName, env.accountKey.toLatin1(), address));
    co_await reply;
    // Everything is copied out before the reply is released.
    StoredBlob blob{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                    reply->readAll(), reply->rawHeader("Content-Type")};
    reply->deleteLater();
    co_return blob;
}
