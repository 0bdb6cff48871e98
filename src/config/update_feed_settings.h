#pragma once

#include <QByteArray>
#include <optional>

struct DeploymentSettings;
struct SettingsError;

// The feed address and its public key come together or not at all; the key is 32 bytes.
std::optional<SettingsError> updateFeedProblem(const DeploymentSettings& settings);

// The 32 bytes of updatePublicKey; empty when no feed is configured.
QByteArray updatePublicKeyBytes(const DeploymentSettings& settings);
