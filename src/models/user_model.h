#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// The employee whose card (or phone number) was accepted, as built from the stored record.
struct UserModel {
    std::optional<QString> cardId;
    std::optional<QString> userId;
    bool isClockIn = false;  // true when the next punch is a clock-in
    std::optional<QString> shiftType;
    std::optional<QString> siteLocation;
    std::optional<QString> employeeName;
    std::optional<QString> jobDescription;
    std::optional<QString> avatar;
    QStringList workDone;
    std::optional<QDateTime> startDateTime;
    std::optional<QString> payMethod;

    // Nothing when a key has the wrong type; error then says which key and why.
    static std::optional<UserModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool isSalaried() const;

    bool operator==(const UserModel&) const = default;
};
