#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

#include "config/settings.h"
#include "http/http_exchange.h"

// What the backend's clients share: the base address, the time-out, the bearer header and one
// way to send a request and wait for its answer.
//
// A call still running when the transport is destroyed ends as a failed exchange; the waiting
// coroutine resumes inside the destructor and must not use its client again.
class BackendTransport {
  public:
    // Never: a request whose repetition does harm (a second punch, a second booking).
    enum class Repeat { Allowed, Never };

    // bearerScheme is the word before the token in the Authorization header.
    BackendTransport(const DeploymentSettings& settings, const QByteArray& bearerScheme);
    ~BackendTransport();

    BackendTransport(const BackendTransport&) = delete;
    BackendTransport& operator=(const BackendTransport&) = delete;

    // A request for path (with query, in its order) under the base address, with the time-out
    // and no redirect followed.
    QNetworkRequest request(const QString& path, const QUrlQuery& query = {}) const;
    // Adds the bearer token; each client places it where its headers have always had it.
    void authorize(QNetworkRequest& request) const;

    // Sends method with body and waits for the answer. Reads its members before the wait only.
    QCoro::Task<HttpExchange> exchange(QNetworkRequest request, QByteArray method, QString path,
                                       std::optional<QByteArray> body = std::nullopt,
                                       Repeat repeat = Repeat::Allowed);

  private:
    QUrl baseUrl_;
    QByteArray bearer_;
    int timeoutSeconds_;
    QNetworkAccessManager manager_;
    // Requests that must never be sent twice go through a manager of their own, so they never
    // ride on a kept-alive connection that the server may already have dropped.
    QNetworkAccessManager unrepeatableManager_;
};
