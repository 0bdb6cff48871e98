#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "config/backend_response.h"
#include "config/settings.h"

class Clock;

// The kiosk's five backend operations over one shared HTTP client. None of them throws:
// every outcome, a broken connection included, is a BackendResponse.
class KioskBackend {
  public:
    KioskBackend(const DeploymentSettings& settings, const Clock& clock);

    QCoro::Task<BackendResponse> fetchUserInfo(QString cardId);
    QCoro::Task<BackendResponse> clockInOutApiCall(QJsonObject body);
    QCoro::Task<BackendResponse> fetchTimeSheetByProfileId(QString userId);
    QCoro::Task<BackendResponse> signUpTempWorker(QJsonObject body);
    QCoro::Task<BackendResponse> fetchCompanyTypes();
};
