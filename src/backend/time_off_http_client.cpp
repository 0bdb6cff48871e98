#include "backend/time_off_http_client.h"

#include <QNetworkReply>

TimeOffHttpClient::TimeOffHttpClient(const DeploymentSettings& settings, const Clock& clock)
    : baseUrl_(settings.backendBaseUrl)
    , bearer_("Bearer " + settings.backendAccessToken.toUtf8())
    , timeoutSeconds_(settings.requestTimeoutSeconds)
    , clock_(clock) {}

TimeOffHttpClient::~TimeOffHttpClient() {
    abortRunningReplies(manager_);
    abortRunningReplies(unrepeatableManager_);
}

QCoro::Task<HttpExchange> TimeOffHttpClient::send(QByteArray method, QString path, QUrlQuery query,
                                                  std::optional<QByteArray> body) {
    QUrl url = endpointUrl(baseUrl_, path);
    if (!query.isEmpty()) {
        url.setQuery(query);
    }
    QNetworkRequest request = makeHttpRequest(url, timeoutSeconds_);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", bearer_);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    // A booking or a withdrawal must not be repeated by the stack's resend after a dropped
    // connection; only bodiless reads may share connections.
    QNetworkReply* reply = nullptr;
    if (body) {
        QIODevice* once = makeUnrepeatable(request, *body);
        reply = unrepeatableManager_.sendCustomRequest(request, method, once);
        once->setParent(reply);
    } else {
        reply = manager_.sendCustomRequest(request, method);
    }
    // Only locals after this wait: the client may be gone.
    const HttpExchange exchange =
        co_await awaitExchange(reply, QString::fromLatin1(method), path, timeoutSeconds_);
    if (exchange.failed) {
        throw TimeOffClientError(exchange.message.toStdString());
    }
    co_return exchange;
}
