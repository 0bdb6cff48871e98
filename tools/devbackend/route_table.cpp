/*
 * Puts one shared path, serve, between the HTTP server and the endpoint handlers. The add
 * functions wrap a handler in a lambda that remembers its method and access rule, and serve
 * applies both before calling it. The lambdas hold a pointer to the table, so it must stay at its
 * address while the server can dispatch requests.
 */
#include "route_table.h"

#include <QElapsedTimer>

#include "replies.h"
#include "sql.h"

RouteTable::RouteTable(QHttpServer& server, AccessCheck access, RequestLog& log)
    : server_(server), access_(std::move(access)), log_(log) {
    // Requests that match no route bypass serve, so this handler writes its own log line, with a
    // duration of 0.
    server_.setMissingHandler(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            refusal(HttpStatus::NotFound, QStringLiteral("No such endpoint."))
                .write(std::move(responder));
            log_.record(request, static_cast<int>(HttpStatus::NotFound), 0);
        });
}

void RouteTable::add(const QString& path, QHttpServerRequest::Method method, Access access,
                     RouteHandler handler) {
    // No method is given to the server, so a request with the wrong one still reaches serve and
    // gets its 405.
    server_.route(path, [this, method, access,
                         handler = std::move(handler)](const QHttpServerRequest& request) {
        return serve(request, method, access, handler);
    });
}

template <typename Captured>
void RouteTable::addCapturing(const QString& pattern, QHttpServerRequest::Method method,
                              Access access, RouteHandler handler) {
    // The lambda's first parameter type tells the server what "<arg>" may match. Its value is
    // dropped; a handler takes the path from the request.
    server_.route(pattern, [this, method, access, handler = std::move(handler)](
                               const Captured&, const QHttpServerRequest& request) {
        return serve(request, method, access, handler);
    });
}

void RouteTable::addFolder(const QString& prefix, QHttpServerRequest::Method method, Access access,
                           RouteHandler handler) {
    // A QString argument matches a single segment, so a further slash makes the route fail to
    // match.
    addCapturing<QString>(prefix + QStringLiteral("<arg>"), method, access, std::move(handler));
}

void RouteTable::addTree(const QString& prefix, QHttpServerRequest::Method method, Access access,
                         RouteHandler handler) {
    // A QUrl argument matches the rest of the path, slashes included.
    addCapturing<QUrl>(prefix + QStringLiteral("<arg>"), method, access, std::move(handler));
}

QHttpServerResponse RouteTable::serve(const QHttpServerRequest& request,
                                      QHttpServerRequest::Method method, Access access,
                                      const RouteHandler& handler) {
    QElapsedTimer timer;
    timer.start();
    // The inner lambda gathers every early return into one response, so refusals and database
    // failures are timed and logged like successes.
    QHttpServerResponse response = [&] {
        // Checked before the token, so a wrong method gives 405 even without one.
        if (request.method() != method) {
            return refusal(HttpStatus::MethodNotAllowed,
                           QStringLiteral("This endpoint does not accept that method."));
        }
        if (access == Access::Bearer && !access_.allows(request)) {
            return refusal(HttpStatus::Unauthorized,
                           QStringLiteral("A valid bearer token is required."));
        }
        try {
            return handler(request);
        } catch (const DatabaseError& error) {
            // The database's own message goes to the log; the client gets a general text.
            log_.note(QStringLiteral("database error: ") + QString::fromStdString(error.what()));
            return refusal(HttpStatus::InternalServerError,
                           QStringLiteral("The server could not complete the request."));
        }
    }();
    log_.record(request, static_cast<int>(response.statusCode()), timer.nsecsElapsed());
    return response;
}
