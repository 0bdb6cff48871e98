// The sign-up answer of any status and body: accepted, or a refusal to show.
#include <QJsonObject>

#include "fuzz_support.h"
#include "models/sign_up_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static const int statuses[] = {200, 200, 200, 201, 400, 500};
    const int status = statuses[data[0] % std::size(statuses)];
    const std::optional<QJsonValue> body = jsonAnswer(fuzzInput(data + 1, size - 1));
    if (!body) {
        return 0;
    }
    if (signUpAccepted(status, *body)) {
        FUZZ_CHECK(status == 200 && body->toObject().value(QLatin1String("success")).toBool());
        return 0;
    }
    FUZZ_CHECK(!signUpRefusal(*body).trimmed().isEmpty());
    return 0;
}
