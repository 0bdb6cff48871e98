#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A JSON object that keeps its keys in the order they were inserted. QJsonObject sorts its keys,
// and the backend's bodies are written in a fixed order.
class OrderedJsonObject {
  public:
    // Replaces the value of a key in its place, or appends the key.
    void insert(const QString& key, const QJsonValue& value);

    bool contains(const QString& key) const;
    // Undefined when the key is missing.
    QJsonValue value(const QString& key) const;
    QStringList keys() const;
    qsizetype size() const { return members_.size(); }

    // Compact UTF-8 JSON text, keys in order.
    QByteArray toJson() const;
    // The same members in a QJsonObject (which sorts them).
    QJsonObject toObject() const;

  private:
    QList<QPair<QString, QJsonValue>> members_;
};
