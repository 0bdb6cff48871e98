#pragma once

#include <QSqlDatabase>

#include "route_table.h"

// "/TimeSheet/GetAllTimeSheets": an employee's shifts that start within a period, newest first.
void addTimesheetEndpoints(RouteTable& routes, QSqlDatabase db);
