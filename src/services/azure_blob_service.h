#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

#include "config/settings.h"
#include "platform/curl_put.h"
#include "utils/outcome.h"

class Clock;
class KeyValueStore;
class QNetworkAccessManager;

// The outcome of one selfie upload.
struct AzureBlobUploadResult {
    // True only when the storage answered 201 Created.
    bool success = false;
    // The address of the stored blob; only on success.
    std::optional<QString> blobUrl;
    // The HTTP status, when an answer arrived.
    std::optional<int> statusCode;
    // On failure: the answer's body, the failure's text, or the missing configuration.
    std::optional<QString> errorMessage;
};

// The outcome of deleting one blob.
struct AzureBlobDeleteResult {
    // True only when the storage answered 202 Accepted.
    bool success = false;
    // The HTTP status, when an answer arrived.
    std::optional<int> statusCode;
    // On failure: the answer's body, the failure's text, or the missing configuration.
    std::optional<QString> errorMessage;
};

// Puts selfies into an Azure Blob Storage container with one Shared Key signed Put Blob request.
// The account settings live in the encrypted store, seeded once from the deployment settings.
// Uploads never throw: every outcome is an AzureBlobUploadResult.
//
class AzureBlobService {
  public:
    static inline const QString accountNameKey = QStringLiteral("azure_blob_account_name");
    static inline const QString accountKeyKey = QStringLiteral("azure_blob_account_key");
    static inline const QString containerNameKey = QStringLiteral("azure_blob_container_name");
    static inline const QString apiVersionKey = QStringLiteral("azure_blob_api_version");
    static inline const QString configurationUnavailable =
        QStringLiteral("Azure Blob configuration is unavailable.");

    AzureBlobService(const DeploymentSettings& settings, KeyValueStore& store, const Clock& clock);
    ~AzureBlobService();

    AzureBlobService(const AzureBlobService&) = delete;
    AzureBlobService& operator=(const AzureBlobService&) = delete;

    // identifier names the blob (a card id, or a temporary worker's phone digits).
    QCoro::Task<AzureBlobUploadResult> uploadClockSelfie(QString identifier, QByteArray imageBytes,
                                                         bool isClockIn);

    // Readies the upload's transport ahead of a punch; sends nothing and reads nothing.
    void prepareUpload() { blobHttpClient_.prepare(); }

    // Deletes a blob this service stored, by the address an upload gave back (a Shared Key
    // signed Delete Blob). The kiosk deletes no selfie; the diagnose removes its test photo.
    QCoro::Task<AzureBlobDeleteResult> deleteBlob(QString blobUrl);

    // The deployment settings whose values the store does not hold, by their setting names. The
    // store is seeded once, so a changed settings file is not used until it is written again.
    // A setting left empty in the file asks for nothing; an unseeded store differs in nothing.
    QCoro::Task<QStringList> settingsDifferingFromStore();

    // Writes the four storage settings into the store, seeded or not.
    QCoro::Task<StepOutcome> writeSettingsIntoStore();

    // The names of the four storage settings, in the order they are written; those left empty.
    QStringList storageSettingNames() const;
    QStringList emptyStorageSettings() const;

  private:
    friend class AzureBlobServiceTest;

    struct AzureBlobConfig {
        QString accountName;
        QString accountKey;
        QString containerName;
        QString apiVersion;
    };

    // One line per header the Shared Key scheme signs for a request without a Date header.
    struct SignedRequest {
        QString verb;
        qint64 contentLength = 0;  // 0: the line stays empty
        QString contentType;
        QStringList canonicalizedHeaders;
        QString canonicalizedResource;
    };
    static QString sharedKeyStringToSign(const SignedRequest& request);
    static Outcome<QString> signSharedKey(const QString& accountKey, const QString& accountName,
                                          const QString& stringToSign);
    static QString buildStringToSign(const QString& apiVersion,
                                     const QString& canonicalizedResource, qint64 contentLength,
                                     const QString& dateText);
    // A Failure when accountKey is not base64.
    static Outcome<QString> buildAuthorizationHeader(const QString& accountKey,
                                                     const QString& accountName,
                                                     const QString& apiVersion,
                                                     const QString& canonicalizedResource,
                                                     qint64 contentLength, const QString& dateText);
    QString buildBlobName(const QString& identifier, bool isClockIn) const;
    static QString encodeBlobName(const QString& blobName);
    QString httpDate() const;
    QUrl blobAddress(const AzureBlobConfig& config, const QString& encodedBlobName) const;
    static QString canonicalResourceOf(const QString& accountName, const QUrl& blobAddress);

    // Nothing when an entry is missing or empty; a Failure when the store could not be seeded.
    QCoro::Task<Outcome<std::optional<AzureBlobConfig>>> loadConfig();
    QCoro::Task<StepOutcome> seedTemporaryConfigIfNeeded();
    // Each store key with the deployment setting that seeds it.
    struct StoreEntry {
        const QString* storeKey;
        const char* settingName;
        const QString* settingValue;
    };
    QList<StoreEntry> storeEntries() const;
    CurlPut& blobHttpClient() { return blobHttpClient_; }
    // The diagnose's Delete Blob only: made at its first use.
    QNetworkAccessManager& deleteHttpClient();

    DeploymentSettings settings_;
    KeyValueStore& store_;
    const Clock& clock_;
    std::unique_ptr<QNetworkAccessManager> deleteHttpClient_;
    // Declared last: destroyed first, it cancels a running upload while the rest still exists.
    CurlPut blobHttpClient_;
};
