/*
 * Checks that the update feed address and its public key are either both set or both absent, and
 * decodes the key. updatePublicKeyBytes does not check again, so its result is sure to be 32 bytes
 * or empty only for settings that pass updateFeedProblem.
 */
#include "config/update_feed_settings.h"

#include "config/settings.h"

namespace {

constexpr qsizetype kPublicKeyBytes = 32;

}  // namespace

std::optional<SettingsError> updateFeedProblem(const DeploymentSettings& settings) {
    if (settings.updateFeedUrl.isEmpty() && settings.updatePublicKey.isEmpty()) {
        return std::nullopt;
    }
    if (settings.updatePublicKey.isEmpty()) {
        return SettingsError{QStringLiteral("updatePublicKey"),
                             QStringLiteral("is missing (updateFeedUrl needs it)")};
    }
    if (settings.updateFeedUrl.isEmpty()) {
        return SettingsError{QStringLiteral("updateFeedUrl"),
                             QStringLiteral("is missing (updatePublicKey needs it)")};
    }
    // Strict decoding gives up at a stray character. A key of 32 bytes takes 44 base64 characters
    // with padding, so a truncated one fails the size check.
    const auto key = QByteArray::fromBase64Encoding(settings.updatePublicKey.toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!key || key.decoded.size() != kPublicKeyBytes) {
        return SettingsError{QStringLiteral("updatePublicKey"),
                             QStringLiteral("must be 32 bytes in base64")};
    }
    return std::nullopt;
}

QByteArray updatePublicKeyBytes(const DeploymentSettings& settings) {
    if (settings.updateFeedUrl.isEmpty()) {
        return {};
    }
    return QByteArray::fromBase64(settings.updatePublicKey.toLatin1());
}
