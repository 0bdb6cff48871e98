#pragma once

#include "shell/navigator.h"

class KioskContext;

// The kiosk's named routes; each entry builds a fresh screen from the context.
RouteTable kioskRoutes(KioskContext& context);
