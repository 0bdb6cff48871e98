/*
 * Builds one page of time-off requests and works out its paging figures from the "totalCount" the
 * records carry. fromBody reads the records and passes them to fromPage; the first one that cannot
 * be read fails the entire page.
 */
#include "models/paginated_time_off_response.h"

#include <algorithm>

#include "models/capped_list.h"
#include "models/time_off_list_reading.h"

namespace {

// More requests than one person files in a working life: a larger count is a fault, and
// bounding it keeps the page arithmetic far from overflow.
constexpr int kMaxReportedCount = 100'000;

}  // namespace

PaginatedTimeOffResponse PaginatedTimeOffResponse::fromPage(QList<TimeOffRequestModel> requests,
                                                            int page) {
    int reported = 0;
    for (const TimeOffRequestModel& request : requests) {
        // The largest count on the page wins; a negative one counts as 0.
        reported = std::max(reported, std::clamp(request.totalCount, 0, kMaxReportedCount));
    }
    // Page 3 with 5 requests gives 2 * 10 + 5 = 25 seen, so a later page exists only if more than
    // 25 are reported. The 64-bit product cannot overflow for an int page.
    const qint64 seen = qint64(page - 1) * kPerPage + requests.size();
    const int totalItems = std::max(reported, int(requests.size()));

    PaginatedTimeOffResponse response;
    response.currentPage = page;
    response.totalItems = totalItems;
    // Rounds up: 25 items give (25 + 9) / 10 = 3 pages, and 0 items give 0.
    response.totalPages = (totalItems + kPerPage - 1) / kPerPage;
    response.hasNextPage = seen < reported;
    response.hasPreviousPage = page > 1;
    // Moved last, because the sizes above are read from this list.
    response.requests = std::move(requests);
    return response;
}

Outcome<PaginatedTimeOffResponse> PaginatedTimeOffResponse::fromBody(const QJsonValue& body,
                                                                     int page) {
    const Outcome<QList<QJsonObject>> objects =
        timeOffListObjects(body, kMaxTimeOffRequestsPerPage, QStringLiteral("time-off list"),
                           QStringLiteral("time-off request"));
    if (!objects) {
        return Failure{objects.error()};
    }
    QList<TimeOffRequestModel> requests;
    for (const QJsonObject& object : *objects) {
        Outcome<TimeOffRequestModel> request = TimeOffRequestModel::fromJson(object);
        if (!request) {
            return Failure{request.error()};
        }
        requests.append(std::move(request.value()));
    }
    return fromPage(std::move(requests), page);
}
