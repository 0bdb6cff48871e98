// A backend answer of any status, content type and body, read as an exchange and as the
// outcome of a punch.
#include <QJsonObject>

#include "backend/punch_outcome.h"
#include "fuzz_support.h"
#include "models/backend_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // First byte: the status; second: the content type; the rest: the body.
    static const int statuses[] = {200, 200, 201, 204, 302, 401, 404, 500};
    static const QByteArray contentTypes[] = {"application/json", "application/problem+json",
                                              "text/plain", "application/json; charset=utf-8"};
    const int status = statuses[data[0] % std::size(statuses)];
    const QByteArray& contentType = contentTypes[data[1] % std::size(contentTypes)];
    const QByteArray body = fuzzInput(data + 2, size - 2);

    const HttpExchange exchange = readAnswer(status, QStringLiteral("Reason"), contentType, body);
    FUZZ_CHECK(exchange.failed || (status >= 200 && status <= 299));
    FUZZ_CHECK(!exchange.failed || exchange.body.isUndefined());
    FUZZ_CHECK(exchange.failed || exchange.refusedBody.isUndefined());

    const BackendResponse punch = punchOutcome(exchange);
    const QJsonObject outcome = punch.data.toObject();
    FUZZ_CHECK(outcome.value(QLatin1String("status")).isString());
    FUZZ_CHECK(outcome.value(QLatin1String("message")).isString());
    FUZZ_CHECK(!outcome.value(QLatin1String("message")).toString().trimmed().isEmpty());
    if (outcome.value(QLatin1String("status")).toString() == QLatin1String("success")) {
        FUZZ_CHECK(punch.statusCode == 200 && status == 200);
    }
    const std::optional<QString> first = firstBackendError(exchange.body);
    FUZZ_CHECK(!first || !first->trimmed().isEmpty());
    return 0;
}
