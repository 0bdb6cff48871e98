// The employee record as the store hands it back: any text, decoded and built into a UserModel.
#include <QJsonDocument>

#include "fuzz_support.h"
#include "models/user_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(fuzzInput(data, size));
    if (!document.isObject()) {
        return 0;
    }
    QString error;
    const std::optional<UserModel> user = UserModel::fromJson(document.object(), &error);
    FUZZ_CHECK(user.has_value() == error.isEmpty());
    if (!user) {
        return 0;
    }
    // What toJson writes, fromJson reads back; only the start time changes form on the way.
    std::optional<UserModel> again = UserModel::fromJson(user->toJson());
    FUZZ_CHECK(again.has_value());
    again->startDateTime = user->startDateTime;
    FUZZ_CHECK(*again == *user);
    return 0;
}
