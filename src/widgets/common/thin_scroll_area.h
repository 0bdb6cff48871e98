#pragma once

class QScrollArea;

// A frameless, see-through area that scrolls vertically with a thin flat bar. Fusion's own bar
// is painted with gradients and costs more than a whole table of rows. A finger drag scrolls it.
QScrollArea* thinScrollArea();
