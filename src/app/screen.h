#pragma once

#include <QPointer>
#include <QWidget>

class Screen;

// Whether a screen is still shown: taken before an asynchronous step's first wait and asked after
// every wait, before anything of the screen is touched:
//     const ScreenGuard shown = guard();
//     co_await ...;
//     if (!shown) co_return;
// It holds for as long as the screen exists and has not been disposed.
class ScreenGuard {
  public:
    explicit ScreenGuard(const Screen* screen) : screen_(screen) {}

    explicit operator bool() const;

  private:
    QPointer<const Screen> screen_;
};

// A screen on the route stack. The navigator disposes it when it is popped (timers stopped,
// isMounted() false) and deletes it later; every asynchronous step asks its ScreenGuard after a
// wait before it touches the screen.
//
// Names, here and in every screen: members with a leading underscore carry the design's names;
// the others are the class's own, with a trailing underscore on data members.
class Screen : public QWidget {
    Q_OBJECT

  public:
    explicit Screen(QWidget* parent = nullptr);

    bool isMounted() const { return mounted_; }

    // The lifetime guard of one asynchronous step of this screen.
    ScreenGuard guard() const { return ScreenGuard(this); }

    // Releases what the screen owns. Runs once; later calls do nothing.
    void dispose();

    // Work in progress that an automatic return to the first screen must not cut (a punch in
    // flight until its notice is shown). Ends at the latest when the screen is disposed.
    bool holdsWork() const { return holdsWork_; }

  signals:
    void workReleased();

  protected:
    // The screen's own cleanup: stop timers, release devices.
    virtual void onDispose() {}

    // Runs once, after the screen's first frame.
    virtual void afterFirstFrame() {}

    void holdWork(bool holds);

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    bool mounted_ = true;
    bool shown_ = false;
    bool painted_ = false;
    bool holdsWork_ = false;
};

inline ScreenGuard::operator bool() const {
    return screen_ && screen_->isMounted();
}
