#include "widgets/common/finger_scroll.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void scrollByFinger(QAbstractScrollArea* area) {
    QWidget* viewport = area->viewport();
    // The left-button gesture: a touch screen nobody accepts touches from arrives as a
    // synthesised left button, so this one gesture serves a finger and a mouse alike. The touch
    // gesture would take touches only, and an X server with a mouse-emulating panel never
    // sends them.
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(viewport);
    QScrollerProperties properties = scroller->scrollerProperties();
    // No rubber band past the ends: the areas are see-through and their ground does not move.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    // The press goes to the widget under the finger at once, as a mouse press would (a text
    // field takes the focus, a button shows itself down); once the finger drags, the scroller
    // takes over and the widget gets its release away from itself, so a drag presses nothing.
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(properties);
}
