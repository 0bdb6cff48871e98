#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include "utils/log_categories.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace {

constexpr std::array caughtSignals = {SIGTERM, SIGINT, SIGHUP};

// Written only by the handler, read only by the event loop.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool makePipe() {
    if (::pipe(signalPipe) != 0) {
        return false;
    }
    for (const int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

sigset_t caughtSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : caughtSignals) {
        sigaddset(&set, number);
    }
    return set;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : caughtSignals) {
        ::sigaction(number, &action, nullptr);
    }
}

}  // namespace

void holdTerminationSignals() {
    const sigset_t set = caughtSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (signalPipe[0] >= 0 || !makePipe()) {
        qCWarning(lcApp) << "Stop requests from the system cannot be caught";
    } else {
        notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
        setHandler(onSignal);
    }
    // A request held back meanwhile arrives now; left uncaught, it stops the process at once.
    const sigset_t set = caughtSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) {
        return;
    }
    setHandler(SIG_DFL);
    for (int& end : signalPipe) {
        ::close(end);
        end = -1;
    }
}

void TerminationSignals::drain() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(signalPipe[0], &byte, 1) == 1) {
        last = byte;
    }
    if (last != 0) {
        qCInfo(lcApp) << "Stopping on signal" << last;
        emit requested(last);
    }
}

#else

// Windows asks a GUI application to stop through its window (WM_CLOSE, the end of the session),
// which Qt turns into closing the window and leaving the event loop.
void holdTerminationSignals() {}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::drain() {}

#endif
