#pragma once

#include <QPointer>
#include <QWidget>

// A widget that, while it holds, keeps the keyboard focus for the part of the window it stands
// in for (its scope) while that part waits: Tab and Shift+Tab stay on it and every key ends
// there, so a key pressed after a control has gone or been disabled starts nothing, in the scope
// or beyond it. When the hold ends the focus goes back to where it was in the scope, unless the
// person has put it elsewhere meanwhile.
class FocusHold : public QWidget {
    Q_OBJECT

  public:
    FocusHold(QWidget* scope, QWidget* parent);

    // Takes the focus now, or as soon as this widget is shown.
    void hold();
    void release();

  protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void takeFocus();
    bool focusInScope() const;

    QWidget* scope_;
    QPointer<QWidget> focusBefore_;
    bool holding_ = false;
};
