// A card check answer of any status and body, read by each of the three screens that check a
// number.
#include "fuzz_support.h"
#include "models/backend_errors.h"
#include "models/card_check_result.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // First byte: the status and the reading; the rest: the body.
    static const int statuses[] = {200, 200, 201, 400, 404, 500};
    const int status = statuses[data[0] % std::size(statuses)];
    static const CardCheckReading readings[] = {homeCardCheckReading(), quickClockInReading(),
                                                tempClockOutReading()};
    const CardCheckReading& reading = readings[(data[0] / std::size(statuses)) % 3];
    const std::optional<QJsonValue> body = jsonAnswer(fuzzInput(data + 1, size - 1));
    const BackendResponse response{status, QStringLiteral("Reason"),
                                   body.value_or(QJsonValue(QJsonValue::Undefined))};
    const CardCheckResult result = readCardCheck(response, reading);
    FUZZ_CHECK(result.found() == result.errorText.isEmpty());
    if (result.found()) {
        FUZZ_CHECK(body && body->isObject());
        FUZZ_CHECK(!reading.strict || status == 200);
    }
    return 0;
}
