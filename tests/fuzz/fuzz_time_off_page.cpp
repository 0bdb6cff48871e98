// The time-off list answer of any form, read into a page; every record read is written back and
// read again to the same record.
#include "fuzz_support.h"
#include "models/capped_list.h"
#include "models/paginated_time_off_response.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // First byte: the page asked for (1 to 256); the rest: the body.
    const int page = data[0] + 1;
    const std::optional<QJsonValue> body = jsonAnswer(fuzzInput(data + 1, size - 1));
    if (!body) {
        return 0;
    }
    const Outcome<PaginatedTimeOffResponse> outcome =
        PaginatedTimeOffResponse::fromBody(*body, page);
    if (!outcome) {
        FUZZ_CHECK(outcome.error().startsWith(QStringLiteral("Exception: ")));
        return 0;
    }
    const PaginatedTimeOffResponse& read = *outcome;
    FUZZ_CHECK(read.requests.size() <= kMaxTimeOffRequestsPerPage);
    FUZZ_CHECK(read.currentPage == page);
    FUZZ_CHECK(read.totalItems >= read.requests.size());
    FUZZ_CHECK(read.totalPages >= 0 && qint64(read.totalPages) * 10 >= read.totalItems);
    FUZZ_CHECK(read.hasPreviousPage == (page > 1));
    // The write-back depends on the record alone and mutated pages repeat records: each
    // distinct record is written once.
    QList<TimeOffRequestModel> written;
    for (const TimeOffRequestModel& request : read.requests) {
        if (written.contains(request)) {
            continue;
        }
        written.append(request);
        const QJsonValue text = jsonAnswer(request.toJson().toJson()).value_or(QJsonValue());
        FUZZ_CHECK(text.isObject());
        const Outcome<TimeOffRequestModel> again = TimeOffRequestModel::fromJson(text.toObject());
        FUZZ_CHECK(again && *again == request);
    }
    return 0;
}
