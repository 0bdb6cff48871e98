/*
 * Signs and sends selfie uploads and blob deletions to Azure Blob Storage, and keeps the four
 * account values they need in the key-value store. Both requests take the same path: loadConfig
 * seeds the store when it holds no account name and reads the values back, the signed resource is
 * derived from the request address, signSharedKey signs the text built around it, and the answer's
 * status decides the result. Failures travel as values from step to step, so nothing is sent
 * before a complete configuration and a signature exist. Uploads and deletions use separate HTTP
 * clients.
 */
#include "services/azure_blob_service.h"

#include <QCoroNetworkReply>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <algorithm>

#include "http/http_exchange.h"
#include "platform/clock.h"
#include "platform/key_value_store.h"
#include "utils/log_categories.h"

namespace {

// A step of the upload failed before any answer of the storage: no status, no address.
AzureBlobUploadResult stepFailed(const QString& failure) {
    qCDebug(lcBlob).noquote() << QStringLiteral("Azure Blob upload exception: ") + failure;
    return AzureBlobUploadResult{false, std::nullopt, std::nullopt, failure};
}

// Holds either a status with its body or a transportError, not both; callers test status first and
// read transportError only when it is empty.
struct StorageAnswer {
    std::optional<int> status;
    QString body;
    QString transportError;
};

// Waits for a request to the storage and reads it: every status is an answer, unless the reply was
// stopped or never got one. Uses only its arguments, so it is safe to resume after the service has
// gone.
QCoro::Task<StorageAnswer> answerOf(QNetworkReply* reply, int timeoutSeconds) {
    // The limit has to be set before the wait begins; once the coroutine is suspended, nothing
    // here could still apply it.
    limitReply(reply, timeoutSeconds);
    co_await reply;
    StorageAnswer answer;
    if (const std::optional<QString> failure = replyFailure(*reply, timeoutSeconds)) {
        answer.transportError = *failure;
    } else {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = QString::fromUtf8(reply->readAll());
    }
    // The reply belongs to whoever asked for it. deleteLater leaves the deletion to the event
    // loop, because this coroutine may have been resumed from one of the reply's own signals.
    reply->deleteLater();
    co_return answer;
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

// The body runs before the members are destroyed, so replies still running are aborted while their
// manager exists. Without a first deletion there is no manager and nothing to abort.
AzureBlobService::~AzureBlobService() {
    if (deleteHttpClient_) {
        abortRunningReplies(*deleteHttpClient_);
    }
}

// Takes its arguments by value because the coroutine outlives the call that started it. The
// service itself must live until the request is handed to the client, since the steps before that
// use settings_, store_ and clock_.
QCoro::Task<AzureBlobUploadResult> AzureBlobService::uploadClockSelfie(QString identifier,
                                                                       QByteArray imageBytes,
                                                                       bool isClockIn) {
    const Outcome<std::optional<AzureBlobConfig>> loaded = co_await loadConfig();
    if (!loaded) {
        co_return stepFailed(loaded.error());
    }
    // The outer Outcome tells whether seeding worked, the inner optional whether all four values
    // were there. An empty inner value is reported as missing configuration, without a status.
    if (!*loaded) {
        co_return AzureBlobUploadResult{false, std::nullopt, std::nullopt,
                                        configurationUnavailable};
    }
    const AzureBlobConfig config = **loaded;
    const QString blobName = buildBlobName(identifier, isClockIn);
    const QUrl address = blobAddress(config, encodeBlobName(blobName));
    // The clock is read once for the date: the same text is signed and sent as x-ms-date. A second
    // reading could fall into the next second, and the storage would then reject the signature.
    const QString dateText = httpDate();
    // Taken from the finished address rather than from the blob name, so the signed path has the
    // same encoding as the requested one.
    const QString canonicalizedResource = canonicalResourceOf(config.accountName, address);
    const Outcome<QString> authorization =
        buildAuthorizationHeader(config.accountKey, config.accountName, config.apiVersion,
                                 canonicalizedResource, imageBytes.size(), dateText);
    if (!authorization) {
        co_return stepFailed(authorization.error());
    }

    PutRequest request;
    request.url = address;
    // The content type and the x-ms- values repeat what buildStringToSign signs. Adding or
    // changing an x-ms- header here needs the same change there, otherwise the signature no longer
    // matches.
    request.headers = {
        {"Authorization", authorization->toUtf8()},
        {"Content-Type", "image/jpeg"},
        {"x-ms-blob-type", "BlockBlob"},
        {"x-ms-date", dateText.toUtf8()},
        {"x-ms-version", config.apiVersion.toUtf8()},
    };
    request.body = imageBytes;
    // Keeps the configured timeout within the two limits: a setting of 0 or less becomes the
    // minimum if that is positive, and an oversized one becomes the maximum.
    request.timeoutSeconds = std::clamp(settings_.requestTimeoutSeconds, kMinRequestTimeoutSeconds,
                                        kMaxRequestTimeoutSeconds);
    request.maxAnswerBytes = kMaxReplyBytes;

    const PutAnswer answer = co_await blobHttpClient().put(std::move(request));
    // From here on only local values: the service may be gone.
    if (!answer.status) {
        co_return stepFailed(answer.failure);
    }
    // Put Blob reports a stored blob with 201 Created, so any other status, even a 200, counts as
    // a failure.
    if (*answer.status == 201) {
        co_return AzureBlobUploadResult{true, address.toString(QUrl::FullyEncoded), 201,
                                        std::nullopt};
    }
    qCDebug(lcBlob).noquote() << QStringLiteral("Azure Blob upload failed (%1): %2")
                                     .arg(*answer.status)
                                     .arg(masked(QString::fromUtf8(answer.body), blobName));
    // The caller gets the body unmasked, unlike the log line above; an empty body becomes no
    // message, leaving the status as the only detail.
    co_return AzureBlobUploadResult{false, std::nullopt, answer.status,
                                    answer.body.isEmpty()
                                        ? std::nullopt
                                        : std::optional<QString>(QString::fromUtf8(answer.body))};
}

// Signs with the account now in the store, not the one that was used for the upload. The path to
// delete comes from blobUrl alone; the configured container name plays no part.
QCoro::Task<AzureBlobDeleteResult> AzureBlobService::deleteBlob(QString blobUrl) {
    const Outcome<std::optional<AzureBlobConfig>> loaded = co_await loadConfig();
    if (!loaded || !*loaded) {
        co_return AzureBlobDeleteResult{false, std::nullopt,
                                        loaded ? configurationUnavailable : loaded.error()};
    }
    const AzureBlobConfig config = **loaded;
    const QUrl address(blobUrl);
    const QString dateText = httpDate();
    // Delete Blob has no body and no content type, so both lines stay empty in the signed text.
    // Only the two x-ms- headers set on the request below are listed, in the same alphabetical
    // order the scheme asks for.
    const Outcome<QString> authorization = signSharedKey(
        config.accountKey, config.accountName,
        sharedKeyStringToSign(
            {.verb = QStringLiteral("DELETE"),
             .contentLength = 0,
             .contentType = QString(),
             .canonicalizedHeaders = {QStringLiteral("x-ms-date:") + dateText,
                                      QStringLiteral("x-ms-version:") + config.apiVersion},
             .canonicalizedResource = canonicalResourceOf(config.accountName, address)}));
    if (!authorization) {
        co_return AzureBlobDeleteResult{false, std::nullopt, authorization.error()};
    }
    QNetworkRequest request = makeHttpRequest(address, settings_.requestTimeoutSeconds);
    request.setRawHeader("Authorization", authorization->toUtf8());
    request.setRawHeader("x-ms-date", dateText.toUtf8());
    request.setRawHeader("x-ms-version", config.apiVersion.toUtf8());
    const StorageAnswer answer = co_await answerOf(deleteHttpClient().deleteResource(request),
                                                   settings_.requestTimeoutSeconds);
    if (!answer.status) {
        co_return AzureBlobDeleteResult{false, std::nullopt, answer.transportError};
    }
    // The storage accepts a deletion with 202. A blob that is already gone answers 404 and so ends
    // as a failure with that status.
    if (*answer.status == 202) {
        co_return AzureBlobDeleteResult{true, 202, std::nullopt};
    }
    qCDebug(lcBlob).noquote() << QStringLiteral("Azure Blob delete failed (%1): %2")
                                     .arg(*answer.status)
                                     .arg(masked(answer.body, address.fileName()));
    co_return AzureBlobDeleteResult{
        false, answer.status,
        answer.body.isEmpty() ? std::nullopt : std::optional<QString>(answer.body)};
}

// The position of each entry is its meaning, so unused headers must remain as empty lines. The 14
// entries joined here give 16 lines for an upload, whose three x-ms- headers take a line each, and
// 15 for a deletion with two.
QString AzureBlobService::sharedKeyStringToSign(const SignedRequest& request) {
    const QStringList items = {
        request.verb,
        QString(),  // Content-Encoding
        QString(),  // Content-Language
        request.contentLength > 0 ? QString::number(request.contentLength) : QString(),
        QString(),  // Content-MD5
        request.contentType,
        QString(),  // Date: the date travels in x-ms-date
        QString(),  // If-Modified-Since
        QString(),  // If-Match
        QString(),  // If-None-Match
        QString(),  // If-Unmodified-Since
        QString(),  // Range
        request.canonicalizedHeaders.join(QLatin1Char('\n')),
        request.canonicalizedResource,
    };
    return items.join(QLatin1Char('\n'));
}

Outcome<QString> AzureBlobService::signSharedKey(const QString& accountKey,
                                                 const QString& accountName,
                                                 const QString& stringToSign) {
    // Strict decoding refuses a key with stray characters. The default mode would skip them and
    // yield a different key, which would only show later as a rejected signature.
    const auto key = QByteArray::fromBase64Encoding(accountKey.toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!key) {
        // Never the key itself in the message: it ends up on the debug console.
        return Failure{QStringLiteral("The storage account key is not valid base64.")};
    }
    // HMAC-SHA256 over the UTF-8 text, keyed with the decoded bytes and not the base64 text. The
    // 32-byte result becomes 44 base64 characters in the header.
    const QByteArray signature =
        QMessageAuthenticationCode::hash(stringToSign.toUtf8(), *key, QCryptographicHash::Sha256);
    return QStringLiteral("SharedKey ") + accountName + QLatin1Char(':') +
           QString::fromLatin1(signature.toBase64());
}

// The header lines must stay sorted by name, with no space after the colon, as Shared Key
// canonicalization demands.
QString AzureBlobService::buildStringToSign(const QString& apiVersion,
                                            const QString& canonicalizedResource,
                                            qint64 contentLength, const QString& dateText) {
    return sharedKeyStringToSign({.verb = QStringLiteral("PUT"),
                                  .contentLength = contentLength,
                                  .contentType = QStringLiteral("image/jpeg"),
                                  .canonicalizedHeaders =
                                      {
                                          QStringLiteral("x-ms-blob-type:BlockBlob"),
                                          QStringLiteral("x-ms-date:") + dateText,
                                          QStringLiteral("x-ms-version:") + apiVersion,
                                      },
                                  .canonicalizedResource = canonicalizedResource});
}

Outcome<QString> AzureBlobService::buildAuthorizationHeader(
    const QString& accountKey, const QString& accountName, const QString& apiVersion,
    const QString& canonicalizedResource, qint64 contentLength, const QString& dateText) {
    return signSharedKey(
        accountKey, accountName,
        buildStringToSign(apiVersion, canonicalizedResource, contentLength, dateText));
}

// Drops every character outside letters, digits, underscore and hyphen: "AB 12/3" clocking in at
// millisecond 5000 gives "AB123_clock-in_5000.jpg". The time keeps repeated punches apart; the
// same identifier and direction within one millisecond would share a name.
QString AzureBlobService::buildBlobName(const QString& identifier, bool isClockIn) const {
    static const QRegularExpression removed(QStringLiteral("[^A-Za-z0-9_-]"));
    QString name = identifier;
    name.remove(removed);
    return name + (isClockIn ? QStringLiteral("_clock-in_") : QStringLiteral("_clock-out_")) +
           QString::number(clock_.now().toMSecsSinceEpoch()) + QStringLiteral(".jpg");
}

// Encodes segment by segment so that slashes stay separators: "a b/c" becomes "a%20b/c". Names
// from buildBlobName hold no character that needs encoding and pass unchanged.
QString AzureBlobService::encodeBlobName(const QString& blobName) {
    QStringList segments = blobName.split(QLatin1Char('/'));
    for (QString& segment : segments) {
        // What encodeURIComponent leaves alone: letters, digits and - _ . ! ~ * ' ( )
        segment = QString::fromLatin1(segment.toUtf8().toPercentEncoding("!~*'()"));
    }
    return segments.join(QLatin1Char('/'));
}

// The C locale keeps day and month names English whatever the device language. The conversion to
// UTC must come first because GMT is appended as plain text: 09:05 at UTC+2 becomes 07:05:00 GMT.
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
    // Strips all trailing slashes, so exactly one separates endpoint and container; a doubled
    // slash would become part of both the requested and the signed path.
    while (endpoint.endsWith(QLatin1Char('/'))) {
        endpoint.chop(1);
    }
    return QUrl(endpoint + QLatin1Char('/') + config.containerName + QLatin1Char('/') +
                encodedBlobName);
}

// The account, then the path of the address: for an emulator's path-style address that path
// starts with the account again, as the emulator expects.
QString AzureBlobService::canonicalResourceOf(const QString& accountName, const QUrl& blobAddress) {
    // For account "acct" and path "/selfies/a.jpg" this gives "/acct/selfies/a.jpg". The path
    // stays percent-encoded, as it is sent.
    return QLatin1Char('/') + accountName + blobAddress.path(QUrl::FullyEncoded);
}

QCoro::Task<Outcome<std::optional<AzureBlobService::AzureBlobConfig>>>
AzureBlobService::loadConfig() {
    // Seeding comes before reading, so a first run already finds the deployment values in the
    // store.
    const StepOutcome seeded = co_await seedTemporaryConfigIfNeeded();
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

// The account name alone stands for the whole set: once it is stored and not empty, none of the
// four entries is written here.
QCoro::Task<StepOutcome> AzureBlobService::seedTemporaryConfigIfNeeded() {
    const std::optional<QString> accountName = co_await store_.read(accountNameKey);
    if (accountName && !accountName->isEmpty()) {
        co_return Done{};
    }
    co_return co_await writeSettingsIntoStore();
}

QCoro::Task<StepOutcome> AzureBlobService::writeSettingsIntoStore() {
    // Stops at the first entry that cannot be saved. The message names the store key and leaves
    // out the value, which may be the account key.
    for (const StoreEntry& entry : storeEntries()) {
        if (!co_await store_.write(*entry.storeKey, *entry.settingValue)) {
            co_return Failure{
                QStringLiteral("The secure store could not save \"%1\".").arg(*entry.storeKey)};
        }
    }
    co_return Done{};
}

QCoro::Task<QStringList> AzureBlobService::settingsDifferingFromStore() {
    const std::optional<QString> storedAccount = co_await store_.read(accountNameKey);
    if (!storedAccount || storedAccount->isEmpty()) {
        co_return QStringList{};
    }
    QStringList differing;
    for (const StoreEntry& entry : storeEntries()) {
        const std::optional<QString> stored = co_await store_.read(*entry.storeKey);
        // An entry missing from the store compares unequal to any setting, so it is listed too
        // unless the setting is empty.
        if (!entry.settingValue->isEmpty() && stored != *entry.settingValue) {
            differing.append(QLatin1String(entry.settingName));
        }
    }
    co_return differing;
}

QStringList AzureBlobService::storageSettingNames() const {
    QStringList names;
    for (const StoreEntry& entry : storeEntries()) {
        names.append(QLatin1String(entry.settingName));
    }
    return names;
}

QStringList AzureBlobService::emptyStorageSettings() const {
    QStringList names;
    for (const StoreEntry& entry : storeEntries()) {
        if (entry.settingValue->isEmpty()) {
            names.append(QLatin1String(entry.settingName));
        }
    }
    return names;
}

// In the order the store is seeded.
QList<AzureBlobService::StoreEntry> AzureBlobService::storeEntries() const {
    // The entries point into settings_ and the static keys, so they must not be kept beyond the
    // life of this service.
    return {
        {&accountNameKey, "blobStorageAccountName", &settings_.blobStorageAccountName},
        {&accountKeyKey, "blobStorageAccountKey", &settings_.blobStorageAccountKey},
        {&containerNameKey, "blobStorageContainerName", &settings_.blobStorageContainerName},
        {&apiVersionKey, "blobStorageApiVersion", &settings_.blobStorageApiVersion},
    };
}

QNetworkAccessManager& AzureBlobService::deleteHttpClient() {
    if (!deleteHttpClient_) {
        deleteHttpClient_ = std::make_unique<QNetworkAccessManager>();
    }
    return *deleteHttpClient_;
}
