#pragma once

#include "widgets/common/focus_hold.h"

// The half-transparent black layer over a busy screen's content, a white turning ring in its
// middle. It follows the size of the widget it covers and, while shown, takes every tap and
// every key: it holds the keyboard focus itself, so neither Tab nor a card reader's typing
// reaches a field under it.
class BusyLayer : public FocusHold {
    Q_OBJECT

  public:
    // Becomes a child of covered, above its other children.
    explicit BusyLayer(QWidget* covered);

    void setBusy(bool busy);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
