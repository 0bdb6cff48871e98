#pragma once

#include <QSqlDatabase>

#include "route_table.h"

// "/pictures/NAME.png": the employee and supervisor pictures that records name in "avatar".
// Like a public picture container, it asks for no token.
void addPictureEndpoints(RouteTable& routes, QSqlDatabase db);
