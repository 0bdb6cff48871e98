#pragma once

#include <chrono>

// Every duration the kiosk waits for, in one place. Tests may shorten them; counts (such as the
// 120 ticks of the inactivity timer) are not durations and never change.
struct Durations {
    std::chrono::milliseconds cardDebounce{500};
    std::chrono::milliseconds inactivityTick{1000};
    std::chrono::milliseconds clockRefresh{1000};
    std::chrono::milliseconds pauseAfterTempClockIn{2000};
    std::chrono::milliseconds pauseBeforeRestart{2000};
    std::chrono::milliseconds noticeDisplay{4000};
    std::chrono::milliseconds refusedSignUpNoticeDisplay{5000};
    // The home screen's notices about a patch.
    std::chrono::milliseconds updateReadyNotice{3000};
    std::chrono::milliseconds restartFailedNotice{12000};
    std::chrono::milliseconds updateUnavailableNotice{8000};
    std::chrono::milliseconds updateFailedNotice{6000};
};
