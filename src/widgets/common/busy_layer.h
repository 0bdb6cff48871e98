#pragma once

#include <QWidget>

// The half-transparent black layer over a busy screen's content, a white turning ring in its
// middle. It follows the size of the widget it covers and takes every tap while shown.
class BusyLayer : public QWidget {
    Q_OBJECT

  public:
    // Becomes a child of covered, above its other children.
    explicit BusyLayer(QWidget* covered);

    void setBusy(bool busy);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
