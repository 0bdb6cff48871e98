// Two kiosks on one screen would share its card reader: one lock name per display, whatever the
// way the display is written.
#include "platform/terminal_lock_name.h"

#include <QDir>
#include <QTest>

namespace {

// Starts from an empty environment, so the variables of the session running the tests cannot
// change a result. An empty argument leaves its variable unset.
QProcessEnvironment environmentWith(const QString& wayland, const QString& display) {
    QProcessEnvironment environment;
    if (!wayland.isEmpty()) {
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
    }
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    return environment;
}

}  // namespace

class TerminalLockNameTest : public QObject {
    Q_OBJECT

  private slots:
    void oneNamePerDisplay_data() {
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("name");
        QTest::newRow("X display") << ""
                                   << ":0"
                                   << "x11-0";
        // The part after the dot picks a screen of one X server, so ":0.0" and ":0.1" must both
        // give "x11-0".
        QTest::newRow("its first screen") << ""
                                          << ":0.0"
                                          << "x11-0";
        QTest::newRow("its second screen") << ""
                                           << ":0.1"
                                           << "x11-0";
        // "unix:0" is a longer way to write the local ":0", so the prefix must not reach the name.
        QTest::newRow("through the unix socket") << ""
                                                 << "unix:0"
                                                 << "x11-0";
        QTest::newRow("another display") << ""
                                         << ":176"
                                         << "x11-176";
        // A host is kept, unlike "unix": the colon becomes a dash and ".0" is dropped.
        QTest::newRow("forwarded over ssh") << ""
                                            << "localhost:10.0"
                                            << "x11-localhost-10";
        // With both variables set the Wayland one decides, as DISPLAY only leads to Xwayland
        // inside the same session.
        QTest::newRow("Wayland session with Xwayland") << "wayland-0"
                                                       << ":0"
                                                       << "wayland-wayland-0";
        // Slashes become dashes, so the result can be part of a file name. The leading slash gives
        // the double dash.
        QTest::newRow("Wayland socket by path") << "/run/user/1000/wayland-1"
                                                << ""
                                                << "wayland--run-user-1000-wayland-1";
        QTest::newRow("no display") << ""
                                    << ""
                                    << "console";
    }

    void oneNamePerDisplay() {
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(QString, name);
        QCOMPARE(terminalName(environmentWith(wayland, display)), name);
    }

    void theLockLiesInThisUsersRuntimeFolder() {
        qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toUtf8() + "/terminal-lock-name-test");
        qputenv("DISPLAY", ":176.0");
        // Has to be unset, since a Wayland display inherited from the session would win over
        // DISPLAY and change the expected name.
        qunsetenv("WAYLAND_DISPLAY");
        QCOMPARE(
            terminalLockFilePath(),
            QDir::tempPath() + QStringLiteral("/terminal-lock-name-test/yard-kiosk-x11-176.lock"));
    }
};

QTEST_GUILESS_MAIN(TerminalLockNameTest)
#include "terminal_lock_name_test.moc"
