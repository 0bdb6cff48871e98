/*
 * Parses a request body into a JSON object and reads typed members from it. A FieldReader does not
 * stop at a bad member: it notes the first error and returns a placeholder, so callers read what
 * they need and check ok() once before using the values. An absent member and a JSON null are
 * treated alike throughout.
 */
#include "json_body.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

#include "date_texts.h"

// An empty body is a parse error too. Valid JSON that is not an object, such as [1], passes the
// parser and is refused by the second check.
JsonBody readJsonBody(const QHttpServerRequest& request) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return {{},
                QStringLiteral("Malformed JSON at offset %1: %2")
                    .arg(parseError.offset)
                    .arg(parseError.errorString())};
    }
    if (!document.isObject()) {
        return {{}, QStringLiteral("The request body must be a JSON object.")};
    }
    return {document.object(), {}};
}

// Later failures are ignored, so the order in which a caller reads its members decides which one
// is reported, for example "cardId" is required.
void FieldReader::fail(const QString& key, const QString& what) {
    if (error_.isEmpty()) {
        error_ = QStringLiteral("\"%1\" %2.").arg(key, what);
    }
}

// Required means present and a text; "" passes, so a caller that needs content must test for it.
QString FieldReader::requiredText(const QString& key) {
    const QJsonValue value = object_.value(key);
    if (!value.isString()) {
        fail(key, value.isUndefined() || value.isNull() ? QStringLiteral("is required")
                                                        : QStringLiteral("must be a text"));
        return {};
    }
    return value.toString();
}

QString FieldReader::optionalText(const QString& key) {
    const QJsonValue value = object_.value(key);
    if (value.isUndefined() || value.isNull()) {
        return {};
    }
    if (!value.isString()) {
        fail(key, QStringLiteral("must be a text"));
        return {};
    }
    return value.toString();
}

// Nothing is converted: 1 and "true" are both refused.
bool FieldReader::requiredBool(const QString& key) {
    const QJsonValue value = object_.value(key);
    if (!value.isBool()) {
        fail(key, value.isUndefined() || value.isNull() ? QStringLiteral("is required")
                                                        : QStringLiteral("must be true or false"));
        return false;
    }
    return value.toBool();
}

// Absence is an error only here, so it is handled before the rest is left to optionalDateTime().
// That call records the error for a bad text, and the invalid QDateTime returned then is just a
// placeholder.
QDateTime FieldReader::requiredDateTime(const QString& key) {
    const QJsonValue value = object_.value(key);
    if (value.isUndefined() || value.isNull()) {
        fail(key, QStringLiteral("is required"));
        return {};
    }
    return optionalDateTime(key).value_or(QDateTime());
}

// An empty result has two meanings, absent or unreadable; only the second records an error, so
// ok() tells them apart.
std::optional<QDateTime> FieldReader::optionalDateTime(const QString& key) {
    const QJsonValue value = object_.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    const auto parsed = value.isString() ? DateTexts::parseIso(value.toString()) : std::nullopt;
    if (!parsed) {
        fail(key, QStringLiteral("must be an ISO 8601 date-time"));
    }
    return parsed;
}

std::optional<qint64> FieldReader::requiredInteger(const QString& key) {
    return integer(key, true);
}

std::optional<qint64> FieldReader::optionalInteger(const QString& key) {
    return integer(key, false);
}

// Accepts a JSON number or a text holding one, so 12 and " 12 " both give 12. An empty text fails
// as not being a whole number, even when the member is optional.
std::optional<qint64> FieldReader::integer(const QString& key, bool required) {
    const QJsonValue value = object_.value(key);
    if (value.isUndefined() || value.isNull()) {
        if (required) {
            fail(key, QStringLiteral("is required"));
        }
        return std::nullopt;
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The limit lies just below 2^53, up to which a double holds each whole number exactly,
        // and keeps the cast in range. 3.0 passes as 3, while 3.5 fails because trunc() gives 3.
        // Texts skip this limit, as they are parsed straight to 64 bits.
        if (std::trunc(number) == number && std::abs(number) < 9e15) {
            return static_cast<qint64>(number);
        }
    } else if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok) {
            return number;
        }
    }
    // Reached by fractions, numbers beyond the limit, unreadable texts and other JSON types alike.
    fail(key, QStringLiteral("must be a whole number"));
    return std::nullopt;
}
