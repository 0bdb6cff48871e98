/*
 * Fetches the supervisor list with one GET and turns the exchange into models or a failure.
 */
#include "services/supervisor_service.h"

#include "models/time_off_refusal.h"

namespace {

const QString kSupervisorsPath = QStringLiteral("/BookTimeOff/GetSupervisors");

Outcome<QList<SupervisorModel>> readSupervisors(const Outcome<HttpExchange>& exchange) {
    // A failed exchange holds no status or body, so it must be ruled out before either is read.
    if (!exchange) {
        return Failure{exchange.error()};
    }
    if (exchange->status != 200) {
        return timeOffRefusal(
            QStringLiteral("Failed to load supervisors: %1").arg(exchange->status));
    }
    return SupervisorModel::listFromJson(exchange->body);
}

}  // namespace

QCoro::Task<Outcome<QList<SupervisorModel>>> SupervisorService::getSupervisors() {
    auto sent = client_.send("GET", kSupervisorsPath);
    const Outcome<HttpExchange> exchange = co_await sent;
    co_return refusedAs(QStringLiteral("Error fetching supervisors: "), readSupervisors(exchange));
}

QCoro::Task<Outcome<QList<SupervisorModel>>> fetchSupervisors(TimeOffHttpClient& client) {
    // The service lives in this coroutine's frame, so it outlasts the call that reaches client_
    // through it.
    SupervisorService service(client);
    auto call = service.getSupervisors();
    co_return co_await call;
}
