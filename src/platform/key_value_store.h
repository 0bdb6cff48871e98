#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// The device's key-value store: text keys to text values that survive restarts.
// Arguments are taken by value because the calls are coroutines.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // The value under key, or nothing when there is none (or the store could not be read).
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;

    // True once the value is durably written.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
};
