#include "utils/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

QString jsonText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    // QJsonDocument writes only objects and arrays: wrap the value and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}
