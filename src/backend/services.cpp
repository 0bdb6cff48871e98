#include "backend/services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

#include "backend/punch_outcome.h"
#include "http/http_exchange.h"
#include "platform/clock.h"
#include "utils/date_time_text.h"
#include "utils/json_text.h"
#include "utils/pay_period.h"

namespace {

const QString kCardCheckPath = QStringLiteral("/Auth/CardCheck");
const QString kPunchPath = QStringLiteral("/Auth/CardAccess");
const QString kTimeSheetPath = QStringLiteral("/TimeSheet/GetAllTimeSheets?page=1&perPage=20");
const QString kSignUpPath = QStringLiteral("/Identity/TempWorkerSecureSignUp");
const QString kCompanyTypesPath =
    QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");

BackendResponse noData(const HttpExchange& exchange) {
    return BackendResponse{exchange.status, exchange.message, QJsonValue(QJsonValue::Undefined)};
}

BackendResponse asReceived(const HttpExchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{exchange.status, exchange.message, exchange.body};
}

BackendResponse timeSheetOutcome(const HttpExchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{
        200, exchange.message,
        QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), exchange.body}}};
}

}  // namespace

KioskBackend::KioskBackend(const DeploymentSettings& settings, const Clock& clock)
    : baseUrl_(settings.backendBaseUrl)
    , bearer_("bearer " + settings.backendAccessToken.toUtf8())
    , timeoutSeconds_(settings.requestTimeoutSeconds)
    , clock_(clock) {}

KioskBackend::~KioskBackend() {
    abortRunningReplies(manager_);
    abortRunningReplies(unrepeatableManager_);
}

QNetworkRequest KioskBackend::makeRequest(const QString& path, Auth auth) const {
    QNetworkRequest request = makeHttpRequest(endpointUrl(baseUrl_, path), timeoutSeconds_);
    if (auth == Auth::Bearer) {
        request.setRawHeader("Authorization", bearer_);
    }
    return request;
}

QNetworkReply* KioskBackend::post(const QString& path, Auth auth, const QJsonObject& body,
                                  Repeat repeat) {
    QNetworkRequest request = makeRequest(path, auth);
    request.setRawHeader("content-type", "application/json");
    const QByteArray encoded = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (repeat == Repeat::Allowed) {
        return manager_.post(request, encoded);
    }
    QIODevice* once = makeUnrepeatable(request, encoded);
    QNetworkReply* reply = unrepeatableManager_.post(request, once);
    once->setParent(reply);
    return reply;
}

// Each operation reads its members before its one wait and only local data after it.

QCoro::Task<BackendResponse> KioskBackend::fetchUserInfo(QString cardId) {
    const QJsonObject body{{QStringLiteral("cardId"), cardId},
                           {QStringLiteral("dateTime"), toDateTimeText(clock_.now())}};
    const HttpExchange result =
        co_await awaitExchange(post(kCardCheckPath, Auth::None, body), QStringLiteral("POST"),
                               kCardCheckPath, timeoutSeconds_);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::clockInOutApiCall(QJsonObject body) {
    const HttpExchange result =
        co_await awaitExchange(post(kPunchPath, Auth::None, body, Repeat::Never),
                               QStringLiteral("POST"), kPunchPath, timeoutSeconds_);
    co_return punchOutcome(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchTimeSheetByProfileId(QString userId) {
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
        co_await awaitExchange(post(kSignUpPath, Auth::Bearer, body, Repeat::Never),
                               QStringLiteral("POST"), kSignUpPath, timeoutSeconds_);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchCompanyTypes() {
    QNetworkReply* reply = manager_.get(makeRequest(kCompanyTypesPath, Auth::Bearer));
    const HttpExchange result =
        co_await awaitExchange(reply, QStringLiteral("GET"), kCompanyTypesPath, timeoutSeconds_);
    co_return asReceived(result);
}
