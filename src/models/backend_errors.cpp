/*
 * Picks the one text of a reply that explains a failure. Candidates pass through usableText, so a
 * null or blank value counts as no reason and punchRefusalReason moves on to its next source.
 */
#include "models/backend_errors.h"

#include <QJsonArray>
#include <QJsonObject>

#include "utils/json_text.h"

namespace {

std::optional<QString> usableText(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    const QString text = jsonText(value);
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Trimming only decides whether the text is blank; the caller gets it with its spaces.
    return text;
}

}  // namespace

std::optional<QString> firstBackendError(const QJsonValue& body) {
    const QJsonValue errors = body.toObject().value(QLatin1String("errors"));
    if (!errors.isArray() || errors.toArray().isEmpty()) {
        return std::nullopt;
    }
    // Later errors are not tried: ["", "Late"] gives nothing.
    return usableText(errors.toArray().first());
}

std::optional<QString> punchRefusalReason(const QJsonValue& body) {
    if (const std::optional<QString> error = firstBackendError(body)) {
        return error;
    }
    const QJsonObject reply = body.toObject();
    for (const QLatin1String key : {QLatin1String("message"), QLatin1String("messages")}) {
        if (const std::optional<QString> text = usableText(reply.value(key))) {
            return text;
        }
    }
    return std::nullopt;
}
