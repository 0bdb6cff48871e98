/*
 * Carries out the kiosk's backend calls and turns each raw exchange into the BackendResponse its
 * caller expects. An operation builds its JSON body, starts the request through post or a plain
 * get, waits in awaitExchange, and passes the result to one of the outcome functions above the
 * class. The calls share one network manager, whose running replies the destructor aborts. Punches
 * and time sheets get a reshaped body, while the other calls pass the decoded body on.
 */
#include "config/services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

#include "config/http_exchange.h"
#include "platform/clock.h"
#include "utils/date_time_text.h"
#include "utils/json_text.h"
#include "utils/pay_period.h"

namespace {

const QString kCardCheckPath = QStringLiteral("/Auth/CardCheck");
const QString kPunchPath = QStringLiteral("/Auth/CardAccess");
// The query is part of the path, asking for page 1 with 20 entries per page; endpointUrl joins
// text, so it stays a query in the final address.
const QString kTimeSheetPath = QStringLiteral("/TimeSheet/GetAllTimeSheets?page=1&perPage=20");
const QString kSignUpPath = QStringLiteral("/Identity/TempWorkerSecureSignUp");
const QString kCompanyTypesPath =
    QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");

// Keeps the status and message but leaves the data undefined, which differs from the null that an
// empty JSON answer gives.
BackendResponse noData(const HttpExchange& exchange) {
    return BackendResponse{exchange.status, exchange.message, QJsonValue(QJsonValue::Undefined)};
}

BackendResponse asReceived(const HttpExchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{exchange.status, exchange.message, exchange.body};
}

// Looks at "errors" first, then "message", then "messages". For {"errors": ["Too early",
// "Locked"], "message": "Bad"} the result comes from "Too early"; with an empty "errors" array it
// comes from "Bad".
QString _extractClockInOutErrorMessage(const QJsonValue& body) {
    const QString fallback = QStringLiteral("Clock in/out request failed.");
    if (!body.isObject()) {
        return fallback;
    }
    const QJsonObject reply = body.toObject();
    const QJsonValue errors = reply.value(QStringLiteral("errors"));
    if (errors.isArray() && !errors.toArray().isEmpty()) {
        return jsonText(errors.toArray().first());
    }
    for (const QString& key : {QStringLiteral("message"), QStringLiteral("messages")}) {
        const QJsonValue value = reply.value(key);
        // A null counts as absent, so {"message": null, "messages": "Late"} still reaches
        // "messages".
        if (!value.isUndefined() && !value.isNull()) {
            return jsonText(value);
        }
    }
    return fallback;
}

// The text may differ from the message: the message describes the HTTP exchange, the text is the
// punch's own result inside the data.
BackendResponse punchResult(int status, const QString& message, const QString& outcome,
                            const QString& text) {
    return BackendResponse{
        status, message,
        QJsonObject{{QStringLiteral("status"), outcome}, {QStringLiteral("message"), text}}};
}

BackendResponse punchOutcome(const HttpExchange& exchange) {
    const QString error = QStringLiteral("error");
    if (exchange.failed) {
        return punchResult(500, exchange.message, error, exchange.message);
    }
    // Other 2xx statuses skip this block and end as an error below with their own status, so a 204
    // is not taken for a recorded punch.
    if (exchange.status == 200) {
        const QJsonValue success = exchange.body.toObject().value(QStringLiteral("success"));
        // "success" must be a real boolean. The string "true", a missing key or a body that is no
        // object leaves the punch undecided and is reported as status 500.
        if (!exchange.body.isObject() || !success.isBool()) {
            const QString unreadable =
                QStringLiteral("The server's answer to the punch could not be read.");
            return punchResult(500, unreadable, error, unreadable);
        }
        if (success.toBool()) {
            return punchResult(200, exchange.message, QStringLiteral("success"),
                               QStringLiteral("Success"));
        }
    }
    // Reached by a 200 whose "success" is false, which keeps status 200: callers must read the
    // "status" inside the data to learn that the punch was refused.
    return punchResult(exchange.status, exchange.message, error,
                       _extractClockInOutErrorMessage(exchange.body));
}

// Wraps the body as {"success": true, "data": body} and reports 200 for any 2xx answer, so a 206
// arrives as 200. A failed exchange gets no wrapper.
BackendResponse timeSheetOutcome(const HttpExchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{
        200, exchange.message,
        QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), exchange.body}}};
}

}  // namespace

