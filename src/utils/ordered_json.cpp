/*
 * Keeps a JSON object as a list of key and value pairs, so that its text comes out in insertion
 * order. Lookups scan the list from the front, and insert() keeps every key unique, which the
 * other methods rely on.
 */
#include "utils/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// QJsonDocument writes only objects and arrays: wrap the value and cut the brackets off.
QByteArray compactJson(const QJsonValue& value) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace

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
    // A key stored with an Undefined value counts as missing here, though keys() and size() still
    // include it.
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
    QByteArray text = "{";
    for (const auto& member : members_) {
        // Before the first member the text is only the opening brace, so commas fall between
        // members and an empty object gives {}.
        if (text.size() > 1) {
            text += ',';
        }
        // The key takes the same path as the value, which quotes and escapes it.
        text += compactJson(member.first) + ':' + compactJson(member.second);
    }
    return text + '}';
}

QJsonObject OrderedJsonObject::toObject() const {
    QJsonObject object;
    for (const auto& member : members_) {
        object.insert(member.first, member.second);
    }
    return object;
}
