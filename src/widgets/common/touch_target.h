#pragma once

#include <QSize>

class QAbstractButton;
class QComboBox;

// The smallest thing a gloved finger hits reliably on the kiosk's touch screen.
namespace touch {

// Device-independent pixels on each side of every tappable thing.
inline constexpr int minimumTarget = 44;

// size, grown where it falls short of the target on either side.
QSize atLeastTarget(QSize size);

// For a button drawn smaller than the target: a transparent margin around it, centred on it
// and the target's size, takes a press as the button's own. The drawing and the layout stay.
void extendHitArea(QAbstractButton* button);

// The rows of the combo's drop-down list, at least the target's height.
void fitPopupRows(QComboBox* combo);

}  // namespace touch
