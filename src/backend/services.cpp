/*
 * Offers the backend's operations as coroutines that follow one pattern: build the body, send it
 * through the shared transport, and turn the exchange into a response. Punches, time sheets and
 * the remaining calls each have their own way of shaping that response. Failures come back as
 * responses too, so callers look at the result instead of waiting for an exception from a failed
 * exchange.
 */
#include "backend/services.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "backend/punch_outcome.h"
#include "platform/clock.h"
#include "utils/date_time_text.h"
#include "utils/json_text.h"
#include "utils/pay_period.h"

namespace {

const QString kCardCheckPath = QStringLiteral("/Auth/CardCheck");
const QString kPunchPath = QStringLiteral("/Auth/CardAccess");
// The paging query is written into the path because post() takes no separate query; the transport
// leaves it alone since it sets a query only when it is given one.
const QString kTimeSheetPath = QStringLiteral("/TimeSheet/GetAllTimeSheets?page=1&perPage=20");
const QString kSignUpPath = QStringLiteral("/Identity/TempWorkerSecureSignUp");
const QString kCompanyTypesPath =
    QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");

// Undefined marks that there is no data at all, which a caller can tell apart from a JSON null
// sent by the server.
BackendResponse noData(const HttpExchange& exchange) {
    return BackendResponse{exchange.status, exchange.message, QJsonValue(QJsonValue::Undefined)};
}

BackendResponse asReceived(const HttpExchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{exchange.status, exchange.message, exchange.body};
}

// On success the status is set to 200 and "success" to true here, whatever success code the server
// used, and its whole body moves under "data". A body [a, b] becomes {"success": true, "data": [a,
// b]}.
BackendResponse timeSheetOutcome(const HttpExchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{
        200, exchange.message,
        QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), exchange.body}}};
}

}  // namespace

// This backend's operations spell the scheme in lower case.
KioskBackend::KioskBackend(const DeploymentSettings& settings, const Clock& clock)
    : clock_(clock), transport_(settings, "bearer") {}

// Destroying the transport ends the calls still running, so their operations resume during this
// destructor with a failed exchange.
KioskBackend::~KioskBackend() = default;

// Not a coroutine itself: it prepares everything at once and returns the transport's task, so the
// references it takes are needed only until it returns. The path and the body text are passed on
// by value.
QCoro::Task<HttpExchange> KioskBackend::post(const QString& path, Auth auth,
                                             const QJsonObject& body,
                                             BackendTransport::Repeat repeat) {
    QNetworkRequest request = transport_.request(path);
    if (auth == Auth::Bearer) {
        transport_.authorize(request);
    }
    request.setRawHeader("content-type", "application/json");
    return transport_.exchange(std::move(request), "POST", path,
                               QJsonDocument(body).toJson(QJsonDocument::Compact), repeat);
}

// Each operation reads its members before its one wait and only local data after it.

QCoro::Task<BackendResponse> KioskBackend::fetchUserInfo(QString cardId) {
    const QJsonObject body{{QStringLiteral("cardId"), cardId},
                           {QStringLiteral("dateTime"), toDateTimeText(clock_.now())}};
    const HttpExchange result = co_await post(kCardCheckPath, Auth::None, body);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::clockInOutApiCall(QJsonObject body) {
    // A punch whose answer got lost may already be recorded, and sending it again could book a
    // second one, hence Never.
    const HttpExchange result =
        co_await post(kPunchPath, Auth::None, body, BackendTransport::Repeat::Never);
    co_return punchOutcome(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchTimeSheetByProfileId(QString userId) {
    // The period is worked out from the kiosk's clock at the time of the call, so a call after a
    // period has changed asks for the new one.
    const PayPeriod period = currentPayPeriod(clock_.now().date());
    // The last field is sent as an explicit null, not left out.
    const QJsonObject body{{QStringLiteral("userId"), userId},
                           {QStringLiteral("startDateTime"), toDateTimeText(period.start)},
                           {QStringLiteral("endDateTime"), toDateTimeText(period.end)},
                           {QStringLiteral("reportForgotClockOut"), QJsonValue::Null}};
    const HttpExchange result = co_await post(kTimeSheetPath, Auth::Bearer, body);
    co_return timeSheetOutcome(result);
}

QCoro::Task<BackendResponse> KioskBackend::signUpTempWorker(QJsonObject body) {
    // A repeated sign-up could register the same worker twice, so this one is not repeated either.
    const HttpExchange result =
        co_await post(kSignUpPath, Auth::Bearer, body, BackendTransport::Repeat::Never);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchCompanyTypes() {
    // Built without post() because a GET carries no body and needs no content type. Reading twice
    // does no harm, so the default that allows repetition stays.
    QNetworkRequest request = transport_.request(kCompanyTypesPath);
    transport_.authorize(request);
    const HttpExchange result =
        co_await transport_.exchange(std::move(request), "GET", kCompanyTypesPath);
    co_return asReceived(result);
}
