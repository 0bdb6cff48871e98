#pragma once

#include <QString>
#include <optional>

#include "models/backend_response.h"

// What the backend said to one clock-in or clock-out.
struct PunchReply {
    // Status 200 and "status" "success".
    bool punched = false;
    // Its "message" as the user reads it; nothing when it sent none.
    std::optional<QString> message;
};

PunchReply readPunchReply(const BackendResponse& response);
