/*
 * Cuts an oversized JSON list to its first entries, which bounds the work of the readers that use
 * it.
 */
#include "models/capped_list.h"

#include "utils/log_categories.h"

QJsonArray cappedList(const QJsonArray& list, qsizetype maxEntries, const QString& what) {
    if (list.size() <= maxEntries) {
        return list;
    }
    qCWarning(lcBackend).noquote()
        << QStringLiteral("The %1 holds %2 entries; keeping the first %3.")
               .arg(what)
               .arg(list.size())
               .arg(maxEntries);
    QJsonArray kept;
    // With 501 entries and a limit of 500, indexes 0 to 499 stay in order.
    for (qsizetype i = 0; i < maxEntries; ++i) {
        kept.append(list.at(i));
    }
    return kept;
}
