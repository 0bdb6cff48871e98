#pragma once

#include "http/http_exchange.h"
#include "models/backend_response.h"

// What the punch call hands back for the exchange it had: data {"status", "message"} always,
// "status" "success" only for a 200 whose "success" is true.
BackendResponse punchOutcome(const HttpExchange& exchange);

// The reason a punch reply gives, or "Clock in/out request failed." when it gives none.
QString extractClockInOutErrorMessage(const QJsonValue& body);
