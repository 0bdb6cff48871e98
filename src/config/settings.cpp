/*
 * Reads the deployment INI file into a DeploymentSettings, or returns a single SettingsError
 * saying what is wrong. Reader fills the struct key by key over its built-in defaults, then
 * checkShape tests the values that end up in headers, host names and addresses. The first problem
 * in reading order wins, and no partly filled settings leave the loader. The fallback data
 * directory is filled in last, once everything else has passed.
 */
#include "config/settings.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>

#include "config/update_feed_settings.h"
#include "http/http_exchange.h"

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

// The token goes into a header: a space, a line break or any other control character there
// would let the settings write headers of their own.
bool isHeaderToken(const QString& text) {
    // Both bounds are exclusive, so the accepted range runs from "!" (0x21) to "~" (0x7E) and text
    // outside ASCII is refused. An empty text would pass; the loader has already refused a missing
    // token.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
}

// Azure account keys are 64 random bytes, written as 88 characters of standard base64.
bool isStorageAccountKey(const QString& text) {
    // 64 bytes are 21 groups of three and one byte over: 22 groups of four characters, or 88, the
    // last two being "=".
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9+/]{86}==$"));
    if (!shape.match(text).hasMatch()) {
        return false;
    }
    const auto key =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return key && key.decoded.size() == 64;
}

// Finds the pattern anywhere in the text, so each caller must anchor it with "^" and "$" to test
// the whole value.
bool matches(const QString& text, const char* pattern) {
    return QRegularExpression(QLatin1String(pattern)).match(text).hasMatch();
}

// Runs after all keys were read, so it also tests the defaults of the container and the version.
// The account name and key are optional and are tested when they are not empty.
std::optional<SettingsError> checkShape(const DeploymentSettings& settings) {
    if (!isHeaderToken(settings.backendAccessToken)) {
        return SettingsError{QStringLiteral("backendAccessToken"),
                             QStringLiteral("must be printable text without spaces or control "
                                            "characters")};
    }
    if (!settings.blobStorageAccountKey.isEmpty() &&
        !isStorageAccountKey(settings.blobStorageAccountKey)) {
        return SettingsError{QStringLiteral("blobStorageAccountKey"),
                             QStringLiteral("must be the 88 characters of base64 of a 64-byte "
                                            "storage account key")};
    }
    // The account names a host and goes into the signature header; the container and the
    // version go into the address and a header: only the forms the storage itself accepts.
    if (!settings.blobStorageAccountName.isEmpty() &&
        !matches(settings.blobStorageAccountName, "^[a-z0-9]{3,24}$")) {
        return SettingsError{QStringLiteral("blobStorageAccountName"),
                             QStringLiteral("must be 3 to 24 lower-case letters and digits")};
    }
    // One first character, 1 to 61 in the middle and one last give 3 to 63. The lookahead refuses
    // two hyphens in a row: "a-b" passes, "a--b" and "ab-" do not.
    if (!matches(settings.blobStorageContainerName, "^(?!.*--)[a-z0-9][a-z0-9-]{1,61}[a-z0-9]$")) {
        return SettingsError{QStringLiteral("blobStorageContainerName"),
                             QStringLiteral("must be 3 to 63 lower-case letters, digits and "
                                            "single hyphens")};
    }
    if (!matches(settings.blobStorageApiVersion, "^[0-9]{4}-[0-9]{2}-[0-9]{2}$")) {
        return SettingsError{QStringLiteral("blobStorageApiVersion"),
                             QStringLiteral("must be a date such as 2021-06-08")};
    }
    return std::nullopt;
}

// Reads single keys into fields the caller owns. Each method returns an error or nothing, and
// leaves the field untouched when an optional key is absent or the value is refused, which is how
// the struct's defaults survive. It holds the QSettings by reference, so that object must outlive
// it.
class Reader {
  public:
    explicit Reader(QSettings& ini) : ini_(ini) {}

    std::optional<SettingsError> text(const char* key, QString& out, bool required) {
        const QString value = ini_.value(QLatin1String(key)).toString().trimmed();
        // A key with nothing or just spaces after the "=" is treated like a missing key.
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
        // An optional address that is absent ends here; without this check the empty text would be
        // refused as not absolute.
        if (value.isEmpty()) {
            return std::nullopt;
        }
        // Strict parsing refuses a malformed address where the tolerant mode would try to repair
        // it.
        const QUrl parsed(value, QUrl::StrictMode);
        if (!isAcceptedServiceUrl(parsed)) {
            return SettingsError{QLatin1String(key),
                                 QStringLiteral("must be an absolute https address "
                                                "(http only for this machine)")};
        }
        out = parsed;
        return std::nullopt;
    }

