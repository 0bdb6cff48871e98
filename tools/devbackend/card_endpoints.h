#pragma once

#include <QSqlDatabase>

#include "route_table.h"

// "/Auth/CardCheck" and "/Auth/CardAccess": who holds a card (or phone number), and punches.
// Neither asks for the bearer token.
void addCardEndpoints(RouteTable& routes, QSqlDatabase db);
