// A card reader is a keyboard: on a real X window (under Xvfb), keystrokes sent through the X
// server must reach the home screen's hidden input whenever the home screen is shown.
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "test_http_server.h"
#include "test_kiosk.h"

// Both tests share one server and one kiosk and depend on their order: the second starts on the
// clock screen the first has opened and expects the request count to go on from 1 to 2.
class CardReaderWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestHttpServer> server_;
    std::unique_ptr<TestKiosk> kiosk_;

    // execute() returns once xdotool has ended, so the digits are sent before Return is. The keys
    // go to the X server, not to a widget, and thus arrive only where the focus is.
    static void typeLikeAReader(const QString& digits) {
        QProcess::execute(
            QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), digits});
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("Return")});
    }

  private slots:
    void initTestCase() {
        // A skip in initTestCase() skips the tests as well, so they never meet the empty pointers.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs a real X display (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
        }
        server_ = std::make_unique<TestHttpServer>();
        server_->replyJson(QStringLiteral("/Auth/CardCheck"), 200,
                           QJsonObject{{"success", true}, {"isClockIn", true}});
        kiosk_ = std::make_unique<TestKiosk>(
            server_->baseUrl(), Durations{}, [](RouteTable& routes, KioskContext& context) {
                // A probe stands in for the clock screen. It is given the address of the string,
                // which is static so that it outlives the factory call.
                routes["/clockInOutScreen"] = [&context] {
                    static QString unused;
                    return std::make_unique<ProbeScreen>(context, &unused);
                };
            });
        QVERIFY(kiosk_->show());
    }

    void cleanupTestCase() {
        kiosk_.reset();
        server_.reset();
    }

    void keystrokesOfTheXServerReachTheHiddenInput() {
        typeLikeAReader(QStringLiteral("12345678"));
        QTRY_COMPARE_WITH_TIMEOUT(server_->count(QStringLiteral("/Auth/CardCheck")), 1, 5000);
        QCOMPARE(server_->last(QStringLiteral("/Auth/CardCheck")).json().value("cardId").toString(),
                 QString("12345678"));
        QTRY_COMPARE(kiosk_->navigator().depth(), 2);
    }

    void theInputGetsTheKeystrokesAgainWhenTheHomeScreenIsBack() {
        kiosk_->navigator().pop();
        // Gives the focus time to return to the input before the first key is sent.
        QTest::qWait(100);
        typeLikeAReader(QStringLiteral("87654321"));
        QTRY_COMPARE_WITH_TIMEOUT(server_->count(QStringLiteral("/Auth/CardCheck")), 2, 5000);
        QCOMPARE(server_->last(QStringLiteral("/Auth/CardCheck")).json().value("cardId").toString(),
                 QString("87654321"));
    }
};

QTEST_MAIN(CardReaderWindowTest)
#include "card_reader_window_test.moc"
