#pragma once

#include <QDateTime>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QString>
#include <optional>

// The JSON object of a request body, or why the body is not one.
struct JsonBody {
    QJsonObject object;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

JsonBody readJsonBody(const QHttpServerRequest& request);

// Reads typed members of a request object and keeps the first problem found, so a handler can
// read every member and then answer 400 once.
class FieldReader {
  public:
    explicit FieldReader(QJsonObject object) : object_(std::move(object)) {}

    // A text member that must be present.
    QString requiredText(const QString& key);
    // A text member that may be missing or null (then a null QString).
    QString optionalText(const QString& key);
    bool requiredBool(const QString& key);
    // An ISO date-time member that must be present.
    QDateTime requiredDateTime(const QString& key);
    // An ISO date-time member that may be missing or null.
    std::optional<QDateTime> optionalDateTime(const QString& key);
    // A whole number given as a JSON number or as its decimal text.
    std::optional<qint64> requiredInteger(const QString& key);
    std::optional<qint64> optionalInteger(const QString& key);

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

  private:
    void fail(const QString& key, const QString& what);
    std::optional<qint64> integer(const QString& key, bool required);

    QJsonObject object_;
    QString error_;
};
