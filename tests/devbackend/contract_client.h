#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrlQuery>
#include <optional>

#include "integration_env.h"

// Which Authorization header a request carries.
enum class Token { Right, None, Wrong, OtherScheme };

struct HttpReply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;

    QJsonObject object() const;
    QJsonArray array() const;
};

// A temporary worker signed up by a test, so the test can punch and book without touching
// anyone else's records.
struct SignedUpWorker {
    QString phoneDigits;
    QString userId;
};

// Plain HTTP calls to the development backend, the way any client of its contract makes them.
class ContractClient {
  public:
    explicit ContractClient(DevBackendEnv env) : env_(std::move(env)) {}

    HttpReply send(const QByteArray& verb, const QString& path, const QByteArray& body,
                   Token token = Token::Right);
    HttpReply post(const QString& path, const QJsonObject& body, Token token = Token::Right);
    HttpReply put(const QString& path, const QJsonObject& body, Token token = Token::Right);
    HttpReply get(const QString& path, Token token = Token::Right);

    HttpReply cardCheck(const QString& cardId);
    HttpReply punch(const QString& cardId, bool isClockIn, const QString& dateTime,
                    const QJsonObject& extra = {});
    HttpReply timesheet(const QString& userId, const QString& from, const QString& to);
    // The list call as the kiosk makes it; overrides replace its query items.
    HttpReply timeOffPage(const QString& userId, int page, const QUrlQuery& overrides = {});

    // Signs up a worker with a phone number no one has yet; nothing when the backend refuses.
    std::optional<SignedUpWorker> signUpFreshWorker();

  private:
    DevBackendEnv env_;
    QNetworkAccessManager network_;
};

// Ten digits that start with 2, which no seeded phone number does.
QString freshPhoneDigits();
