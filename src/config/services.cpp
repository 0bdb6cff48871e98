#include "config/services.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

#include "platform/clock.h"
#include "utils/date_time_text.h"
#include "utils/json_text.h"
#include "utils/log_categories.h"
#include "utils/pay_period.h"

namespace {

const QString kCardCheckPath = QStringLiteral("/Auth/CardCheck");
const QString kPunchPath = QStringLiteral("/Auth/CardAccess");
const QString kTimeSheetPath = QStringLiteral("/TimeSheet/GetAllTimeSheets?page=1&perPage=20");
const QString kSignUpPath = QStringLiteral("/Identity/TempWorkerSecureSignUp");
const QString kCompanyTypesPath =
    QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");

// Set on replies aborted because the client goes away, to tell them from time-outs.
constexpr char kClosingProperty[] = "kioskClientClosing";

// Everything a call learnt, read from its reply before the reply goes away.
struct Exchange {
    bool failed = false;  // no answer, or a status outside 200 to 299
    int status = 0;
    QString message;  // the reason phrase, or the failure description when failed
    QJsonValue body = QJsonValue(QJsonValue::Undefined);
};

Exchange failure(QString description) {
    return Exchange{true, 500, std::move(description), QJsonValue(QJsonValue::Undefined)};
}

bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

// QJsonDocument only reads objects and arrays at the top level; wrapping the body in an array
// reads any JSON value.
std::optional<QJsonValue> decodeJson(const QByteArray& body) {
    if (body.trimmed().isEmpty()) {
        return QJsonValue(QJsonValue::Null);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().first();
}

QString describeTransportFailure(const QNetworkReply& reply, int timeoutSeconds) {
    switch (reply.error()) {
        case QNetworkReply::OperationCanceledError:
            if (reply.property(kClosingProperty).toBool()) {
                return QStringLiteral("The request was cancelled because the kiosk is closing.");
            }
            [[fallthrough]];
        case QNetworkReply::TimeoutError:
            return QStringLiteral("The server did not answer in time (limit %1 s).")
                .arg(timeoutSeconds);
        default:
            return QStringLiteral("Could not reach the server: %1").arg(reply.errorString());
    }
}

Exchange readExchange(QNetworkReply& reply, int timeoutSeconds) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        return failure(
            QStringLiteral("The server refused the request (HTTP %1).").arg(status.toInt()));
    }
    if (!status.isValid() || reply.error() != QNetworkReply::NoError) {
        return failure(describeTransportFailure(reply, timeoutSeconds));
    }
    Exchange exchange;
    exchange.status = status.toInt();
    exchange.message = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QByteArray body = reply.readAll();
    if (!isJsonContentType(reply.header(QNetworkRequest::ContentTypeHeader).toByteArray())) {
        exchange.body = QString::fromUtf8(body);
        return exchange;
    }
    const std::optional<QJsonValue> decoded = decodeJson(body);
    if (!decoded) {
        return failure(
            QStringLiteral("The server sent an unreadable answer (HTTP %1).").arg(exchange.status));
    }
    exchange.body = *decoded;
    return exchange;
}

// Method, path, outcome and duration only: never a header or a body, which carry the token,
// card numbers and phone digits.
void logExchange(const QString& method, const QString& path, const Exchange& exchange,
                 qint64 elapsedMs) {
    if (exchange.failed) {
        qCWarning(lcBackend).noquote()
            << method << path << "failed after" << elapsedMs << "ms:" << exchange.message;
    } else {
        qCDebug(lcBackend).noquote()
            << method << path << "answered" << exchange.status << "in" << elapsedMs << "ms";
    }
}

// Waits for the reply and reads it. Uses only its own arguments, so it is safe to resume
// after the client was destroyed.
QCoro::Task<Exchange> exchange(QNetworkReply* reply, QString method, QString path,
                               int timeoutSeconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    co_await reply;
    const Exchange result = readExchange(*reply, timeoutSeconds);
    reply->deleteLater();
    logExchange(method, path, result, elapsed.elapsed());
    co_return result;
}

BackendResponse noData(const Exchange& exchange) {
    return BackendResponse{exchange.status, exchange.message, QJsonValue(QJsonValue::Undefined)};
}

