#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "models/card_check_result.h"
#include "shell/screen.h"

class KioskContext;

// The check of a number typed on a screen (a temporary worker's phone digits): asks the backend,
// stores the employee record as a card check does and opens the clock screen above the screen.
// The text to show when it did not open (empty when it did); nothing when the screen went away
// during a wait, so the caller touches nothing.
QCoro::Task<std::optional<QString>> checkNumberAndOpenClockScreen(KioskContext& context,
                                                                  ViewGuard shown, QString number,
                                                                  CardCheckReading reading);
