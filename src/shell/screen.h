#pragma once

#include <QPointer>
#include <QWidget>

class Screen;

// Whether a view may still be touched after a wait: taken before an asynchronous step's first
// wait and asked after every wait, before anything of the view is touched:
//     const ViewGuard shown(this);     // in a screen: const ViewGuard shown = guard();
//     co_await ...;
//     if (!shown) co_return;
// It holds while the view exists and the screen it lies on has not been disposed: the navigator
// disposes a popped screen at once and deletes it later, so a late reply must not reach its views
// in between.
class ViewGuard {
  public:
    explicit ViewGuard(const QWidget* view);

    explicit operator bool() const;

  private:
    QPointer<const QWidget> view_;
};

// A screen on the route stack. The navigator disposes it when it is popped (timers stopped,
// isMounted() false) and deletes it later; every asynchronous step asks its ViewGuard after a
// wait before it touches the screen.
//
class Screen : public QWidget {
    Q_OBJECT

  public:
    explicit Screen(QWidget* parent = nullptr);

    bool isMounted() const { return mounted_; }

    // The lifetime guard of one asynchronous step of this screen.
    ViewGuard guard() const { return ViewGuard(this); }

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
