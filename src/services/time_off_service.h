#pragma once

#include <QCoroTask>
#include <QString>

#include "backend/time_off_http_client.h"
#include "models/paginated_time_off_response.h"
#include "models/time_off_request_model.h"

// The four time-off calls. Every failure ends a call with one TimeOffException whose message
// begins with the call's prefix ("Error fetching time off requests: ", "Error creating time off
// request: ", "Error updating time off request: ", "Error deleting time off request: ")
// followed by the text form of what failed.
class TimeOffService {
  public:
    explicit TimeOffService(TimeOffHttpClient& client) : client_(client) {}

    // One page (from 1) of the employee's requests, newest start first.
    QCoro::Task<PaginatedTimeOffResponse> getTimeOffRequests(int page, QString userId);
    // Sends a request without id; yields it with status 0, a provisional id and createdDate now.
    QCoro::Task<TimeOffRequestModel> createTimeOffRequest(TimeOffRequestModel request);
    // Sends a request with id; yields it with status 1 and lastModifiedDate now.
    QCoro::Task<TimeOffRequestModel> updateTimeOffRequest(TimeOffRequestModel request);
    // Asks the backend to set the request's status to 6 ("Deleted").
    QCoro::Task<> deleteTimeOffRequest(QString id);

  private:
    QCoro::Task<PaginatedTimeOffResponse> readPage(int page, QString userId);
    QCoro::Task<TimeOffRequestModel> store(QString path, QString refusal,
                                           TimeOffRequestModel request);
    QCoro::Task<> withdraw(QString id);

    TimeOffHttpClient& client_;
};

// The operations the time-off views call; each makes a new service for its call.
QCoro::Task<PaginatedTimeOffResponse> fetchTimeOffRequests(TimeOffHttpClient& client, int page,
                                                           QString userId);
// Creates the request when it has no id, updates it otherwise.
QCoro::Task<TimeOffRequestModel> submitTimeOffRequest(TimeOffHttpClient& client,
                                                      TimeOffRequestModel request);
QCoro::Task<> deleteTimeOffRequest(TimeOffHttpClient& client, QString id);
