#pragma once

#include <QString>

#include "widgets/common/shadow_card.h"

// How far a table card's rounded corners reach in from its sides: beyond that the rows lie on
// the card's plain white.
inline constexpr int tableCornerRadius = 12;

// The box of a table: a rounded card named objectName whose whole area scrolls rows, with the
// card as the rows' background.
ShadowCard* tableCard(const QString& objectName, QWidget* rows, ShadowCard::Shadow shadow);
