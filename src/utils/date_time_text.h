#pragma once

#include <QDateTime>
#include <QString>

// The backend's date-time text: local time, no zone designator, always milliseconds
// ("2025-03-04T07:05:09.120").
QString toDateTimeText(const QDateTime& moment);
