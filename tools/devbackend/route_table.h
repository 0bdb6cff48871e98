#pragma once

#include <QHttpServer>
#include <functional>

#include "access_check.h"
#include "request_log.h"

enum class Access { Open, Bearer };

using RouteHandler = std::function<QHttpServerResponse(const QHttpServerRequest&)>;

// Registers the endpoints with what every one of them needs: the method check (405), the bearer
// check (401), the request log line and a 500 when the database fails. Unknown paths get 404.
class RouteTable {
  public:
    RouteTable(QHttpServer& server, AccessCheck access, RequestLog& log);

    void add(const QString& path, QHttpServerRequest::Method method, Access access,
             RouteHandler handler);
    // A route whose last segment is a file name: prefix "/pictures/" serves "/pictures/NAME".
    void addFolder(const QString& prefix, QHttpServerRequest::Method method, Access access,
                   RouteHandler handler);
    // A route for every path below prefix, however deep: "/feed/" serves "/feed/files/a/b".
    void addTree(const QString& prefix, QHttpServerRequest::Method method, Access access,
                 RouteHandler handler);

  private:
    // A route whose pattern captures one argument of type Captured, which the handler ignores.
    template <typename Captured>
    void addCapturing(const QString& pattern, QHttpServerRequest::Method method, Access access,
                      RouteHandler handler);
    QHttpServerResponse serve(const QHttpServerRequest& request, QHttpServerRequest::Method method,
                              Access access, const RouteHandler& handler);

    QHttpServer& server_;
    AccessCheck access_;
    RequestLog& log_;
};
