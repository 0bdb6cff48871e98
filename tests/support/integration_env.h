#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The services that the CTest fixtures start for tests labelled "integration". A test names the
// fixture it needs: kiosk_add_test(name SOURCES ... LABELS integration FIXTURES devbackend
// azurite). The fixtures write their addresses under the build tree (KIOSK_INTEGRATION_DIR
// overrides where).

// The development backend (fixture "devbackend"), seeded afresh for each test run. Tests that
// punch or book time off should use a temporary worker they sign up themselves, so tests running
// in parallel never change each other's employees.
struct DevBackendEnv {
    QUrl baseUrl;         // http://127.0.0.1:PORT/ (ends with "/")
    QUrl pictureBaseUrl;  // baseUrl + "pictures/"
    QString token;        // the bearer token it accepts
    QString logFile;      // its request log
    QString feedDir;      // a folder it serves as static files under feedUrl
    QUrl feedUrl;         // baseUrl + "feed/"
};

// Azurite's blob service (fixture "azurite") with the selfie container created, in memory only.
struct AzuriteEnv {
    QUrl blobEndpoint;  // path style: http://127.0.0.1:PORT/devstoreaccount1
    QString accountName;
    QString accountKey;
    QString containerName;
};

// What the fixture wrote, or nothing when it has not run.
std::optional<DevBackendEnv> devBackendEnv();
std::optional<AzuriteEnv> azuriteEnv();
