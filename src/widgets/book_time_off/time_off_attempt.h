#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "models/time_off_exception.h"

// What one time-off call came to: its value, or the text form of its failure ("Exception: ...").
// The views wait for calls through attempt(), so their own steps read as plain checks.
template <typename T>
struct TimeOffOutcome {
    std::optional<T> value;
    QString error;

    bool succeeded() const { return value.has_value(); }
};

struct TimeOffDone {};

// Waits for call and turns a TimeOffException into the outcome's error. Callers keep the task
// in a variable before they wait for it: GCC 12 may destroy a temporary inside a co_await twice.
template <typename T>
QCoro::Task<TimeOffOutcome<T>> attempt(QCoro::Task<T> call) {
    TimeOffOutcome<T> outcome;
    try {
        outcome.value = co_await call;
    } catch (const TimeOffException& failure) {
        outcome.error = failure.text();
    }
    co_return outcome;
}

inline QCoro::Task<TimeOffOutcome<TimeOffDone>> attempt(QCoro::Task<> call) {
    TimeOffOutcome<TimeOffDone> outcome;
    try {
        co_await call;
        outcome.value = TimeOffDone{};
    } catch (const TimeOffException& failure) {
        outcome.error = failure.text();
    }
    co_return outcome;
}
