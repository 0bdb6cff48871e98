#include "services/time_off_service.h"

#include <QJsonArray>

#include "models/time_off_codes.h"
#include "models/time_off_exception.h"
#include "platform/clock.h"
#include "services/time_off_failure.h"
#include "utils/json_text.h"

namespace {

const QString kListPath = QStringLiteral("/BookTimeOff/GetAllBookTimeOff");
const QString kAddPath = QStringLiteral("/BookTimeOff/AddBookTimeOff");
const QString kUpdatePath = QStringLiteral("/BookTimeOff/UpdateBookTimeOff");
const QString kStatusPath = QStringLiteral("/BookTimeOff/UpdateBookTimeOffStatus");

QUrlQuery listQuery(int page) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("perPage"),
                       QString::number(PaginatedTimeOffResponse::kPerPage));
    query.addQueryItem(QStringLiteral("status"), QStringLiteral("null"));
    query.addQueryItem(QStringLiteral("q"), QStringLiteral("undefined"));
    query.addQueryItem(QStringLiteral("sort"), QStringLiteral("desc"));
    query.addQueryItem(QStringLiteral("sortColumn"), QStringLiteral("startDate"));
    return query;
}

[[noreturn]] void failWith(const QString& prefix, std::exception_ptr failure) {
    throw TimeOffException(prefix + timeOffFailureText(failure));
}

}  // namespace

QCoro::Task<PaginatedTimeOffResponse> TimeOffService::getTimeOffRequests(int page, QString userId) {
    std::exception_ptr failure;
    try {
        co_return co_await readPage(page, std::move(userId));
    } catch (...) {
        failure = std::current_exception();
    }
    failWith(QStringLiteral("Error fetching time off requests: "), failure);
}

QCoro::Task<PaginatedTimeOffResponse> TimeOffService::readPage(int page, QString userId) {
    OrderedJsonObject body;
    body.insert(QStringLiteral("userId"), userId);
    body.insert(QStringLiteral("startDate"), QJsonValue::Null);
    body.insert(QStringLiteral("endDate"), QJsonValue::Null);
    body.insert(QStringLiteral("status"), QJsonValue::Null);
    const HttpExchange exchange =
        co_await client_.send("POST", kListPath, listQuery(page), body.toJson());
    if (exchange.status != 200) {
        throw TimeOffException(
            QStringLiteral("Failed to load time off requests: %1").arg(exchange.status));
    }
    co_return PaginatedTimeOffResponse::fromBody(exchange.body, page);
}

QCoro::Task<TimeOffRequestModel> TimeOffService::createTimeOffRequest(TimeOffRequestModel request) {
    std::exception_ptr failure;
    try {
        co_return co_await store(kAddPath, QStringLiteral("Failed to create time off request: "),
                                 std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    failWith(QStringLiteral("Error creating time off request: "), failure);
}

QCoro::Task<TimeOffRequestModel> TimeOffService::updateTimeOffRequest(TimeOffRequestModel request) {
    std::exception_ptr failure;
    try {
        co_return co_await store(kUpdatePath, QStringLiteral("Failed to update time off request: "),
                                 std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    failWith(QStringLiteral("Error updating time off request: "), failure);
}

// Create and update differ only in path, refusal text and the copy they yield.
QCoro::Task<TimeOffRequestModel> TimeOffService::store(QString path, QString refusal,
                                                       TimeOffRequestModel request) {
    OrderedJsonObject body = request.toApiJson();
    body.insert(QStringLiteral("status"), kTimeOffRequested);
    body.insert(QStringLiteral("isShiftloom"), true);
    const bool creating = path == kAddPath;
    const Clock& clock = client_.clock();
    const HttpExchange exchange = co_await client_.send("POST", path, {}, body.toJson());
    if (exchange.status != 200 && exchange.status != 201) {
        throw TimeOffException(
            refusal + QStringLiteral("%1 - %2").arg(exchange.status).arg(jsonText(exchange.body)));
    }
    const QJsonValue success = exchange.body.toObject().value(QStringLiteral("success"));
    if (!exchange.body.isObject() || !success.isBool() || !success.toBool()) {
        throw TimeOffException(QStringLiteral("API returned unsuccessful response: ") +
                               jsonText(exchange.body));
    }
    // A successful answer means the client, and so the clock, still exist.
    const QDateTime now = clock.now().toLocalTime();
    if (creating) {
        co_return request.copyWith(0, QString::number(now.toMSecsSinceEpoch()),
                                   IsoDateTime::fromDateTime(now));
    }
    co_return request.copyWith(kTimeOffRequested, std::nullopt, std::nullopt,
                               IsoDateTime::fromDateTime(now));
}

QCoro::Task<> TimeOffService::deleteTimeOffRequest(QString id) {
    std::exception_ptr failure;
    try {
        co_await withdraw(std::move(id));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    failWith(QStringLiteral("Error deleting time off request: "), failure);
}

QCoro::Task<> TimeOffService::withdraw(QString id) {
    OrderedJsonObject body;
    body.insert(QStringLiteral("id"), id);
    body.insert(QStringLiteral("status"), kTimeOffDeleted);
    body.insert(QStringLiteral("notes"), QStringLiteral("BookTimeOff Deleted"));
    const HttpExchange exchange = co_await client_.send("PUT", kStatusPath, {}, body.toJson());
    if (exchange.status != 200 && exchange.status != 204) {
        throw TimeOffException(
            QStringLiteral("Failed to delete time off request: %1").arg(exchange.status));
    }
}

QCoro::Task<PaginatedTimeOffResponse> fetchTimeOffRequests(TimeOffHttpClient& client, int page,
                                                           QString userId) {
    TimeOffService service(client);
    co_return co_await service.getTimeOffRequests(page, std::move(userId));
}

QCoro::Task<TimeOffRequestModel> submitTimeOffRequest(TimeOffHttpClient& client,
                                                      TimeOffRequestModel request) {
    TimeOffService service(client);
    if (!request.id) {
        co_return co_await service.createTimeOffRequest(std::move(request));
    }
    co_return co_await service.updateTimeOffRequest(std::move(request));
}

QCoro::Task<> deleteTimeOffRequest(TimeOffHttpClient& client, QString id) {
    TimeOffService service(client);
    co_await service.deleteTimeOffRequest(std::move(id));
}
