#include "fuzz_support.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

void prepareFuzzing(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication application(*argc, *argv);
}

void invariantBroken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
