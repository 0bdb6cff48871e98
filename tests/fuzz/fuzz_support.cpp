#include "fuzz_support.h"

#include <sodium.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "http/http_exchange.h"

// Every target's set-up: silences the debug console (every rejected input would log), gives Qt
// an application and readies libsodium for the targets that seal or sign.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication application(*argc, *argv);
    return sodium_init() < 0 ? 1 : 0;
}

void invariantBroken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::optional<QJsonValue> jsonAnswer(const QByteArray& body) {
    const HttpExchange exchange = readAnswer(200, QString(), "application/json", body);
    if (exchange.failed) {
        return std::nullopt;
    }
    return exchange.body;
}
