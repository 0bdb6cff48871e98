#pragma once

#include <QString>
#include <exception>

// The text form of a failure caught inside a time-off call: "Exception: " and the message for
// the calls' own failures, the message alone for the HTTP client's.
QString timeOffFailureText(std::exception_ptr failure);
