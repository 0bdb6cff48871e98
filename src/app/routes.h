#pragma once

#include "app/navigator.h"

class KioskContext;

// The kiosk's named routes; each entry builds a fresh screen from the context.
RouteTable kioskRoutes(KioskContext& context);
