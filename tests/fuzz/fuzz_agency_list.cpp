// The company list answer of the registration screen, of any form.
#include <QJsonArray>

#include "fuzz_support.h"
#include "models/agency_list.h"
#include "models/capped_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QJsonValue> body = jsonAnswer(fuzzInput(data, size));
    if (!body) {
        return 0;
    }
    const bool none = offersNoAgency(*body);
    const std::optional<QList<Agency>> agencies = readAgencies(*body);
    FUZZ_CHECK(!agencies || body->isArray());
    if (agencies) {
        // A list over the cap is cut, not refused, and no entry within the cap may be dropped.
        FUZZ_CHECK(agencies->size() == std::min(body->toArray().size(), kMaxAgencies));
        // Both readers must agree on a list: offersNoAgency holds exactly when readAgencies
        // returns no entries.
        FUZZ_CHECK(none == agencies->isEmpty());
    }
    return 0;
}
