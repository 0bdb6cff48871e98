#include "models/paginated_time_off_response.h"

#include <algorithm>

PaginatedTimeOffResponse PaginatedTimeOffResponse::fromPage(QList<TimeOffRequestModel> requests,
                                                            int page) {
    int reported = 0;
    for (const TimeOffRequestModel& request : requests) {
        reported = std::max(reported, request.totalCount);
    }
    const qint64 seen = qint64(page - 1) * kPerPage + requests.size();
    const int totalItems = std::max(reported, int(requests.size()));

    PaginatedTimeOffResponse response;
    response.currentPage = page;
    response.totalItems = totalItems;
    response.totalPages = (totalItems + kPerPage - 1) / kPerPage;
    response.hasNextPage = seen < reported;
    response.hasPreviousPage = page > 1;
    response.requests = std::move(requests);
    return response;
}
