#pragma once

#include "widgets/book_time_off/time_off_view_services.h"

class KioskContext;

// The parts of the kiosk the time-off views are given.
TimeOffViewServices timeOffViewServices(KioskContext& context);
