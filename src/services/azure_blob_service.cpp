#include "services/azure_blob_service.h"

#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <algorithm>

#include "config/http_exchange.h"
#include "platform/clock.h"
#include "platform/key_value_store.h"
#include "utils/log_categories.h"

namespace {

// A step of the upload failed before any answer of the storage: no status, no address.
AzureBlobUploadResult stepFailed(const QString& failure) {
    qCDebug(lcBlob).noquote() << "Azure Blob upload exception: " + failure;
    return AzureBlobUploadResult{false, std::nullopt, std::nullopt, failure};
}

// The blob name carries the identifier (a card id or phone digits), which never goes to the
// debug console; storage errors quote the signed resource, so it is masked there.
QString masked(QString text, const QString& blobName) {
    return text.replace(blobName, QStringLiteral("<blob name>"));
}

}  // namespace

AzureBlobService::AzureBlobService(const DeploymentSettings& settings, KeyValueStore& store,
                                   const Clock& clock)
    : settings_(settings), store_(store), clock_(clock) {}

AzureBlobService::~AzureBlobService() = default;

QCoro::Task<AzureBlobUploadResult> AzureBlobService::uploadClockSelfie(QString identifier,
                                                                       QByteArray imageBytes,
                                                                       bool isClockIn) {
    const Outcome<std::optional<AzureBlobConfig>> loaded = co_await _loadConfig();
    if (!loaded) {
        co_return stepFailed(loaded.error());
    }
    if (!*loaded) {
        co_return AzureBlobUploadResult{false, std::nullopt, std::nullopt,
                                        configurationUnavailable};
    }
    const AzureBlobConfig config = **loaded;
    const QString blobName = _buildBlobName(identifier, isClockIn);
    const QUrl address = blobAddress(config, _encodeBlobName(blobName));
    const QString dateText = httpDate();
    const QString canonicalizedResource = canonicalResourceOf(config.accountName, address);
    const Outcome<QString> authorization =
        _buildAuthorizationHeader(config.accountKey, config.accountName, config.apiVersion,
                                  canonicalizedResource, imageBytes.size(), dateText);
    if (!authorization) {
        co_return stepFailed(authorization.error());
    }

    PutRequest request;
    request.url = address;
    request.headers = {
        {"Authorization", authorization->toUtf8()},
        {"Content-Type", "image/jpeg"},
        {"x-ms-blob-type", "BlockBlob"},
        {"x-ms-date", dateText.toUtf8()},
        {"x-ms-version", config.apiVersion.toUtf8()},
    };
    request.body = imageBytes;
    request.timeoutSeconds = std::clamp(settings_.requestTimeoutSeconds, kMinRequestTimeoutSeconds,
                                        kMaxRequestTimeoutSeconds);
    request.maxAnswerBytes = kMaxReplyBytes;

    const PutAnswer answer = co_await _blobHttpClient().put(std::move(request));
    // From here on only local values: the service may be gone.
    if (!answer.status) {
        co_return stepFailed(answer.failure);
    }
    if (*answer.status == 201) {
        co_return AzureBlobUploadResult{true, address.toString(QUrl::FullyEncoded), 201,
                                        std::nullopt};
    }
    qCDebug(lcBlob).noquote() << QStringLiteral("Azure Blob upload failed (%1): %2")
                                     .arg(*answer.status)
                                     .arg(masked(QString::fromUtf8(answer.body), blobName));
    co_return AzureBlobUploadResult{false, std::nullopt, answer.status,
                                    answer.body.isEmpty()
                                        ? std::nullopt
                                        : std::optional<QString>(QString::fromUtf8(answer.body))};
}

QString AzureBlobService::buildStringToSign(const QString& apiVersion,
                                            const QString& canonicalizedResource,
                                            qint64 contentLength, const QString& dateText) {
    const QStringList canonicalizedHeaders = {
        QStringLiteral("x-ms-blob-type:BlockBlob"),
        QStringLiteral("x-ms-date:") + dateText,
        QStringLiteral("x-ms-version:") + apiVersion,
    };
    const QStringList items = {
        QStringLiteral("PUT"),
        QString(),  // Content-Encoding
        QString(),  // Content-Language
        QString::number(contentLength),
        QString(),  // Content-MD5
        QStringLiteral("image/jpeg"),
        QString(),  // Date: the date travels in x-ms-date
        QString(),  // If-Modified-Since
        QString(),  // If-Match
        QString(),  // If-None-Match
        QString(),  // If-Unmodified-Since
        QString(),  // Range
        canonicalizedHeaders.join(QLatin1Char('\n')),
        canonicalizedResource,
    };
    return items.join(QLatin1Char('\n'));
}

