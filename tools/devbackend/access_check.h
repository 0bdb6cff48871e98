#pragma once

#include <QByteArray>
#include <QHttpServerRequest>

// The bearer check of the protected endpoints: "Authorization: Bearer TOKEN", the scheme word in
// any letter case (the kiosk writes "bearer" on some calls and "Bearer" on others).
class AccessCheck {
  public:
    explicit AccessCheck(QByteArray token) : token_(std::move(token)) {}

    bool allows(const QHttpServerRequest& request) const;

  private:
    QByteArray token_;
};
