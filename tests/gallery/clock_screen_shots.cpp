/*
 * Renders the clock-in and clock-out screen in states such as waiting for the time sheet, the
 * separate tabs, the inactivity countdown, the busy layer and the notices. Each block builds its
 * own ClockScreenScene, so replies, input and the open tab of one picture can't reach the next
 * block. Within a block the order counts: the server's replies are set first, then the screen is
 * opened and operated, then the event loop runs for a while, and Gallery::shot takes the kiosk
 * window last. The clock-in pictures start from record(true), the clock-out ones from
 * record(false).
 */
#include <QJsonDocument>
#include <QTabWidget>

#include "clock_screen_scene.h"
#include "gallery.h"
#include "sample_time_sheet.h"

namespace {

const QSize windowSize(1280, 800);

// The scene's screen must be open and hold a tab widget named clockTabs, since the result of the
// lookup is used directly. Tabs count from zero.
void shotOfTab(Gallery& gallery, ClockScreenScene& scene, int tab, const QString& name) {
    scene.screen()->findChild<QTabWidget*>(QStringLiteral("clockTabs"))->setCurrentIndex(tab);
    Gallery::settle(400);  // past the tab's fade
    gallery.shot(name, scene.kiosk().window(), windowSize);
}

}  // namespace

void addClockScreenShots(Gallery& gallery) {
    {
        ClockScreenScene scene(ClockScreenScene::record(true));
        // The time sheet request stays unanswered, so the screen is still loading when the picture
        // is taken.
        scene.server().replyNever(QStringLiteral("/TimeSheet/GetAllTimeSheets"));
        scene.kiosk().show();
        // The record goes into the store before the route is pushed, so it is already there when
        // the screen is built.
        scene.kiosk().store().values.insert(
            QStringLiteral("userInfo"),
            QString::fromUtf8(QJsonDocument(ClockScreenScene::record(true)).toJson()));
        scene.kiosk().navigator().pushNamed(QStringLiteral("/clockInOutScreen"));
        Gallery::settle(100);
        gallery.shot(QStringLiteral("clock-loading"), scene.kiosk().window(), windowSize);
    }
    {
        ClockScreenScene scene(ClockScreenScene::record(true), sampleTimeSheetRows());
        scene.open();
        Gallery::settle(100);
        gallery.shot(QStringLiteral("clock-in-face-time-sheet"), scene.kiosk().window(),
                     windowSize);
        scene.tap(QStringLiteral("shiftPill:Piece Work/Hourly"));
        scene.takePhoto();
        // For clock-in, tab 1 is the time-off tab; the clock-out scenes below have the time sheet
        // at 1 and time off at 2.
        shotOfTab(gallery, scene, 1, QStringLiteral("clock-in-photo-taken-book-time-off"));
    }
    {
        Durations durations;
        // With a tick of one hour the timer can't fire during the run, so the count moves by
        // exactly the 15 ticks that passInactivity sends.
        durations.inactivityTick = std::chrono::hours(1);
        ClockScreenScene scene(ClockScreenScene::record(true), sampleTimeSheetRows(), durations);
        scene.open();
        Gallery::passInactivity(scene.kiosk().window(), 15);
        gallery.shotAtTerminalSizes(QStringLiteral("clock-in-inactivity-countdown"),
                                    scene.kiosk().window());
    }
    {
        ClockScreenScene scene(ClockScreenScene::record(true), {});
        scene.open();
        // No photo has been taken, so the press ends in a notice. It stays up while the window is
        // resized for the pictures that follow.
        scene.press(QStringLiteral("clockInButton"));
        Gallery::settle(60);
        gallery.shot(QStringLiteral("clock-in-notice-photo-missing"), scene.kiosk().window(),
                     windowSize);
        for (const QSize size : Gallery::terminalSizes()) {
            gallery.shot(Gallery::sized(QStringLiteral("clock-in-notice-photo-missing"), size),
                         scene.kiosk().window(), size);
        }
    }
    {
        ClockScreenScene scene(ClockScreenScene::record(false), sampleTimeSheetRows());
        scene.open();
        Gallery::settle(100);
        gallery.shot(QStringLiteral("clock-out-face-work-done"), scene.kiosk().window(),
                     windowSize);
        for (const QSize size : Gallery::terminalSizes()) {
            gallery.shot(Gallery::sized(QStringLiteral("clock-out-face-work-done"), size),
                         scene.kiosk().window(), size);
        }
        // The loop leaves the window at 1920x1080. Going back first lets the tab change and its
        // fade run at the size of the picture.
        scene.kiosk().window().resize(windowSize);
        shotOfTab(gallery, scene, 1, QStringLiteral("clock-out-face-time-sheet"));
        shotOfTab(gallery, scene, 2, QStringLiteral("clock-out-face-book-time-off"));
    }
    {
        ClockScreenScene scene(ClockScreenScene::record(false), {});
        scene.open();
        shotOfTab(gallery, scene, 1, QStringLiteral("clock-out-time-sheet-no-data"));
    }
    {
        QJsonObject record = ClockScreenScene::record(true);
        // Were this name taken for rich text, it would ask for an image of 30000 by 30000 pixels
        // and upset the layout; as plain text it shows its angle brackets.
        record.insert(QStringLiteral("employeeName"),
                      QStringLiteral("<img src=x width=30000 height=30000>"));
        ClockScreenScene scene(record);
        // Set before the screen opens, so that the time sheet request meets the error.
        scene.server().reply(QStringLiteral("/TimeSheet/GetAllTimeSheets"), 500, {});
        scene.open();
        Gallery::settle(100);
        gallery.shot(QStringLiteral("clock-in-time-sheet-failed-markup-name"),
                     scene.kiosk().window(), windowSize);
    }
    {
        ClockScreenScene scene(
            ClockScreenScene::record(false, QStringLiteral("Salaried"), QStringLiteral("Salary")),
            sampleTimeSheetRows());
        scene.open();
        Gallery::settle(100);
        gallery.shot(QStringLiteral("clock-out-salaried-two-tabs"), scene.kiosk().window(),
                     windowSize);
    }
    {
        ClockScreenScene scene(ClockScreenScene::record(true), sampleTimeSheetRows());
        // The punch is never answered, which keeps the busy layer up. The shift and photo come
        // first, because a press without a photo stops at the notice pictured above.
        scene.server().replyNever(QStringLiteral("/Auth/CardAccess"));
        scene.open();
        scene.tap(QStringLiteral("shiftPill:Hourly"));
        scene.takePhoto();
        scene.press(QStringLiteral("clockInButton"));
        Gallery::settle(150);
        gallery.shot(QStringLiteral("clock-in-busy-layer"), scene.kiosk().window(), windowSize);
    }
    {
        ClockScreenScene scene(ClockScreenScene::record(true), sampleTimeSheetRows());
        // The refusal comes with status 200: success and errors in the body carry it, not the HTTP
        // status.
        scene.server().replyJson(
            QStringLiteral("/Auth/CardAccess"), 200,
            QJsonObject{{"success", false}, {"errors", QJsonArray{"Shift already open"}}});
        scene.open();
        scene.takePhoto();
        scene.press(QStringLiteral("clockInButton"));
        Gallery::settle(400);
        gallery.shot(QStringLiteral("clock-in-notice-punch-refused"), scene.kiosk().window(),
                     windowSize);
    }
}
