/*
 * Shows the application window in both start modes, full screen and windowed, and checks its state
 * and size once it is exposed. Each test builds its own kiosk on a backend address that refuses
 * connections, so no result depends on a server.
 */
#include "app/my_app.h"

#include <QScreen>
#include <QTest>

#include "closed_port.h"
#include "test_kiosk.h"

namespace {

QUrl refusingBackend() {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(portWithNothingListening()));
}

}  // namespace

class MyAppTest : public QObject {
    Q_OBJECT

  private slots:
    void kioskCoversTheWholeScreen() {
        TestKiosk kiosk(refusingBackend(), Durations{});
        MyApp& window = kiosk.window();
        window.showOnScreen(false);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isFullScreen());
        // Retried, because the window manager may settle the frame after exposure.
        QTRY_COMPARE(window.frameGeometry(), window.screen()->geometry());
    }

    void windowedOpensTheDevelopmentWindow() {
        TestKiosk kiosk(refusingBackend(), Durations{});
        MyApp& window = kiosk.window();
        window.showOnScreen(true);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.isFullScreen());
        QCOMPARE(window.size(), QSize(1280, 800));
    }
};

QTEST_MAIN(MyAppTest)
#include "my_app_test.moc"
