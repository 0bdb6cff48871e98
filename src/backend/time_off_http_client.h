#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrlQuery>
#include <optional>

#include "backend/backend_transport.h"
#include "config/settings.h"
#include "http/http_exchange.h"
#include "utils/outcome.h"

class Clock;

// The transport of the time-off and supervisor calls: for every call a request of its own with
// the default headers ("Content-Type" and "Accept" application/json, the bearer token), the
// time-out and no redirect. No cookie, credential or cache entry is kept or sent, so nothing
// passes from one call to the next.
//
// A call still running when the client is destroyed fails; the waiting coroutine resumes inside
// the destructor and must not use the client again.
class TimeOffHttpClient {
  public:
    TimeOffHttpClient(const DeploymentSettings& settings, const Clock& clock);

    // Sends method to path (with query, in its order) and waits. Fails with the exchange's own
    // message when there is no answer or its status lies outside 200 to 299; any status from
    // 200 to 299 is returned for the caller to judge.
    QCoro::Task<Outcome<HttpExchange>> send(QByteArray method, QString path, QUrlQuery query = {},
                                            std::optional<QByteArray> body = std::nullopt);

    const Clock& clock() const { return clock_; }

  private:
    const Clock& clock_;
    BackendTransport transport_;
};
