/*
 * Separates a missing query key from a malformed one, so handlers can refuse the latter.
 */
#include "query_numbers.h"

#include <QUrlQuery>

std::optional<int> queryNumber(const QHttpServerRequest& request, const QString& key, int fallback,
                               int minimum, int maximum) {
    const QUrlQuery query = request.query();
    if (!query.hasQueryItem(key)) {
        return fallback;
    }
    bool ok = false;
    // Empty text, "1.5" and overflow all clear ok.
    const int value = query.queryItemValue(key).toInt(&ok);
    if (!ok || value < minimum || value > maximum) {
        return std::nullopt;
    }
    return value;
}
