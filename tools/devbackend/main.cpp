/*
 * Brings the server up in a fixed order: options, database, routes, listening socket, event loop.
 * A failure before the loop ends in refuse, whose result becomes the process exit code. The
 * endpoint groups share one RouteTable, which registers their handlers on the server and writes to
 * the same log.
 */
#include <QGuiApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <cstdio>

#include "backend_options.h"
#include "card_endpoints.h"
#include "database.h"
#include "date_texts.h"
#include "feed_endpoints.h"
#include "picture_endpoints.h"
#include "request_log.h"
#include "route_table.h"
#include "temp_worker_endpoints.h"
#include "time_off_endpoints.h"
#include "timesheet_endpoints.h"

namespace {

// Lets main print and leave in one statement. Exit code 0 marks text that was asked for and goes
// to stdout; other codes send it to stderr.
int refuse(const QString& text, int exitCode) {
    std::fputs(text.toUtf8().constData(), exitCode == 0 ? stdout : stderr);
    std::fputc('\n', exitCode == 0 ? stdout : stderr);
    return exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The pictures are painted with fonts, which need a GUI application but never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // Must run before QGuiApplication is constructed, because its constructor picks the
        // platform plugin. A value already in the environment wins.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kiosk-devbackend"));

    const OptionsResult parsed = parseBackendOptions(QCoreApplication::arguments());
    if (const auto* refusal = std::get_if<OptionsRefusal>(&parsed)) {
        return refuse(refusal->text, refusal->exitCode);
    }
    const BackendOptions& options = std::get<BackendOptions>(parsed);

    OpenedDatabase database =
        openBackendDatabase(options.databasePath, options.reset, DateTexts::wallClockNow());
    if (!database.error.isEmpty()) {
        return refuse(database.error, 1);
    }

    // The log and server come before the table, which keeps references to both. The table must
    // live until exec returns, since its routes call back into it.
    RequestLog log;
    QHttpServer server;
    RouteTable routes(server, AccessCheck(options.token.toUtf8()), log);
    addCardEndpoints(routes, database.db);
    addTimesheetEndpoints(routes, database.db);
    addTempWorkerEndpoints(routes, database.db);
    addTimeOffEndpoints(routes, database.db);
    addPictureEndpoints(routes, database.db);
    if (!options.feedDir.isEmpty()) {
        addFeedEndpoints(routes, options.feedDir);
    }

    // Port 0 asks the system for a free port, so the returned number is the one to report; a
    // returned 0 means listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, options.port);
    if (port == 0) {
        return refuse(QStringLiteral("Cannot listen on 127.0.0.1:%1.").arg(options.port), 1);
    }
    // The first line is read by scripts that started us with --port 0.
    log.note(QStringLiteral("listening on 127.0.0.1:%1").arg(port));
    log.note(
        QStringLiteral("database %1%2")
            .arg(options.databasePath, database.seeded ? QStringLiteral(" (seeded)") : QString()));
    return app.exec();
}
