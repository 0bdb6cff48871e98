#pragma once

#include <QMap>

#include "platform/key_value_store.h"

// An in-memory store whose writes can be made to fail or to take a while.
class MemoryStore final : public KeyValueStore {
  public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;

    QMap<QString, QString> values;
    bool failWrites = false;
    int writeDelayMs = 0;
    int writes = 0;
};
