/*
 * Rethrows the stored exception to sort it by type; one that matches neither handler leaves the
 * function again.
 */
#include "services/time_off_failure.h"

#include <stdexcept>

#include "models/time_off_exception.h"

QString timeOffFailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TimeOffException& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}
