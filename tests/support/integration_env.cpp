/*
 * Reads the connection details of the integration services from the files their fixtures leave
 * behind. Both public functions go through readEnvFile(), which parses a file named after the
 * service, and then map its keys to a typed struct. Nothing is cached, so each call reads the file
 * again.
 */
#include "integration_env.h"

#include <QFile>
#include <QHash>

namespace {

QString integrationDir() {
    // The environment variable wins over the path compiled in, and an empty one counts as unset.
    const QString overridden = qEnvironmentVariable("KIOSK_INTEGRATION_DIR");
    return overridden.isEmpty() ? QStringLiteral(KIOSK_INTEGRATION_DIR) : overridden;
}

// KEY=VALUE lines, as the service scripts write them.
std::optional<QHash<QString, QString>> readEnvFile(const QString& service) {
    QFile file(integrationDir() + QLatin1Char('/') + service + QLatin1Char('/') + service +
               QStringLiteral(".env"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    QHash<QString, QString> values;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" (-1) and lines with no key before it (0). The split is at the
        // first "=", so "KEY=ab==" gives "KEY" and "ab==", which keeps base64 padding whole. A
        // repeated key keeps its last value.
        if (equals > 0) {
            values.insert(line.left(equals), line.mid(equals + 1));
        }
    }
    return values;
}

}  // namespace

std::optional<DevBackendEnv> devBackendEnv() {
    const auto values = readEnvFile(QStringLiteral("devbackend"));
    if (!values) {
        return std::nullopt;
    }
    // A key absent from the file becomes an empty string or URL; only an unopened file gives
    // nothing.
    return DevBackendEnv{QUrl(values->value(QStringLiteral("DEVBACKEND_BASE_URL"))),
                         QUrl(values->value(QStringLiteral("DEVBACKEND_PICTURE_BASE_URL"))),
                         values->value(QStringLiteral("DEVBACKEND_TOKEN")),
                         values->value(QStringLiteral("DEVBACKEND_LOG")),
                         values->value(QStringLiteral("DEVBACKEND_FEED_DIR")),
                         QUrl(values->value(QStringLiteral("DEVBACKEND_FEED_URL")))};
}

std::optional<AzuriteEnv> azuriteEnv() {
    const auto values = readEnvFile(QStringLiteral("azurite"));
    if (!values) {
        return std::nullopt;
    }
    return AzuriteEnv{QUrl(values->value(QStringLiteral("AZURITE_BLOB_ENDPOINT"))),
                      values->value(QStringLiteral("AZURITE_ACCOUNT_NAME")),
                      values->value(QStringLiteral("AZURITE_ACCOUNT_KEY")),
                      values->value(QStringLiteral("AZURITE_CONTAINER"))};
}
