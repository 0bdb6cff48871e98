/*
 * Sends HTTP requests to the development backend and hands back each answer as plain data, so a
 * test can judge refusals as well as successes. The named calls build a JSON body or a query and
 * go through post, put or get into send, which adds the headers and runs exchange to its end
 * before returning. HTTP errors are not raised: callers check the status before they trust the
 * body. One environment and one network manager serve all calls of a client.
 */
#include "contract_client.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRandomGenerator>

namespace {

// The request, verb and body are taken by value, so the coroutine holds its own copies while it is
// suspended.
QCoro::Task<HttpReply> exchange(QNetworkAccessManager* network, QNetworkRequest request,
                                QByteArray verb, QByteArray body) {
    QNetworkReply* reply = network->sendCustomRequest(request, verb, body);
    co_await reply;
    HttpReply result;
    // With no HTTP response, as after a refused connection or a timeout, the attribute is invalid
    // and the status becomes 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // The reply is released through the event loop, after its status, body and header have been
    // copied out.
    reply->deleteLater();
    co_return result;
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

// A body that is not JSON, or whose root is not an object, gives an empty object, not an error.
QJsonObject HttpReply::object() const {
    return QJsonDocument::fromJson(body).object();
}

QJsonArray HttpReply::array() const {
    return QJsonDocument::fromJson(body).array();
}

HttpReply ContractClient::send(const QByteArray& verb, const QString& path, const QByteArray& body,
                               Token token) {
    // The path's first character is dropped, so the path must start with a slash and the base URL
    // must end with one: "/Auth/CardCheck" adds "Auth/CardCheck".
    QNetworkRequest request(QUrl(env_.baseUrl.toString() + path.mid(1)));
    request.setTransferTimeout(15000);
    // An empty JSON object still arrives here as "{}", so post and put set the content type even
    // then; get passes no bytes and goes without.
    if (!body.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
    }
    switch (token) {
        case Token::Right:
            request.setRawHeader("Authorization", "Bearer " + env_.token.toUtf8());
            break;
        case Token::Wrong:
            // One extra character keeps the scheme and form right, so the token's value is the
            // sole reason to refuse it.
            request.setRawHeader("Authorization", "Bearer " + env_.token.toUtf8() + "x");
            break;
        case Token::OtherScheme:
            request.setRawHeader("Authorization", "Basic " + env_.token.toUtf8());
            break;
        case Token::None:
            break;
    }
    // Runs a nested event loop until the reply is finished; the caller is blocked, but timers and
    // other events still fire meanwhile.
    return QCoro::waitFor(exchange(&network_, request, verb, body));
}

HttpReply ContractClient::post(const QString& path, const QJsonObject& body, Token token) {
    return send("POST", path, compact(body), token);
}

HttpReply ContractClient::put(const QString& path, const QJsonObject& body, Token token) {
    return send("PUT", path, compact(body), token);
}

HttpReply ContractClient::get(const QString& path, Token token) {
    return send("GET", path, {}, token);
}

HttpReply ContractClient::cardCheck(const QString& cardId) {
    return post(QStringLiteral("/Auth/CardCheck"),
                {{QStringLiteral("cardId"), cardId},
                 {QStringLiteral("dateTime"), QStringLiteral("2025-03-04T07:05:09.120")}},
                Token::None);
}

HttpReply ContractClient::punch(const QString& cardId, bool isClockIn, const QString& dateTime,
                                const QJsonObject& extra) {
    QJsonObject body{
        {QStringLiteral("cardId"), cardId},
        {QStringLiteral("isClockIn"), isClockIn},
        {QStringLiteral("puchType"), QStringLiteral("Hourly")},
        {QStringLiteral("workDone"), QStringLiteral("")},
        {QStringLiteral("siteLocation"), QStringLiteral("VIVIDERE")},
        {QStringLiteral("deviceName"), QStringLiteral("Unknown Device")},
        {QStringLiteral("dateTime"), dateTime},
    };
    // Extra fields go in last, so they replace defaults of the same key and add the rest. A
    // default can be set to null this way, but not left out.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        body.insert(it.key(), it.value());
    }
    return post(QStringLiteral("/Auth/CardAccess"), body, Token::None);
}

HttpReply ContractClient::timesheet(const QString& userId, const QString& from, const QString& to) {
    // Asks for the first page of 20 rows; further rows in the range are not fetched.
    return post(QStringLiteral("/TimeSheet/GetAllTimeSheets?page=1&perPage=20"),
                {{QStringLiteral("userId"), userId},
                 {QStringLiteral("startDateTime"), from},
                 {QStringLiteral("endDateTime"), to},
                 {QStringLiteral("reportForgotClockOut"), QJsonValue::Null}});
}

HttpReply ContractClient::timeOffPage(const QString& userId, int page, const QUrlQuery& overrides) {
    QUrlQuery query;
    query.setQueryItems({{QStringLiteral("page"), QString::number(page)},
                         {QStringLiteral("perPage"), QStringLiteral("10")},
                         {QStringLiteral("status"), QStringLiteral("null")},
                         {QStringLiteral("q"), QStringLiteral("undefined")},
                         {QStringLiteral("sort"), QStringLiteral("desc")},
                         {QStringLiteral("sortColumn"), QStringLiteral("startDate")}});
    // Removing a key before adding it keeps one value per key: overrides of status=1&status=2
    // leave status=2. The page argument can be replaced too.
    for (const auto& [key, value] : overrides.queryItems(QUrl::FullyEncoded)) {
        query.removeAllQueryItems(key);
        query.addQueryItem(key, value);
    }
    return post(
        QStringLiteral("/BookTimeOff/GetAllBookTimeOff?") + query.toString(QUrl::FullyEncoded),
        {{QStringLiteral("userId"), userId},
         {QStringLiteral("startDate"), QJsonValue::Null},
         {QStringLiteral("endDate"), QJsonValue::Null},
         {QStringLiteral("status"), QJsonValue::Null}});
}

std::optional<SignedUpWorker> ContractClient::signUpFreshWorker() {
    const QString phone = freshPhoneDigits();
    const HttpReply reply = post(QStringLiteral("/Identity/TempWorkerSecureSignUp"),
                                 {{QStringLiteral("firstName"), QStringLiteral("Test")},
                                  {QStringLiteral("lastName"), QStringLiteral("Worker")},
                                  {QStringLiteral("phoneNumber"), phone},
                                  {QStringLiteral("companyCode"), QStringLiteral("ALPHA")}});
    const QJsonObject body = reply.object();
    // A missing or non-boolean success field counts as a refusal, even with status 200.
    if (reply.status != 200 || body.value(QStringLiteral("success")) != QJsonValue(true)) {
        return std::nullopt;
    }
    return SignedUpWorker{phone, body.value(QStringLiteral("userId")).toString()};
}

QString freshPhoneDigits() {
    // Padding keeps the length at ten digits whatever number is drawn: 42 becomes "2000000042".
    return QStringLiteral("2%1").arg(QRandomGenerator::global()->bounded(1000000000), 9, 10,
                                     QLatin1Char('0'));
}
