/*
 * Looks a number up at the backend, stores the employee found and opens the clock screen. The
 * result tells the caller how it ended: no value when the check is no longer wanted, an empty
 * string once the screen is pushed, otherwise the error text.
 */
#include "screens/number_check.h"

#include "context/kiosk_context.h"
#include "models/employee_record.h"

QCoro::Task<std::optional<QString>> checkNumberAndOpenClockScreen(KioskContext& context,
                                                                  std::function<bool()> stillWanted,
                                                                  QString number,
                                                                  CardCheckReading reading) {
    const BackendResponse response = co_await context.backend().fetchUserInfo(number);
    // Asked again after each wait, as the caller's screen may have closed or a newer check begun
    // meanwhile.
    if (!stillWanted()) {
        co_return std::nullopt;
    }
    const CardCheckResult result = readCardCheck(response, reading);
    if (!result.found()) {
        co_return result.errorText;
    }
    const bool stored = co_await storeEmployeeRecord(context.store(), *result.record, number);
    // Comes before the storage result, so an unwanted check reports no error either; a record
    // already stored stays.
    if (!stillWanted()) {
        co_return std::nullopt;
    }
    if (!stored) {
        co_return cardCheckFailedText;
    }
    // Not awaited: the caller gets its answer without waiting for the push's task to finish.
    context.navigator().pushNamed(QStringLiteral("/clockInOutScreen"));
    co_return QString();
}

QCoro::Task<std::optional<QString>> checkNumberAndOpenClockScreen(KioskContext& context,
                                                                  ViewGuard shown, QString number,
                                                                  CardCheckReading reading) {
    return checkNumberAndOpenClockScreen(
        context, [shown] { return static_cast<bool>(shown); }, std::move(number),
        std::move(reading));
}
