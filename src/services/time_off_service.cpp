/*
 * Builds the JSON bodies for listing, creating, updating and deleting time-off requests, sends
 * them through the HTTP client and sorts each answer into a value or a failure. The free functions
 * at the end each set up a service and await one of its calls; create and update both run through
 * store(). A reader checks transport, then status, then the body where one matters, and refusedAs
 * adds the operation's own prefix to whatever went wrong.
 */
#include "services/time_off_service.h"

#include "models/stored_reply.h"
#include "models/time_off_codes.h"
#include "models/time_off_refusal.h"
#include "platform/clock.h"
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
    // These are literal words in the query string, unlike the JSON nulls of the request body.
    query.addQueryItem(QStringLiteral("status"), QStringLiteral("null"));
    query.addQueryItem(QStringLiteral("q"), QStringLiteral("undefined"));
    query.addQueryItem(QStringLiteral("sort"), QStringLiteral("desc"));
    query.addQueryItem(QStringLiteral("sortColumn"), QStringLiteral("startDate"));
    return query;
}

Outcome<PaginatedTimeOffResponse> readPage(const Outcome<HttpExchange>& exchange, int page) {
    if (!exchange) {
        return Failure{exchange.error()};
    }
    if (exchange->status != 200) {
        return timeOffRefusal(
            QStringLiteral("Failed to load time off requests: %1").arg(exchange->status));
    }
    return PaginatedTimeOffResponse::fromBody(exchange->body, page);
}

// Whether the backend stored the record: a 200 or 201 whose body says {"success": true}.
StepOutcome storedAnswer(const Outcome<HttpExchange>& exchange, const QString& refusal) {
    if (!exchange) {
        return Failure{exchange.error()};
    }
    if (exchange->status != 200 && exchange->status != 201) {
        // The refusal is joined outside the pattern and the body goes in last, so a percent sign
        // in either is not taken for a placeholder. A 500 on create reads "Failed to create time
        // off request: 500 - " and then the body's text.
        return timeOffRefusal(
            refusal +
            QStringLiteral("%1 - %2").arg(exchange->status).arg(jsonText(exchange->body)));
    }
    // A good status is not enough: the body can still report that nothing was stored.
    if (!saysStored(exchange->body)) {
        return timeOffRefusal(QStringLiteral("API returned unsuccessful response: ") +
                              jsonText(exchange->body));
    }
    return Done{};
}

StepOutcome withdrawnAnswer(const Outcome<HttpExchange>& exchange) {
    if (!exchange) {
        return Failure{exchange.error()};
    }
    // A 204 has no content, so success rests on the status alone and the body is not looked at.
    if (exchange->status != 200 && exchange->status != 204) {
        return timeOffRefusal(
            QStringLiteral("Failed to delete time off request: %1").arg(exchange->status));
    }
    return Done{};
}

}  // namespace

QCoro::Task<Outcome<PaginatedTimeOffResponse>> TimeOffService::getTimeOffRequests(int page,
                                                                                  QString userId) {
    OrderedJsonObject body;
    body.insert(QStringLiteral("userId"), userId);
    body.insert(QStringLiteral("startDate"), QJsonValue::Null);
    body.insert(QStringLiteral("endDate"), QJsonValue::Null);
    body.insert(QStringLiteral("status"), QJsonValue::Null);
    auto sent = client_.send("POST", kListPath, listQuery(page), body.toJson());
    const Outcome<HttpExchange> exchange = co_await sent;
    co_return refusedAs(QStringLiteral("Error fetching time off requests: "),
                        readPage(exchange, page));
}

QCoro::Task<Outcome<TimeOffRequestModel>> TimeOffService::createTimeOffRequest(
    TimeOffRequestModel request) {
    // Two texts are at work: store() uses this one for a bad status, and refusedAs puts the other
    // before any failure, including one of the HTTP client.
    auto stored =
        store(kAddPath, QStringLiteral("Failed to create time off request: "), std::move(request));
    co_return refusedAs(QStringLiteral("Error creating time off request: "), co_await stored);
}

