#pragma once

#include <QString>

#include "widgets/common/shadow_card.h"

// The box of a table: a rounded card named objectName whose whole area scrolls rows, with the
// card as the rows' background.
ShadowCard* tableCard(const QString& objectName, QWidget* rows, ShadowCard::Shadow shadow);
