#pragma once

#include <QCoroTask>
#include <QString>

#include "backend/time_off_http_client.h"
#include "models/paginated_time_off_response.h"
#include "models/time_off_request_model.h"
#include "utils/outcome.h"

// The four time-off calls. Every failure's message is "Exception: ", the call's prefix ("Error
// fetching time off requests: ", "Error creating time off request: ", "Error updating time off
// request: ", "Error deleting time off request: ") and what failed: the HTTP client's message
// alone, or "Exception: " and the refusal of the answer or of its records.
class TimeOffService {
  public:
    explicit TimeOffService(TimeOffHttpClient& client) : client_(client) {}

    // One page (from 1) of the employee's requests, newest start first.
    QCoro::Task<Outcome<PaginatedTimeOffResponse>> getTimeOffRequests(int page, QString userId);
    // Sends a request without id; yields it with status 0, a provisional id and createdDate now.
    QCoro::Task<Outcome<TimeOffRequestModel>> createTimeOffRequest(TimeOffRequestModel request);
    // Sends a request with id; yields it with status 1 and lastModifiedDate now.
    QCoro::Task<Outcome<TimeOffRequestModel>> updateTimeOffRequest(TimeOffRequestModel request);
    // Asks the backend to set the request's status to 6 ("Deleted").
    QCoro::Task<StepOutcome> deleteTimeOffRequest(QString id);

  private:
    QCoro::Task<Outcome<TimeOffRequestModel>> store(QString path, QString refusal,
                                                    TimeOffRequestModel request);

    TimeOffHttpClient& client_;
};

// The operations the time-off views call; each makes a new service for its call.
QCoro::Task<Outcome<PaginatedTimeOffResponse>> fetchTimeOffRequests(TimeOffHttpClient& client,
                                                                    int page, QString userId);
// Creates the request when it has no id, updates it otherwise.
QCoro::Task<Outcome<TimeOffRequestModel>> submitTimeOffRequest(TimeOffHttpClient& client,
                                                               TimeOffRequestModel request);
QCoro::Task<StepOutcome> deleteTimeOffRequest(TimeOffHttpClient& client, QString id);