// The authorization value is built once here; the settings object is not needed after
// construction, but the clock is held by reference and must outlive the client.
KioskBackend::KioskBackend(const DeploymentSettings& settings, const Clock& clock)
    : baseUrl_(settings.backendBaseUrl)
    , bearer_("bearer " + settings.backendAccessToken.toUtf8())
    , timeoutSeconds_(settings.requestTimeoutSeconds)
    , clock_(clock) {}

KioskBackend::~KioskBackend() {
    // This has to happen in the destructor's body, while the manager and its replies still exist;
    // members are destroyed after it.
    abortRunningReplies(manager_);
}

QNetworkRequest KioskBackend::makeRequest(const QString& path, Auth auth) const {
    QNetworkRequest request = makeHttpRequest(endpointUrl(baseUrl_, path), timeoutSeconds_);
    // Calls with Auth::None send no authorization header at all, rather than an empty one.
    if (auth == Auth::Bearer) {
        request.setRawHeader("Authorization", bearer_);
    }
    return request;
}

QNetworkReply* KioskBackend::post(const QString& path, Auth auth, const QJsonObject& body) {
    QNetworkRequest request = makeRequest(path, auth);
    request.setRawHeader("content-type", "application/json");
    return manager_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Each operation reads its members before its one wait and only local data after it.

QCoro::Task<BackendResponse> KioskBackend::fetchUserInfo(QString cardId) {
    // The card check sends the kiosk's own time, taken from the injected clock when the call
    // starts.
    const QJsonObject body{{QStringLiteral("cardId"), cardId},
                           {QStringLiteral("dateTime"), toDateTimeText(clock_.now())}};
    const HttpExchange result =
        co_await awaitExchange(post(kCardCheckPath, Auth::None, body), QStringLiteral("POST"),
                               kCardCheckPath, timeoutSeconds_);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::clockInOutApiCall(QJsonObject body) {
    const HttpExchange result = co_await awaitExchange(
        post(kPunchPath, Auth::None, body), QStringLiteral("POST"), kPunchPath, timeoutSeconds_);
    co_return punchOutcome(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchTimeSheetByProfileId(QString userId) {
    // The period is worked out from the clock's date at the moment of the call, so a call after a
    // period change asks for the new one.
    const PayPeriod period = currentPayPeriod(clock_.now().date());
    const QJsonObject body{{QStringLiteral("userId"), userId},
                           {QStringLiteral("startDateTime"), toDateTimeText(period.start)},
                           {QStringLiteral("endDateTime"), toDateTimeText(period.end)},
                           {QStringLiteral("reportForgotClockOut"), QJsonValue::Null}};
    const HttpExchange result =
        co_await awaitExchange(post(kTimeSheetPath, Auth::Bearer, body), QStringLiteral("POST"),
                               kTimeSheetPath, timeoutSeconds_);
    co_return timeSheetOutcome(result);
}

QCoro::Task<BackendResponse> KioskBackend::signUpTempWorker(QJsonObject body) {
    const HttpExchange result =
        co_await awaitExchange(post(kSignUpPath, Auth::Bearer, body), QStringLiteral("POST"),
                               kSignUpPath, timeoutSeconds_);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchCompanyTypes() {
    // The one operation without a body: it skips post and therefore sets no content type.
    QNetworkReply* reply = manager_.get(makeRequest(kCompanyTypesPath, Auth::Bearer));
    const HttpExchange result =
        co_await awaitExchange(reply, QStringLiteral("GET"), kCompanyTypesPath, timeoutSeconds_);
    co_return asReceived(result);
}
