/*
 * Translates the raw exchange of a punch into one response shape that callers can read without
 * knowing how the call ended. Failed exchanges, unreadable answers, successes and refusals each
 * take their own branch, and all of them build the result through the same helper.
 */
#include "backend/punch_outcome.h"

#include <QJsonObject>

#include "models/backend_errors.h"

namespace {

BackendResponse punchResult(int status, const QString& message, const QString& outcome,
                            const QString& text) {
    return BackendResponse{
        status, message,
        QJsonObject{{QStringLiteral("status"), outcome}, {QStringLiteral("message"), text}}};
}

BackendResponse failedPunch(const HttpExchange& exchange) {
    // The punch may have been recorded: the user must not read this as a plain failure.
    const QString description =
        exchange.unanswered ? exchange.message + QStringLiteral(" The punch is not confirmed.")
                            : exchange.message;
    // The status is 500 whatever the failure was. A reason found in the refused body goes into the
    // data's message, while the response's own message keeps the description.
    return punchResult(500, description, QStringLiteral("error"),
                       punchRefusalReason(exchange.refusedBody).value_or(description));
}

}  // namespace

QString extractClockInOutErrorMessage(const QJsonValue& body) {
    return punchRefusalReason(body).value_or(QStringLiteral("Clock in/out request failed."));
}

BackendResponse punchOutcome(const HttpExchange& exchange) {
    const QString error = QStringLiteral("error");
    if (exchange.failed) {
        return failedPunch(exchange);
    }
    if (exchange.status == 200) {
        const QJsonValue success = exchange.body.toObject().value(QStringLiteral("success"));
        // A missing "success", or one sent as the text "true", is unreadable rather than a
        // refusal, so the two get different messages.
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
    // A 200 with "success" false arrives here and keeps its status 200, so callers must judge a
    // punch by the "status" in the data, not by the number.
    return punchResult(exchange.status, exchange.message, error,
                       extractClockInOutErrorMessage(exchange.body));
}
