#include "config/settings.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

#include "config/update_feed_settings.h"

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// An absolute https address; plain http only towards this machine.
bool isAcceptedServiceUrl(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

class Reader {
  public:
    explicit Reader(QSettings& ini) : ini_(ini) {}

    std::optional<SettingsError> text(const char* key, QString& out, bool required) {
        const QString value = ini_.value(QLatin1String(key)).toString().trimmed();
        if (value.isEmpty()) {
            if (required) {
                return SettingsError{QLatin1String(key), QStringLiteral("is missing")};
            }
            return std::nullopt;
        }
        out = value;
        return std::nullopt;
    }

    std::optional<SettingsError> url(const char* key, QUrl& out, bool required) {
        QString value;
        if (auto error = text(key, value, required)) {
            return error;
        }
        if (value.isEmpty()) {
            return std::nullopt;
        }
        const QUrl parsed(value, QUrl::StrictMode);
        if (!isAcceptedServiceUrl(parsed)) {
            return SettingsError{QLatin1String(key),
                                 QStringLiteral("must be an absolute https address "
                                                "(http only for this machine)")};
        }
        out = parsed;
        return std::nullopt;
    }

    std::optional<SettingsError> positiveInt(const char* key, int& out) {
        const QVariant value = ini_.value(QLatin1String(key));
        if (!value.isValid()) {
            return std::nullopt;
        }
        bool ok = false;
        const int parsed = value.toString().trimmed().toInt(&ok);
        if (!ok || parsed <= 0) {
            return SettingsError{QLatin1String(key), QStringLiteral("must be a positive number")};
        }
        out = parsed;
        return std::nullopt;
    }

  private:
    QSettings& ini_;
};

}  // namespace

QString SettingsError::message() const {
    return QStringLiteral("Setting \"%1\" %2.").arg(key, reason);
}

SettingsResult loadDeploymentSettings(const QString& path, const QString& defaultDataDir) {
    if (!QFileInfo(path).isReadable()) {
        return SettingsError{QStringLiteral("--config"),
                             QStringLiteral("names a file that cannot be read")};
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        return SettingsError{QStringLiteral("--config"),
                             QStringLiteral("names a file that is not a valid INI file")};
    }

    DeploymentSettings settings;
    Reader read(ini);
    const std::optional<SettingsError> errors[] = {
        read.url("backendBaseUrl", settings.backendBaseUrl, true),
        read.text("backendAccessToken", settings.backendAccessToken, true),
        read.url("employeePictureBaseUrl", settings.employeePictureBaseUrl, false),
        read.text("blobStorageAccountName", settings.blobStorageAccountName, false),
        read.text("blobStorageAccountKey", settings.blobStorageAccountKey, false),
        read.text("blobStorageContainerName", settings.blobStorageContainerName, false),
        read.text("blobStorageApiVersion", settings.blobStorageApiVersion, false),
        read.url("blobStorageEndpoint", settings.blobStorageEndpoint, false),
        read.positiveInt("requestTimeoutSeconds", settings.requestTimeoutSeconds),
        read.text("dataDir", settings.dataDir, false),
        read.text("cameraSource", settings.cameraSource, false),
        read.text("locationNmeaFile", settings.locationNmeaFile, false),
        read.url("updateFeedUrl", settings.updateFeedUrl, false),
        read.text("updatePublicKey", settings.updatePublicKey, false),
        updateFeedProblem(settings),
    };
    for (const auto& error : errors) {
        if (error) {
            return *error;
        }
    }
    if (settings.cameraSource != QLatin1String("system") &&
        settings.cameraSource != QLatin1String("simulated")) {
        return SettingsError{QStringLiteral("cameraSource"),
                             QStringLiteral("must be \"system\" or \"simulated\"")};
    }
    if (settings.dataDir.isEmpty()) {
        settings.dataDir = defaultDataDir;
    }
    return settings;
}
