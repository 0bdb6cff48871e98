#include "fuzz_support.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "config/http_exchange.h"

void prepareFuzzing(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication application(*argc, *argv);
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
