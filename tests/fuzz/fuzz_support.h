#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <cstddef>
#include <cstdint>
#include <optional>

// Shared by the fuzz targets: the input as bytes, and a failed invariant as a crash that
// libFuzzer records.

inline QByteArray fuzzInput(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The body as the kiosk's exchange decodes a JSON answer; nothing when it is not readable.
std::optional<QJsonValue> jsonAnswer(const QByteArray& body);

[[noreturn]] void invariantBroken(const char* what);

#define FUZZ_CHECK(condition)            \
    do {                                 \
        if (!(condition)) {              \
            invariantBroken(#condition); \
        }                                \
    } while (false)
