// The timesheet answer of any form, read into the rows the clock screen holds.
#include <QJsonDocument>
#include <QJsonObject>

#include "fuzz_support.h"
#include "http/http_exchange.h"
#include "models/time_sheet_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Calls readAnswer itself instead of jsonAnswer, so an unreadable body still goes on to
    // readTimeSheetRows as a failed response.
    const HttpExchange exchange =
        readAnswer(200, QString(), "application/json", fuzzInput(data, size));
    // The data stays undefined after a failed exchange; otherwise the body is wrapped under "data"
    // beside a success flag.
    BackendResponse response{exchange.status, exchange.message, QJsonValue::Undefined};
    if (!exchange.failed) {
        response.data =
            QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), exchange.body}};
    }
    const TimeSheetRows read = readTimeSheetRows(response);
    FUZZ_CHECK(read.rows.size() <= kMaxTimeSheetRows);
    FUZZ_CHECK(!read.failed || read.rows.isEmpty());
    // A failure always comes with a text, and a successful read never has one.
    FUZZ_CHECK(read.failed == !read.failure.isEmpty());
    if (!read.failed && exchange.body.isArray()) {
        const QJsonArray all = exchange.body.toArray();
        // Each entry up to the cap yields a row, and the first row stays first.
        FUZZ_CHECK(read.rows.size() == std::min(all.size(), kMaxTimeSheetRows));
        FUZZ_CHECK(read.rows.isEmpty() || read.rows.first() == readTimeSheetRow(all.first()));
    }
    return 0;
}
