#include "utils/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

void OrderedJsonObject::insert(const QString& key, const QJsonValue& value) {
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = value;
            return;
        }
    }
    members_.append({key, value});
}

bool OrderedJsonObject::contains(const QString& key) const {
    return !value(key).isUndefined();
}

QJsonValue OrderedJsonObject::value(const QString& key) const {
    for (const auto& member : members_) {
        if (member.first == key) {
            return member.second;
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

QStringList OrderedJsonObject::keys() const {
    QStringList names;
    for (const auto& member : members_) {
        names.append(member.first);
    }
    return names;
}

QByteArray OrderedJsonObject::toJson() const {
    // Qt writes only whole documents, and one per member cost most of the time of writing a
    // record: the members go out as one array of key, value, key, value..., whose commas at the
    // top level then become the colons and commas of an object.
    QJsonArray flat;
    for (const auto& member : members_) {
        flat.append(member.first);
        flat.append(member.second);
    }
    QByteArray text = QJsonDocument(flat).toJson(QJsonDocument::Compact);
    text.front() = '{';
    text.back() = '}';
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    bool afterKey = true;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        const char c = text.at(i);
        if (escaped) {
            escaped = false;
        } else if (inString) {
            escaped = c == '\\';
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            text[i] = afterKey ? ':' : ',';
            afterKey = !afterKey;
        }
    }
    return text;
}

QJsonObject OrderedJsonObject::toObject() const {
    QJsonObject object;
    for (const auto& member : members_) {
        object.insert(member.first, member.second);
    }
    return object;
}