BackendResponse asReceived(const Exchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{exchange.status, exchange.message, exchange.body};
}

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
        if (!value.isUndefined() && !value.isNull()) {
            return jsonText(value);
        }
    }
    return fallback;
}

BackendResponse punchResult(int status, const QString& message, const QString& outcome,
                            const QString& text) {
    return BackendResponse{
        status, message,
        QJsonObject{{QStringLiteral("status"), outcome}, {QStringLiteral("message"), text}}};
}

BackendResponse punchOutcome(const Exchange& exchange) {
    const QString error = QStringLiteral("error");
    if (exchange.failed) {
        return punchResult(500, exchange.message, error, exchange.message);
    }
    if (exchange.status == 200) {
        const QJsonValue success = exchange.body.toObject().value(QStringLiteral("success"));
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
    return punchResult(exchange.status, exchange.message, error,
                       _extractClockInOutErrorMessage(exchange.body));
}

BackendResponse timeSheetOutcome(const Exchange& exchange) {
    if (exchange.failed) {
        return noData(exchange);
    }
    return BackendResponse{
        200, exchange.message,
        QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), exchange.body}}};
}

// The base address and the path with exactly one "/" between them.
QUrl endpointUrl(const QUrl& base, const QString& path) {
    QString joined = base.toString(QUrl::FullyEncoded);
    while (joined.endsWith(QLatin1Char('/'))) {
        joined.chop(1);
    }
    return QUrl(joined + path, QUrl::StrictMode);
}

}  // namespace

KioskBackend::KioskBackend(const DeploymentSettings& settings, const Clock& clock)
    : baseUrl_(settings.backendBaseUrl)
    , bearer_("bearer " + settings.backendAccessToken.toUtf8())
    , timeoutSeconds_(settings.requestTimeoutSeconds)
    , clock_(clock) {}

// Deleting a running reply never emits finished(), which would leave its call waiting forever;
// aborting it first ends the call as a failure while the reply still exists.
KioskBackend::~KioskBackend() {
    const auto replies = manager_.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : replies) {
        reply->setProperty(kClosingProperty, true);
        reply->abort();
    }
}

QNetworkRequest KioskBackend::makeRequest(const QString& path, Auth auth) const {
    QNetworkRequest request(endpointUrl(baseUrl_, path));
    request.setTransferTimeout(timeoutSeconds_ * 1000);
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
    const QJsonObject body{{QStringLiteral("cardId"), cardId},
                           {QStringLiteral("dateTime"), toDateTimeText(clock_.now())}};
    const Exchange result =
        co_await exchange(post(kCardCheckPath, Auth::None, body), QStringLiteral("POST"),
                          kCardCheckPath, timeoutSeconds_);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::clockInOutApiCall(QJsonObject body) {
    const Exchange result = co_await exchange(post(kPunchPath, Auth::None, body),
                                              QStringLiteral("POST"), kPunchPath, timeoutSeconds_);
    co_return punchOutcome(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchTimeSheetByProfileId(QString userId) {
    const PayPeriod period = currentPayPeriod(clock_.now().date());
    const QJsonObject body{{QStringLiteral("userId"), userId},
                           {QStringLiteral("startDateTime"), toDateTimeText(period.start)},
                           {QStringLiteral("endDateTime"), toDateTimeText(period.end)},
                           {QStringLiteral("reportForgotClockOut"), QJsonValue::Null}};
    const Exchange result =
        co_await exchange(post(kTimeSheetPath, Auth::Bearer, body), QStringLiteral("POST"),
                          kTimeSheetPath, timeoutSeconds_);
    co_return timeSheetOutcome(result);
}

QCoro::Task<BackendResponse> KioskBackend::signUpTempWorker(QJsonObject body) {
    const Exchange result = co_await exchange(post(kSignUpPath, Auth::Bearer, body),
                                              QStringLiteral("POST"), kSignUpPath, timeoutSeconds_);
    co_return asReceived(result);
}

QCoro::Task<BackendResponse> KioskBackend::fetchCompanyTypes() {
    QNetworkReply* reply = manager_.get(makeRequest(kCompanyTypesPath, Auth::Bearer));
    const Exchange result =
        co_await exchange(reply, QStringLiteral("GET"), kCompanyTypesPath, timeoutSeconds_);
    co_return asReceived(result);
}
