#pragma once

#include <QCoroTask>
#include <QList>

#include "backend/time_off_http_client.h"
#include "models/supervisor_model.h"

// The supervisor call. A failure ends it with one TimeOffException whose message begins
// "Error fetching supervisors: ".
class SupervisorService {
  public:
    explicit SupervisorService(TimeOffHttpClient& client) : client_(client) {}

    // Every supervisor in the backend's order.
    QCoro::Task<QList<SupervisorModel>> getSupervisors();

  private:
    QCoro::Task<QList<SupervisorModel>> readSupervisors();

    TimeOffHttpClient& client_;
};

// The operation the request form calls; makes a new service for its call.
QCoro::Task<QList<SupervisorModel>> fetchSupervisors(TimeOffHttpClient& client);
