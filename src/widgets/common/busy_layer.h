#pragma once

#include <QPointer>
#include <QWidget>

// The half-transparent black layer over a busy screen's content, a white turning ring in its
// middle. It follows the size of the widget it covers and, while shown, takes every tap and
// every key: it holds the keyboard focus itself, so neither Tab nor a card reader's typing
// reaches a field under it. The focus goes back where it was when the layer goes.
class BusyLayer : public QWidget {
    Q_OBJECT

  public:
    // Becomes a child of covered, above its other children.
    explicit BusyLayer(QWidget* covered);

    void setBusy(bool busy);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void takeFocus();

    QPointer<QWidget> focusBefore_;
};
