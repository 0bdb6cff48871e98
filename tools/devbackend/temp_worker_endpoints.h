#pragma once

#include <QSqlDatabase>

#include "route_table.h"

// "/Identity/TempWorkerSecureSignUp" and "/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider":
// agency workers register once; their ten phone digits then act as their card number.
void addTempWorkerEndpoints(RouteTable& routes, QSqlDatabase db);
