#include "services/supervisor_service.h"

#include <QJsonArray>

#include "models/time_off_exception.h"
#include "services/time_off_failure.h"
#include "utils/json_text.h"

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
    if (!exchange.body.isArray()) {
        throw TimeOffException(QStringLiteral("The supervisor list is not a JSON array: ") +
                               jsonText(exchange.body));
    }
    QList<SupervisorModel> supervisors;
    for (const QJsonValue& element : exchange.body.toArray()) {
        if (!element.isObject()) {
            throw TimeOffException(QStringLiteral("A supervisor is not a JSON object: ") +
                                   jsonText(element));
        }
        supervisors.append(SupervisorModel::fromJson(element.toObject()));
    }
    co_return supervisors;
}

QCoro::Task<QList<SupervisorModel>> fetchSupervisors(TimeOffHttpClient& client) {
    SupervisorService service(client);
    co_return co_await service.getSupervisors();
}
