#pragma once

#include <QJsonArray>

// Timesheet rows as the backend sends them: closed shifts, a break, an unknown punch type, a row
// whose end comes before its start, and an open punch.
QJsonArray sampleTimeSheetRows();
