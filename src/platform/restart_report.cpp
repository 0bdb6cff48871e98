/*
 * Carries short text lines over a pipe from a newly started process to the one that waits for it.
 * The writing side finds its descriptor in an environment variable; reportFirstFrame() closes it,
 * so reportStartedPatch() has to come before. The reading side collects lines until the first
 * frame, the end of the pipe or the time limit. Outside Unix the functions do nothing.
 */
#include "platform/restart_report.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#endif

namespace {

constexpr char kFirstFrame[] = "first-frame";
constexpr char kPatchPrefix[] = "patch ";

#ifdef Q_OS_UNIX
int reportFd() {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue(restartReportVariable, &ok);
    // Descriptors 0 to 2 are the standard streams; -1 stands for no pipe.
    return ok && fd > 2 ? fd : -1;
}

void sendLine(const QByteArray& line) {
    const int fd = reportFd();
    if (fd >= 0) {
        const QByteArray text = line + '\n';
        // One short write on a pipe is whole; a reader that went away changes nothing here.
        [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), text.size());
    }
}
#endif

}  // namespace

#ifdef Q_OS_UNIX
void reportStartedPatch(int patch) {
    sendLine(kPatchPrefix + QByteArray::number(patch));
}

void reportFirstFrame() {
    const int fd = reportFd();
    sendLine(kFirstFrame);
    if (fd >= 0) {
        ::close(fd);
        // A later call must not write to or close a descriptor that has since reused this number.
        qunsetenv(restartReportVariable);
    }
}

RestartReport readRestartReport(int fd, int timeoutMs) {
    RestartReport report;
    QByteArray pending;
    QElapsedTimer waited;
    waited.start();
    while (!report.firstFrame) {
        if (waited.elapsed() >= timeoutMs) {
            report.timedOut = true;
            break;
        }
        pollfd wanted{fd, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, int(timeoutMs - waited.elapsed()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            report.timedOut = true;
            break;
        }
        char chunk[256];
        // A failed poll counts like a failed read. Both, and a closed pipe, end the loop without
        // timedOut.
        const ssize_t got = ready > 0 ? ::read(fd, chunk, sizeof chunk) : -1;
        if (got <= 0) {
            break;
        }
        pending.append(chunk, got);
        // A read may end inside a line: "patch 1" stays pending until "2" and the newline arrive.
        while (pending.contains('\n')) {
            const QByteArray line = pending.left(pending.indexOf('\n'));
            pending.remove(0, line.size() + 1);
            if (line == kFirstFrame) {
                report.firstFrame = true;
            } else if (line.startsWith(kPatchPrefix)) {
                // sizeof counts the terminating zero, so 7 - 1 skips the six characters of the
                // prefix and "patch 12" gives 12.
                report.startedPatch = line.mid(int(sizeof kPatchPrefix) - 1).toInt();
            }
        }
    }
    return report;
}
#else
void reportStartedPatch(int) {}
void reportFirstFrame() {}
RestartReport readRestartReport(int, int) {
    return {};
}
#endif
