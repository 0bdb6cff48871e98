/*
 * Builds the path of a lock file whose name is the same for processes on one screen and differs
 * between screens. The session or display is read first, reduced to characters a file name can
 * hold, and then placed in a per-user folder.
 */
#include "platform/terminal_lock_name.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Keeps a name to the letters a file name may hold everywhere.
QString fileNamePart(QString text) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    // A whole run of other characters becomes one dash: "/tmp/my  bar" gives "-tmp-my-bar".
    return text.replace(unsafe, QStringLiteral("-"));
}

// ":0", ":0.0" and "unix:0" are one X display; "localhost:10.0" is another.
QString x11DisplayName(const QString& display) {
    static const QRegularExpression form(QStringLiteral("^(.*):(\\d+)(\\.\\d+)?$"));
    const QRegularExpressionMatch match = form.match(display);
    if (!match.hasMatch()) {
        return fileNamePart(display);
    }
    const QString host = match.captured(1);
    const bool local = host.isEmpty() || host == QLatin1String("unix");
    // ":0.0" has an empty host and gives "0"; "localhost:10.0" gives "localhost-10". The screen
    // number in group 3 is dropped.
    return local ? match.captured(2) : fileNamePart(host) + QLatin1Char('-') + match.captured(2);
}

}  // namespace

QString terminalName(const QProcessEnvironment& environment) {
#ifdef Q_OS_WIN
    Q_UNUSED(environment);
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return QStringLiteral("session-%1").arg(session);
#else
    // Asked first because a Wayland session often sets DISPLAY too, for its X11 programs.
    const QString wayland = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (!wayland.isEmpty()) {
        return QStringLiteral("wayland-") + fileNamePart(wayland);
    }
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    if (!display.isEmpty()) {
        return QStringLiteral("x11-") + x11DisplayName(display);
    }
    return QStringLiteral("console");
#endif
}

QString terminalLockFilePath() {
#ifdef Q_OS_WIN
    const QString folder = QDir::tempPath();
#else
    // Owned by this user and readable by no one else, checked (or made so) by Qt.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
    // Without this check QDir would build a path relative to the working directory.
    if (folder.isEmpty()) {
        return {};
    }
    return QDir(folder).filePath(QStringLiteral("yard-kiosk-") +
                                 terminalName(QProcessEnvironment::systemEnvironment()) +
                                 QStringLiteral(".lock"));
}
