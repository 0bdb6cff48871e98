#pragma once

#include <QCoroTask>
#include <QJsonObject>

#include "backend/backend_transport.h"
#include "config/settings.h"
#include "models/backend_response.h"

class Clock;

// The kiosk's five backend operations over one shared HTTP client. None of them throws:
// every outcome, a broken connection included, is a BackendResponse.
//
// A call still running when the client is destroyed ends as a failed call (status 500); the
// waiting coroutine then resumes inside the destructor and must not use the client again.
class KioskBackend {
  public:
    KioskBackend(const DeploymentSettings& settings, const Clock& clock);
    ~KioskBackend();

    KioskBackend(const KioskBackend&) = delete;
    KioskBackend& operator=(const KioskBackend&) = delete;

    QCoro::Task<BackendResponse> fetchUserInfo(QString cardId);
    QCoro::Task<BackendResponse> clockInOutApiCall(QJsonObject body);
    QCoro::Task<BackendResponse> fetchTimeSheetByProfileId(QString userId);
    QCoro::Task<BackendResponse> signUpTempWorker(QJsonObject body);
    QCoro::Task<BackendResponse> fetchCompanyTypes();

  private:
    enum class Auth { None, Bearer };

    QCoro::Task<HttpExchange> post(
        const QString& path, Auth auth, const QJsonObject& body,
        BackendTransport::Repeat repeat = BackendTransport::Repeat::Allowed);

    const Clock& clock_;
    BackendTransport transport_;
};
