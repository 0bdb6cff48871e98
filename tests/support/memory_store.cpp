/*
 * Keeps values in a map that the test can fill or inspect directly.
 */
#include "memory_store.h"

#include <QCoroTimer>
#include <chrono>

QCoro::Task<std::optional<QString>> MemoryStore::read(QString key) {
    const auto found = values.constFind(key);
    if (found == values.constEnd()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<bool> MemoryStore::write(QString key, QString value) {
    if (writeDelayMs > 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(writeDelayMs));
    }
    // Counted after the delay but before the failure check, so writes counts failed attempts too,
    // while values stays unchanged by them.
    ++writes;
    if (failWrites) {
        co_return false;
    }
    values.insert(key, value);
    co_return true;
}
