#pragma once

#include <QWidget>

// A screen on the route stack. The navigator disposes it when it is popped (timers stopped,
// isMounted() false) and deletes it later; every asynchronous step checks isMounted() after a
// wait before it touches the screen.
class Screen : public QWidget {
    Q_OBJECT

  public:
    explicit Screen(QWidget* parent = nullptr);

    bool isMounted() const { return mounted_; }

    // Releases what the screen owns. Runs once; later calls do nothing.
    void dispose();

  protected:
    // The screen's own cleanup: stop timers, release devices.
    virtual void onDispose() {}

    // Runs once, after the screen's first frame.
    virtual void afterFirstFrame() {}

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    bool mounted_ = true;
    bool shown_ = false;
    bool painted_ = false;
};
