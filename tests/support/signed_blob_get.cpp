#include "signed_blob_get.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

const QString kVersion = QStringLiteral("2021-06-08");

}  // namespace

QCoro::Task<StoredBlob> signedBlobGet(QNetworkAccessManager* http, AzuriteEnv env, QUrl address) {
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
                         QStringLiteral(" GMT");
    const QString stringToSign =
        QStringLiteral("GET") + QString(12, QLatin1Char('\n')) + QStringLiteral("x-ms-date:") +
        date + QStringLiteral("\nx-ms-version:") + kVersion + QStringLiteral("\n/") +
        env.accountName + address.path(QUrl::FullyEncoded);
    const QByteArray signature = QMessageAuthenticationCode::hash(
        stringToSign.toUtf8(), QByteArray::fromBase64(env.accountKey.toLatin1()),
        QCryptographicHash::Sha256);
    QNetworkRequest request(address);
    request.setTransferTimeout(15000);
    request.setRawHeader("x-ms-date", date.toUtf8());
    request.setRawHeader("x-ms-version", kVersion.toUtf8());
    request.setRawHeader("Authorization",
                         "SharedKey " + env.accountName.toUtf8() + ':' + signature.toBase64());
    QNetworkReply* reply = http->get(request);
    co_await reply;
    StoredBlob blob{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                    reply->readAll(), reply->rawHeader("Content-Type")};
    reply->deleteLater();
    co_return blob;
}
