/*
 * Renders the home page at rest, without focus, during a card check, with its error box and during
 * the countdown. A HomeScene starts a local HTTP server and a kiosk that talks to it, and answers
 * card checks with "Card not found" unless a block replaces that reply before typing a number. The
 * picture is then taken of the whole kiosk window.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "gallery.h"
#include "screens/home_page.h"
#include "test_http_server.h"
#include "test_kiosk.h"

namespace {

const QSize windowSize(1280, 800);

struct HomeScene {
    // Declared before the kiosk, so the server is there when the kiosk needs its URL and is
    // destroyed after it.
    TestHttpServer server;
    std::unique_ptr<TestKiosk> kiosk;

    explicit HomeScene(Durations durations = {}) {
        // Replaces whatever the caller set. At 20 ms a refresh falls within the 30 ms that shot
        // settles at the start.
        durations.clockRefresh = std::chrono::milliseconds(20);
        server.replyJson(QStringLiteral("/Auth/CardCheck"), 200,
                         QJsonObject{{"success", false}, {"errors", QJsonArray{"Card not found"}}});
        kiosk = std::make_unique<TestKiosk>(server.baseUrl(), durations);
        kiosk->show();
    }

    HomePage* home() { return kiosk->window().findChild<HomePage*>(); }
    QLineEdit* input() { return home()->findChild<QLineEdit*>(QStringLiteral("cardInput")); }

    void typeCard(const QString& number) {
        QTest::keyClicks(input(), number);
        // No Enter key follows the digits; the wait gives the page time to act on the number by
        // itself.
        Gallery::settle(600);
    }
};

}  // namespace

void addHomePageShots(Gallery& gallery) {
    {
        HomeScene scene;
        gallery.shot(QStringLiteral("home-idle"), scene.kiosk->window(), windowSize);
    }
    {
        HomeScene scene;
        auto* elsewhere = new QLineEdit(&scene.kiosk->window());
        // The field lies wholly outside the window's visible area, so it can take the focus from
        // the card input without showing in the picture.
        elsewhere->setGeometry(-100, -100, 10, 10);
        elsewhere->show();
        elsewhere->setFocus();
        Gallery::settle(60);
        gallery.shot(QStringLiteral("home-focus-lost"), scene.kiosk->window(), windowSize);
    }
    {
        HomeScene scene;
        // Replaces the scene's default reply, so the check is still pending when the picture is
        // taken.
        scene.server.replyNever(QStringLiteral("/Auth/CardCheck"));
        scene.typeCard(QStringLiteral("12345678"));
        gallery.shot(QStringLiteral("home-loading"), scene.kiosk->window(), windowSize);
    }
    {
        HomeScene scene;
        scene.typeCard(QStringLiteral("12345678"));
        Gallery::settle(100);
        gallery.shot(QStringLiteral("home-error-box"), scene.kiosk->window(), windowSize);
    }
    {
        HomeScene scene;
        scene.server.replyJson(
            QStringLiteral("/Auth/CardCheck"), 200,
            QJsonObject{{"success", false},
                        {"errors", QJsonArray{QStringLiteral("Card not found\n").repeated(200)}}});
        scene.typeCard(QStringLiteral("12345678"));
        Gallery::settle(100);
        gallery.shot(QStringLiteral("home-error-box-long-error-bounded"), scene.kiosk->window(),
                     windowSize);
    }
    {
        Durations durations;
        // The real timer can't fire within the run, so the pictures at every size show the same
        // count.
        durations.inactivityTick = std::chrono::hours(1);
        HomeScene scene(durations);
        Gallery::passInactivity(scene.kiosk->window(), 15);
        gallery.shot(QStringLiteral("home-countdown"), scene.kiosk->window(), windowSize);
        gallery.shotAtTerminalSizes(QStringLiteral("home-countdown"), scene.kiosk->window());
    }
}
