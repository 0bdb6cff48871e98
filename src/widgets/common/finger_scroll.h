#pragma once

class QAbstractScrollArea;

// Lets a finger drag the area's contents, with a flick's momentum, as on a phone. A tap on a
// button inside still presses it; the mouse wheel keeps working.
void scrollByFinger(QAbstractScrollArea* area);
