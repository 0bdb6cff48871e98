#include "widgets/common/thin_scroll_area.h"

#include <QScrollArea>

#include "widgets/common/finger_scroll.h"

QScrollArea* thinScrollArea() {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // The application style sheet gives these areas their thin bar.
    area->setProperty("thinScrollBar", true);
    scrollByFinger(area);
    return area;
}
