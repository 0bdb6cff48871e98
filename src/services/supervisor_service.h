#pragma once

#include <QCoroTask>
#include <QList>

#include "backend/time_off_http_client.h"
#include "models/supervisor_model.h"
#include "utils/outcome.h"

// The supervisor call. A failure's message begins "Exception: Error fetching supervisors: ".
class SupervisorService {
  public:
    explicit SupervisorService(TimeOffHttpClient& client) : client_(client) {}

    // Every supervisor in the backend's order.
    QCoro::Task<Outcome<QList<SupervisorModel>>> getSupervisors();

  private:
    TimeOffHttpClient& client_;
};

// The operation the request form calls; makes a new service for its call.
QCoro::Task<Outcome<QList<SupervisorModel>>> fetchSupervisors(TimeOffHttpClient& client);
