// The supervisor list answer of any form; every supervisor read is written back and read again.
#include <QSet>
#include <QStringList>

#include "fuzz_support.h"
#include "models/capped_list.h"
#include "models/supervisor_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QJsonValue> body = jsonAnswer(fuzzInput(data, size));
    if (!body) {
        return 0;
    }
    const Outcome<QList<SupervisorModel>> outcome = SupervisorModel::listFromJson(*body);
    if (!outcome) {
        FUZZ_CHECK(outcome.error().startsWith(QStringLiteral("Exception: ")));
        return 0;
    }
    const QList<SupervisorModel>& read = *outcome;
    FUZZ_CHECK(read.size() <= kMaxSupervisors);
    FUZZ_CHECK(read.size() == std::min(body->toArray().size(), kMaxSupervisors));
    const QUrl base(QStringLiteral("http://127.0.0.1:1/pictures/"));
    // The checks below depend on the supervisor alone, and mutated lists repeat entries by the
    // hundred: each distinct supervisor is checked once.
    QSet<QStringList> checked;
    for (const SupervisorModel& supervisor : read) {
        const QStringList fields{supervisor.value, supervisor.label, supervisor.avatar};
        if (checked.contains(fields)) {
            continue;
        }
        checked.insert(fields);
        FUZZ_CHECK(SupervisorModel::fromJson(supervisor.toJson()) == supervisor);
        const QUrl picture = supervisor.imageUrl(base);
        FUZZ_CHECK(!picture.isValid() || picture.scheme().isEmpty() ||
                   picture.scheme() == QLatin1String("http"));
    }
    return 0;
}
