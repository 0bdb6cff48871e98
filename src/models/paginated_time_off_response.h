#pragma once

#include <QJsonValue>
#include <QList>

#include "models/time_off_request_model.h"
#include "utils/outcome.h"

// One page of an employee's time-off requests as the list call returns it.
struct PaginatedTimeOffResponse {
    QList<TimeOffRequestModel> requests;  // in the backend's order
    int currentPage = 1;                  // the page asked for, from 1
    int totalItems = 0;
    int totalPages = 0;
    bool hasNextPage = false;
    bool hasPreviousPage = false;

    // The requests per page that the list call asks for.
    static constexpr int kPerPage = 10;

    // The page built from what one call read. The backend's records carry "totalCount", the
    // number of the employee's requests on all pages; when it is given, totalItems and
    // totalPages count all pages and hasNextPage tells whether a later page has requests.
    // Without it only this page's requests are counted and there is no next page.
    static PaginatedTimeOffResponse fromPage(QList<TimeOffRequestModel> requests, int page);
    // The page read from the list call's answer, at most kMaxTimeOffRequestsPerPage requests
    // (logged when cut). Fails ("Exception: ...") when it is not an array of readable records.
    static Outcome<PaginatedTimeOffResponse> fromBody(const QJsonValue& body, int page);
};
