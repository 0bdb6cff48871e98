#pragma once

#include <QObject>

// Keeps Qt's on-screen keyboard above the kiosk's dialogs. The keyboard is a window of its own,
// made at its first showing; a dialog opened later is stacked above it and hid its keys.
class KeyboardOnTop : public QObject {
  public:
    explicit KeyboardOnTop(QObject* parent = nullptr);
};
