#pragma once

#include <QString>

#include "utils/outcome.h"

// Why a time-off record could not be read or a time-off call did not come off, in the form the
// views show: "Exception: " followed by the reason.
inline Failure timeOffRefusal(const QString& reason) {
    return Failure{QStringLiteral("Exception: ") + reason};
}

// A time-off call's failure: "Exception: ", the call's prefix, then the failure of the step
// it waited for, as that step worded it.
template <typename T>
Outcome<T> refusedAs(const QString& prefix, Outcome<T> outcome) {
    if (!outcome) {
        return timeOffRefusal(prefix + outcome.error());
    }
    return outcome;
}
