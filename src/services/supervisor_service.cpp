#include "services/supervisor_service.h"

#include "models/time_off_exception.h"
#include "services/time_off_failure.h"

namespace {

const QString kSupervisorsPath = QStringLiteral("/BookTimeOff/GetSupervisors");

}  // namespace

QCoro::Task<QList<SupervisorModel>> SupervisorService::getSupervisors() {
    std::exception_ptr failure;
    try {
        co_return co_await readSupervisors();
    } catch (...) {
        failure = std::current_exception();
    }
    throw TimeOffException(QStringLiteral("Error fetching supervisors: ") +
                           timeOffFailureText(failure));
}

QCoro::Task<QList<SupervisorModel>> SupervisorService::readSupervisors() {
    const HttpExchange exchange = co_await client_.send("GET", kSupervisorsPath);
    if (exchange.status != 200) {
        throw TimeOffException(
            QStringLiteral("Failed to load supervisors: %1").arg(exchange.status));
    }
    co_return SupervisorModel::listFromJson(exchange.body);
}

QCoro::Task<QList<SupervisorModel>> fetchSupervisors(TimeOffHttpClient& client) {
    SupervisorService service(client);
    co_return co_await service.getSupervisors();
}