QCoro::Task<Outcome<TimeOffRequestModel>> TimeOffService::updateTimeOffRequest(
    TimeOffRequestModel request) {
    auto stored = store(kUpdatePath, QStringLiteral("Failed to update time off request: "),
                        std::move(request));
    co_return refusedAs(QStringLiteral("Error updating time off request: "), co_await stored);
}

// Create and update differ only in path, refusal text and the copy they yield.
QCoro::Task<Outcome<TimeOffRequestModel>> TimeOffService::store(QString path, QString refusal,
                                                                TimeOffRequestModel request) {
    OrderedJsonObject body = request.toApiJson();
    body.insert(QStringLiteral("status"), kTimeOffRequested);
    body.insert(QStringLiteral("isShiftloom"), true);
    const bool creating = path == kAddPath;
    // Taken before the wait so that nothing after it goes through this object or client_; the
    // clock itself is read only on success.
    const Clock& clock = client_.clock();
    auto sent = client_.send("POST", path, {}, body.toJson());
    const Outcome<HttpExchange> exchange = co_await sent;
    const StepOutcome stored = storedAnswer(exchange, refusal);
    if (!stored) {
        co_return Failure{stored.error()};
    }
    // A successful answer means the client, and so the clock, still exist.
    const QDateTime now = clock.now().toLocalTime();
    if (creating) {
        // The provisional id is the clock's milliseconds since the epoch, so
        // 2025-03-04T07:05:09.120Z gives "1741071909120". The change to local time does not alter
        // that number, only the date stored beside it.
        co_return request.copyWith(0, QString::number(now.toMSecsSinceEpoch()),
                                   IsoDateTime::fromDateTime(now));
    }
    // An update makes up neither an id nor a creation date, so both places are passed empty; only
    // the status and the modification date are new.
    co_return request.copyWith(kTimeOffRequested, std::nullopt, std::nullopt,
                               IsoDateTime::fromDateTime(now));
}

// Deleting is a status change: a PUT on the status path with kTimeOffDeleted, rather than an HTTP
// DELETE.
QCoro::Task<StepOutcome> TimeOffService::deleteTimeOffRequest(QString id) {
    OrderedJsonObject body;
    body.insert(QStringLiteral("id"), id);
    body.insert(QStringLiteral("status"), kTimeOffDeleted);
    body.insert(QStringLiteral("notes"), QStringLiteral("BookTimeOff Deleted"));
    auto sent = client_.send("PUT", kStatusPath, {}, body.toJson());
    const Outcome<HttpExchange> exchange = co_await sent;
    co_return refusedAs(QStringLiteral("Error deleting time off request: "),
                        withdrawnAnswer(exchange));
}

QCoro::Task<Outcome<PaginatedTimeOffResponse>> fetchTimeOffRequests(TimeOffHttpClient& client,
                                                                    int page, QString userId) {
    // The service must outlive its call, which reaches client_ through it; as a local of this
    // coroutine it stays until the awaited call has ended.
    TimeOffService service(client);
    auto call = service.getTimeOffRequests(page, std::move(userId));
    co_return co_await call;
}

QCoro::Task<Outcome<TimeOffRequestModel>> submitTimeOffRequest(TimeOffHttpClient& client,
                                                               TimeOffRequestModel request) {
    TimeOffService service(client);
    // The id is tested before either branch moves the request away, and only the chosen branch
    // does so.
    auto call = request.id ? service.updateTimeOffRequest(std::move(request))
                           : service.createTimeOffRequest(std::move(request));
    co_return co_await call;
}

QCoro::Task<StepOutcome> deleteTimeOffRequest(TimeOffHttpClient& client, QString id) {
    TimeOffService service(client);
    auto call = service.deleteTimeOffRequest(std::move(id));
    co_return co_await call;
}
