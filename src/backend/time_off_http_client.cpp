#include "backend/time_off_http_client.h"

TimeOffHttpClient::TimeOffHttpClient(const DeploymentSettings& settings, const Clock& clock)
    : clock_(clock), transport_(settings, "Bearer") {}

QCoro::Task<Outcome<HttpExchange>> TimeOffHttpClient::send(QByteArray method, QString path,
                                                           QUrlQuery query,
                                                           std::optional<QByteArray> body) {
    QNetworkRequest request = transport_.request(path, query);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json");
    transport_.authorize(request);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    // A booking or a withdrawal must not be repeated by the stack's resend after a dropped
    // connection; only bodiless reads may share connections.
    const BackendTransport::Repeat repeat =
        body ? BackendTransport::Repeat::Never : BackendTransport::Repeat::Allowed;
    auto sent = transport_.exchange(std::move(request), std::move(method), std::move(path),
                                    std::move(body), repeat);
    // Only locals after this wait: the client may be gone.
    const HttpExchange exchange = co_await sent;
    if (exchange.failed) {
        co_return Failure{exchange.message};
    }
    co_return exchange;
}
