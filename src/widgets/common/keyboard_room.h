#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>

class QScrollArea;
class QWidget;

// Keeps the focused field of a scrolling form above the on-screen keyboard. While the keyboard
// covers the lower part of the area, the form gets that much room below its last field (so even
// the last one can scroll above the keyboard) and the focused field is scrolled into the part
// the keyboard leaves. Follows the input method's keyboard rectangle and the focus; lives as
// long as the area.
class KeyboardRoom : public QObject {
  public:
    explicit KeyboardRoom(QScrollArea* area);

    // The keyboard's place on the screen, empty while it is down. Called on every change of the
    // input method's keyboard rectangle; tests hand it a rectangle of their own.
    void fitKeyboard(const QRect& keyboardOnScreen);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int coveredHeight() const;
    void showFocusedField();

    QScrollArea* area_;
    QRect keyboard_;
    int room_ = 0;
    QPointer<QWidget> roomHolder_;
    QMargins holderMargins_;
    bool waitingForRelease_ = false;
};

// The helper for every scrolling form that holds a text field.
void keepFocusAboveKeyboard(QScrollArea* area);
