#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <optional>
#include <stdexcept>

#include "config/settings.h"
#include "http/http_exchange.h"

class Clock;

// The HTTP client's own failure (no answer, or a status outside 200 to 299). Its text form is
// the message alone.
class TimeOffClientError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The transport of the time-off and supervisor calls: one network manager for the process, and
// for every call a request of its own with the default headers ("Content-Type" and "Accept"
// application/json, the bearer token), the time-out and no redirect. No cookie, credential or
// cache entry is kept or sent, so nothing passes from one call to the next.
//
// A call still running when the client is destroyed ends as a TimeOffClientError; the waiting
// coroutine resumes inside the destructor and must not use the client again.
class TimeOffHttpClient {
  public:
    TimeOffHttpClient(const DeploymentSettings& settings, const Clock& clock);
    ~TimeOffHttpClient();

    TimeOffHttpClient(const TimeOffHttpClient&) = delete;
    TimeOffHttpClient& operator=(const TimeOffHttpClient&) = delete;

    // Sends method to path (with query, in its order) and waits. Throws TimeOffClientError when
    // the client fails; any status from 200 to 299 is returned for the caller to judge.
    QCoro::Task<HttpExchange> send(QByteArray method, QString path, QUrlQuery query = {},
                                   std::optional<QByteArray> body = std::nullopt);

    const Clock& clock() const { return clock_; }

  private:
    QUrl baseUrl_;
    QByteArray bearer_;
    int timeoutSeconds_;
    const Clock& clock_;
    QNetworkAccessManager manager_;
    // Calls with a body, each on a connection of its own (makeUnrepeatable).
    QNetworkAccessManager unrepeatableManager_;
};
