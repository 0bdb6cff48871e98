#pragma once

#include <QString>
#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

// Why a step of a facility did not come off; its text is meant for the debug console or, where a
// view says so, for the user.
struct Failure {
    QString message;
};

// A step without a value of its own.
struct Done {};

// What a facility's step came to: its value or a Failure. Facilities report failures this way
// and never throw, so no caller needs a try block around a wait.
template <typename T>
class Outcome {
  public:
    // Anything a T is made from, so a step can co_return its value (or std::nullopt) directly.
    template <typename U>
    requires std::constructible_from<T, U&&> &&(!std::same_as<std::remove_cvref_t<U>, Outcome>)&&(
        !std::same_as<std::remove_cvref_t<U>, Failure>)Outcome(U&& value)
        : state_(std::in_place_type<T>, std::forward<U>(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}
    // A step that has not come to anything yet (what a waiter holds before the answer).
    Outcome() : state_(Failure{QStringLiteral("no outcome yet")}) {}

    bool succeeded() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return succeeded(); }

    // Only when succeeded().
    const T& value() const { return std::get<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }

    // Only when not succeeded().
    const QString& error() const { return std::get<Failure>(state_).message; }

  private:
    std::variant<T, Failure> state_;
};

using StepOutcome = Outcome<Done>;
