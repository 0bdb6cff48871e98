#pragma once

#include <QString>

#include "route_table.h"

// "/feed/PATH": the files of a folder, as a static web host serves a patch feed. Like a public
// blob container it asks for no token; nothing outside the folder is ever served.
void addFeedEndpoints(RouteTable& routes, const QString& feedDir);
