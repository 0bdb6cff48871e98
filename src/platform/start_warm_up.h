#pragma once

#include <thread>

// Work the home screen's first frame would otherwise wait for, done on worker threads while the
// start goes on. Fontconfig reads its configuration and caches, which Qt asks for at the first
// text; and the session bus is reached, which Qt's accessibility bridge connects to at the first
// label (on a terminal without a session, connecting means starting a bus first).
class StartWarmUp {
  public:
    // Before the QApplication is made: fontconfig needs no application.
    StartWarmUp();
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    // Once the QApplication exists: Qt's bus connection belongs to it.
    void reachSessionBus();
    // Before the first font is asked for: two threads loading fontconfig would load it twice.
    void waitForFonts();
    // Before the QApplication goes.
    void finish();

  private:
    std::thread fonts_;
    std::thread bus_;
};