Outcome<QString> AzureBlobService::_buildAuthorizationHeader(
    const QString& accountKey, const QString& accountName, const QString& apiVersion,
    const QString& canonicalizedResource, qint64 contentLength, const QString& dateText) {
    const auto key = QByteArray::fromBase64Encoding(accountKey.toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!key) {
        // Never the key itself in the message: it ends up on the debug console.
        return Failure{QStringLiteral("The storage account key is not valid base64.")};
    }
    const QByteArray signature = QMessageAuthenticationCode::hash(
        buildStringToSign(apiVersion, canonicalizedResource, contentLength, dateText).toUtf8(),
        *key, QCryptographicHash::Sha256);
    return QStringLiteral("SharedKey ") + accountName + QLatin1Char(':') +
           QString::fromLatin1(signature.toBase64());
}

QString AzureBlobService::_buildBlobName(const QString& identifier, bool isClockIn) const {
    static const QRegularExpression removed(QStringLiteral("[^A-Za-z0-9_-]"));
    QString name = identifier;
    name.remove(removed);
    return name + (isClockIn ? QStringLiteral("_clock-in_") : QStringLiteral("_clock-out_")) +
           QString::number(clock_.now().toMSecsSinceEpoch()) + QStringLiteral(".jpg");
}

QString AzureBlobService::_encodeBlobName(const QString& blobName) {
    QStringList segments = blobName.split(QLatin1Char('/'));
    for (QString& segment : segments) {
        // What encodeURIComponent leaves alone: letters, digits and - _ . ! ~ * ' ( )
        segment = QString::fromLatin1(segment.toUtf8().toPercentEncoding("!~*'()"));
    }
    return segments.join(QLatin1Char('/'));
}

QString AzureBlobService::httpDate() const {
    return QLocale::c().toString(clock_.now().toUTC(),
                                 QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
           QStringLiteral(" GMT");
}

QUrl AzureBlobService::blobAddress(const AzureBlobConfig& config,
                                   const QString& encodedBlobName) const {
    QString endpoint = settings_.blobStorageEndpoint.isEmpty()
                           ? QStringLiteral("https://") + config.accountName +
                                 QStringLiteral(".blob.core.windows.net")
                           : settings_.blobStorageEndpoint.toString(QUrl::FullyEncoded);
    while (endpoint.endsWith(QLatin1Char('/'))) {
        endpoint.chop(1);
    }
    return QUrl(endpoint + QLatin1Char('/') + config.containerName + QLatin1Char('/') +
                encodedBlobName);
}

// The account, then the path of the address: for an emulator's path-style address that path
// starts with the account again, as the emulator expects.
QString AzureBlobService::canonicalResourceOf(const QString& accountName, const QUrl& blobAddress) {
    return QLatin1Char('/') + accountName + blobAddress.path(QUrl::FullyEncoded);
}

QCoro::Task<Outcome<std::optional<AzureBlobService::AzureBlobConfig>>>
AzureBlobService::_loadConfig() {
    const StepOutcome seeded = co_await _seedTemporaryConfigIfNeeded();
    if (!seeded) {
        co_return Failure{seeded.error()};
    }
    AzureBlobConfig config;
    const std::pair<const QString*, QString*> entries[] = {
        {&accountNameKey, &config.accountName},
        {&accountKeyKey, &config.accountKey},
        {&containerNameKey, &config.containerName},
        {&apiVersionKey, &config.apiVersion},
    };
    for (const auto& [key, field] : entries) {
        const std::optional<QString> value = co_await store_.read(*key);
        if (!value || value->isEmpty()) {
            co_return std::nullopt;
        }
        *field = *value;
    }
    co_return config;
}

QCoro::Task<StepOutcome> AzureBlobService::_seedTemporaryConfigIfNeeded() {
    const std::optional<QString> accountName = co_await store_.read(accountNameKey);
    if (accountName && !accountName->isEmpty()) {
        co_return Done{};
    }
    const std::pair<const QString*, const QString*> entries[] = {
        {&accountNameKey, &settings_.blobStorageAccountName},
        {&accountKeyKey, &settings_.blobStorageAccountKey},
        {&containerNameKey, &settings_.blobStorageContainerName},
        {&apiVersionKey, &settings_.blobStorageApiVersion},
    };
    for (const auto& [key, value] : entries) {
        if (!co_await store_.write(*key, *value)) {
            co_return Failure{QStringLiteral("The secure store could not save \"%1\".").arg(*key)};
        }
    }
    co_return Done{};
}
