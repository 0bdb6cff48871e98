#pragma once

#include "config/backend_response.h"
#include "config/http_exchange.h"

// What the punch call hands back for the exchange it had: data {"status", "message"} always,
// "status" "success" only for a 200 whose "success" is true.
BackendResponse punchOutcome(const HttpExchange& exchange);

// The reason a punch reply gives, or "Clock in/out request failed." when it gives none.
QString _extractClockInOutErrorMessage(const QJsonValue& body);
