#pragma once

#include <QHttpServerRequest>
#include <optional>

// A whole number from the request's query, within [minimum, maximum]; the fallback when the key is
// missing, nothing when the value is not such a number.
std::optional<int> queryNumber(const QHttpServerRequest& request, const QString& key, int fallback,
                               int minimum, int maximum);
