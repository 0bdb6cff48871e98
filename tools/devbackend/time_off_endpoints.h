#pragma once

#include <QSqlDatabase>

#include "route_table.h"

// "/BookTimeOff/...": an employee's time-off requests (list, create, edit, change of status) and
// the supervisors they are addressed to. All ask for the bearer token.
void addTimeOffEndpoints(RouteTable& routes, QSqlDatabase db);