    std::optional<SettingsError> intInRange(const char* key, int& out, int lowest, int highest) {
        const QVariant value = ini_.value(QLatin1String(key));
        // An absent key keeps the default, but a key that is present must hold a number: "abc" or
        // "30s" is refused rather than replaced by the default.
        if (!value.isValid()) {
            return std::nullopt;
        }
        bool ok = false;
        const int parsed = value.toString().trimmed().toInt(&ok);
        // Both limits are allowed values. A number too large for an int also clears ok and gets
        // the same message.
        if (!ok || parsed < lowest || parsed > highest) {
            return SettingsError{
                QLatin1String(key),
                QStringLiteral("must be a whole number from %1 to %2").arg(lowest).arg(highest)};
        }
        out = parsed;
        return std::nullopt;
    }

  private:
    QSettings& ini_;
};

std::optional<SettingsError> readOnScreenKeyboard(QSettings& ini, OnScreenKeyboard& out) {
    // Case and surrounding spaces don't matter, so " ON " reads as on; a missing or empty key
    // means automatic.
    const QString value =
        ini.value(QLatin1String("onScreenKeyboard")).toString().trimmed().toLower();
    if (value.isEmpty() || value == QLatin1String("auto")) {
        out = OnScreenKeyboard::automatic;
    } else if (value == QLatin1String("on")) {
        out = OnScreenKeyboard::on;
    } else if (value == QLatin1String("off")) {
        out = OnScreenKeyboard::off;
    } else {
        return SettingsError{QStringLiteral("onScreenKeyboard"),
                             QStringLiteral("must be \"on\", \"off\" or \"auto\"")};
    }
    return std::nullopt;
}

// The file itself is refused: named as it was found, given by --config or the default one.
SettingsError settingsFileError(const QString& path, SettingsFileOrigin origin,
                                const QString& fault) {
    const QString reason = origin == SettingsFileOrigin::configOption
                               ? QStringLiteral("names the file \"%1\", which %2")
                               : QStringLiteral("is not given, and the default file \"%1\" %2");
    // Both values go in with one arg() call, so a path that itself contains "%2" is not filled in
    // a second time.
    return SettingsError{QStringLiteral("--config"), reason.arg(path, fault)};
}

}  // namespace

// The reason must read on from the key: "backendAccessToken" with "is missing" gives: Setting
// "backendAccessToken" is missing.
QString SettingsError::message() const {
    return QStringLiteral("Setting \"%1\" %2.").arg(key, reason);
}

SettingsResult loadDeploymentSettings(const QString& path, const QString& defaultDataDir,
                                      SettingsFileOrigin origin) {
    // Checked first because QSettings treats a file that does not exist as an empty one; the user
    // would then be told of a missing key instead of the wrong path.
    if (!QFileInfo(path).isReadable()) {
        return settingsFileError(path, origin, QStringLiteral("cannot be read"));
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        return settingsFileError(path, origin, QStringLiteral("is not a valid INI file"));
    }

    DeploymentSettings settings;
    Reader read(ini);
    // A braced list is evaluated from left to right, and updateFeedProblem relies on that: it
    // takes the whole struct and must stay below the two update keys. All entries run even after
    // one fails, and the order also decides which error is reported.
    const std::optional<SettingsError> errors[] = {
        read.url("backendBaseUrl", settings.backendBaseUrl, true),
        read.text("backendAccessToken", settings.backendAccessToken, true),
        read.url("employeePictureBaseUrl", settings.employeePictureBaseUrl, false),
        read.text("blobStorageAccountName", settings.blobStorageAccountName, false),
        read.text("blobStorageAccountKey", settings.blobStorageAccountKey, false),
        read.text("blobStorageContainerName", settings.blobStorageContainerName, false),
        read.text("blobStorageApiVersion", settings.blobStorageApiVersion, false),
        read.url("blobStorageEndpoint", settings.blobStorageEndpoint, false),
        read.intInRange("requestTimeoutSeconds", settings.requestTimeoutSeconds,
                        kMinRequestTimeoutSeconds, kMaxRequestTimeoutSeconds),
        read.text("dataDir", settings.dataDir, false),
        read.text("cameraSource", settings.cameraSource, false),
        read.text("locationNmeaFile", settings.locationNmeaFile, false),
        read.url("updateFeedUrl", settings.updateFeedUrl, false),
        read.text("updatePublicKey", settings.updatePublicKey, false),
        updateFeedProblem(settings),
        readOnScreenKeyboard(ini, settings.onScreenKeyboard),
    };
    for (const auto& error : errors) {
        if (error) {
            return *error;
        }
    }
    // Shapes are tested once reading has succeeded, so a missing required key is reported as
    // missing and not as badly formed.
    if (const std::optional<SettingsError> error = checkShape(settings)) {
        return *error;
    }
    // The comparison is case-sensitive, unlike the one for the keyboard: "System" is refused. An
    // absent key passes through its default, "system".
    if (settings.cameraSource != QLatin1String("system") &&
        settings.cameraSource != QLatin1String("simulated")) {
        return SettingsError{QStringLiteral("cameraSource"),
                             QStringLiteral("must be \"system\" or \"simulated\"")};
    }
    // dataDir has no default in the struct, so empty here means that the file named none.
    if (settings.dataDir.isEmpty()) {
        settings.dataDir = defaultDataDir;
    }
    return settings;
}
