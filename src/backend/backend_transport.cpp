/*
 * Builds requests from the shared settings and sends them through one of two network managers,
 * chosen by whether the request may be repeated. The caller makes a request, authorizes it if
 * needed, and hands it to the exchange, which waits for the reply.
 */
#include "backend/backend_transport.h"

#include <QNetworkReply>

BackendTransport::BackendTransport(const DeploymentSettings& settings,
                                   const QByteArray& bearerScheme)
    : baseUrl_(settings.backendBaseUrl)
    , bearer_(bearerScheme + ' ' + settings.backendAccessToken.toUtf8())
    , timeoutSeconds_(settings.requestTimeoutSeconds) {}

BackendTransport::~BackendTransport() {
    // Aborting here, while both managers and the other members still exist, lets the waiting
    // coroutines finish before anything is torn down.
    abortRunningReplies(manager_);
    abortRunningReplies(unrepeatableManager_);
}

QNetworkRequest BackendTransport::request(const QString& path, const QUrlQuery& query) const {
    QUrl url = endpointUrl(baseUrl_, path);
    // Setting an empty query would wipe out one that the path itself brought along.
    if (!query.isEmpty()) {
        url.setQuery(query);
    }
    return makeHttpRequest(url, timeoutSeconds_);
}

void BackendTransport::authorize(QNetworkRequest& request) const {
    request.setRawHeader("Authorization", bearer_);
}

QCoro::Task<HttpExchange> BackendTransport::exchange(QNetworkRequest request, QByteArray method,
                                                     QString path, std::optional<QByteArray> body,
                                                     Repeat repeat) {
    QNetworkReply* reply = nullptr;
    if (!body) {
        reply = manager_.sendCustomRequest(request, method);
    } else if (repeat == Repeat::Allowed) {
        reply = manager_.sendCustomRequest(request, method, *body);
    } else {
        QIODevice* once = makeUnrepeatable(request, *body);
        reply = unrepeatableManager_.sendCustomRequest(request, method, once);
        // The reply reads the body from this device while sending, so the device is owned by the
        // reply and goes with it.
        once->setParent(reply);
    }
    // Only locals after this wait: the transport may be gone.
    co_return co_await awaitExchange(reply, QString::fromLatin1(method), path, timeoutSeconds_);
}
