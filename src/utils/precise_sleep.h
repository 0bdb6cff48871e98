#pragma once

#include <QCoroTask>
#include <chrono>

// Waits the full time: a pause a person sees must not end early, as a coarse timer may (by up
// to 5% of its interval).
QCoro::Task<> sleepPrecisely(std::chrono::milliseconds duration);
