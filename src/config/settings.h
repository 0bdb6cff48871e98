#pragma once

#include <QString>
#include <QUrl>
#include <variant>

// Whether the on-screen keyboard is offered: always, never, or as the start decides.
enum class OnScreenKeyboard { on, off, automatic };

// Deployment settings: read once at start, never changed while the kiosk runs.
struct DeploymentSettings {
    QUrl backendBaseUrl;
    QString backendAccessToken;
    QUrl employeePictureBaseUrl;
    QString blobStorageAccountName;
    QString blobStorageAccountKey;
    QString blobStorageContainerName = QStringLiteral("shiftloom-selfies");
    QString blobStorageApiVersion = QStringLiteral("2021-06-08");
    // Empty: "https://" + account + ".blob.core.windows.net".
    QUrl blobStorageEndpoint;
    int requestTimeoutSeconds = 30;
    QString dataDir;
    QString cameraSource = QStringLiteral("system");
    QString locationNmeaFile;
    // The patch feed and the publisher's Ed25519 key (base64); both empty: no patches.
    QUrl updateFeedUrl;
    QString updatePublicKey;
    OnScreenKeyboard onScreenKeyboard = OnScreenKeyboard::automatic;
};

// Why the settings could not be used. Names the key, never its value.
struct SettingsError {
    QString key;
    QString reason;

    QString message() const;
};

using SettingsResult = std::variant<DeploymentSettings, SettingsError>;

// Where the settings file's path came from, so a refusal names what was tried.
enum class SettingsFileOrigin { configOption, defaultFile };

// Reads the INI file at path. defaultDataDir is used when the file names no dataDir.
SettingsResult loadDeploymentSettings(const QString& path, const QString& defaultDataDir,
                                      SettingsFileOrigin origin = SettingsFileOrigin::configOption);
