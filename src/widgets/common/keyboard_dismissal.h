#pragma once

#include <QObject>

// Takes the on-screen keyboard down when a finger taps anything but a text field: Qt keeps the
// focus in the field then, and a full keyboard has no key of its own to hide it, so it would
// cover the buttons below (Submit, Register) for good.
class KeyboardDismissal : public QObject {
  public:
    explicit KeyboardDismissal(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
