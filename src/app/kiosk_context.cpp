#include "app/kiosk_context.h"

#include "app/routes.h"

KioskContext::KioskContext(Parts parts)
    : settings_(std::move(parts.settings))
    , clock_(std::move(parts.clock))
    , store_(std::move(parts.store))
    , durations_(parts.durations)
    , backend_(settings_, *clock_)
    , notices_(durations_.noticeDisplay) {
    const RouteTableFactory routes = parts.routes ? parts.routes : RouteTableFactory(kioskRoutes);
    navigator_ = std::make_unique<Navigator>(routes(*this));
}

// The navigator goes first: disposing its screens may still reach the other members.
KioskContext::~KioskContext() {
    navigator_.reset();
}
