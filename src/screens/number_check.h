#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "models/card_check_result.h"
#include "shell/screen.h"

class KioskContext;

// The check of a number given on a screen (a card's, or a temporary worker's phone digits): asks
// the backend, stores the employee record and opens the clock screen above the screen. The text
// to show when it did not open (empty when it did); nothing when stillWanted() says no after a
// wait (the screen went away, or a later check overtook this one), so the caller touches nothing.
QCoro::Task<std::optional<QString>> checkNumberAndOpenClockScreen(KioskContext& context,
                                                                  std::function<bool()> stillWanted,
                                                                  QString number,
                                                                  CardCheckReading reading);

// The same for a check that only its screen's disposal ends.
QCoro::Task<std::optional<QString>> checkNumberAndOpenClockScreen(KioskContext& context,
                                                                  ViewGuard shown, QString number,
                                                                  CardCheckReading reading);
