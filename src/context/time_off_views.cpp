/*
 * Picks out of the kiosk context the client, notices, clock, store and two settings that the
 * time-off views work with.
 */
#include "context/time_off_views.h"

#include "context/kiosk_context.h"

TimeOffViewServices timeOffViewServices(KioskContext& context) {
    return TimeOffViewServices{context.timeOffClient(),
                               context.notices(),
                               context.clock(),
                               context.store(),
                               context.settings().employeePictureBaseUrl,
                               context.settings().requestTimeoutSeconds};
}
