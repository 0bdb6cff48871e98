#pragma once

#include <optional>

// A kiosk started by a restart tells the kiosk that restarted it how its start goes, on a
// pipe whose end it inherits: which patch it starts, and then that it showed its first frame.
// The restarting kiosk waits for that before it leaves, so one kiosk always runs after it.
inline constexpr char restartReportVariable[] = "KIOSK_RESTART_REPORT_FD";

// Both do nothing in a kiosk no restart started. Patch 0 is the release as installed.
void reportStartedPatch(int patch);
void reportFirstFrame();

// What a restarted kiosk reported before it ended or showed its first frame.
struct RestartReport {
    std::optional<int> startedPatch;
    bool firstFrame = false;
    bool timedOut = false;  // it still runs without a first frame
};

// Reads fd until the first frame is reported, the other end closes, or timeoutMs pass.
RestartReport readRestartReport(int fd, int timeoutMs);
