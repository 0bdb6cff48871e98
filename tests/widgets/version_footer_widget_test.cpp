/*
 * Drives the footer through the update phases over a service whose updater and restarter are
 * fakes, and compares the text, colour, indicator and joined line it shows. In the main table each
 * row sets up the fakes, then Scene::reach starts a check, or a check and a restart, and lets
 * events run until the wanted phase comes; the comparisons mean something only once it has. The
 * other tests record the footer at each notification, or look at the footers placed inside whole
 * screens of a running kiosk.
 */
#include "widgets/version_footer_widget.h"

#include <QLabel>
#include <QTest>

#include "clock_screen_scene.h"
#include "fake_patch_updater.h"
#include "screens/home_page.h"
#include "services/app_update_service.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/theme.h"

namespace {

using Status = PatchUpdater::Status;
using Request = FakePatchUpdater::Request;

// What the test does to the service before looking at the footer.
enum class Drive { nothing, check, checkThenRestart };

// The service over a fake updater, with a footer shown over it.
struct Scene {
    // QWidget::isVisible() is false for a child until its window is shown, so the visibility
    // checks need the footer on screen from the start.
    Scene() {
        footer.resize(800, 40);
        footer.show();
    }

    // Starts the step without waiting and lets the events run until the phase is reached.
    bool reach(Drive drive, AppUpdatePhase phase) {
        // No events run here: the phase must already be the wanted one.
        if (drive == Drive::nothing) {
            return service.phase() == phase;
        }
        service.checkAndInstallLatest();
        if (drive == Drive::checkThenRestart) {
            // A restart has a downloaded patch to apply only once the check has ended, so the
            // service must leave its busy phases first. A false return means the wait timed out,
            // after five seconds by default.
            if (!QTest::qWaitFor([this] { return !service.isBusy(); })) {
                return false;
            }
            service.restartToApplyUpdate();
        }
        return QTest::qWaitFor([this, phase] { return service.phase() == phase; });
    }

    QLabel* status() { return footer.findChild<QLabel*>(QStringLiteral("footerStatus")); }
    ActivityIndicator* indicator() { return footer.findChild<ActivityIndicator*>(); }
    bool statusShown() { return status()->isVisible(); }

    // The order of these members matters: each is built from those above it, and destruction runs
    // backwards, so the footer goes before the service and the service before the fakes.
    FakePatchUpdater updater;
    FakeRestart restarter;
    AppUpdateService service{updater, restarter};
    VersionFooterWidget footer{service};
};

// Gives the colour the status label is expected to have: the theme colour with its alpha replaced,
// not multiplied.
QColor faded(QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

}  // namespace

// QTest stores table values as QVariant, so the enums need these declarations for addColumn and
// QFETCH. The macro must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Drive)
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(AppUpdatePhase)

class VersionFooterWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    void eachPhaseShowsItsStatus_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("current");  // 0: none
        QTest::addColumn<Status>("status");
        QTest::addColumn<Request>("failing");
        QTest::addColumn<int>("checkDelayMs");
        QTest::addColumn<int>("updateDelayMs");
        QTest::addColumn<Drive>("drive");
        QTest::addColumn<AppUpdatePhase>("phase");
        QTest::addColumn<QString>("text");  // empty: no status text
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("indicator");

        const Request none = Request::none;
        // The empty text means the label must be hidden, yet its colour is still compared, so
        // grey500 is a real expectation here too.
        QTest::newRow("idle, before any check")
            << true << 3 << Status::upToDate << none << 0 << 0 << Drive::nothing
            << AppUpdatePhase::idle << QString() << theme::grey500 << false;
        // The 60000 ms delay far outlasts the five-second wait, so the fake cannot answer and the
        // phase stays at checking while the footer is examined.
        QTest::newRow("checking") << true << 2 << Status::upToDate << none << 60000 << 0
                                  << Drive::check << AppUpdatePhase::checking << "Checking updates"
                                  << theme::blueGrey << true;
        // Here the check answers at once with outdated and the long delay sits on the update,
        // which holds the service in the next phase.
        QTest::newRow("downloading")
            << true << 2 << Status::outdated << none << 0 << 60000 << Drive::check
            << AppUpdatePhase::downloading << "Downloading update" << theme::blueGrey << true;
        QTest::newRow("up to date on patch 2")
            << true << 2 << Status::upToDate << none << 0 << 0 << Drive::check
            << AppUpdatePhase::upToDate << "Patch 2" << theme::grey500 << false;
        // A current patch of 0 is handed to the fake as no patch at all, so there is no number to
        // show and the status stays empty.
        QTest::newRow("up to date on the release as installed")
            << true << 0 << Status::upToDate << none << 0 << 0 << Drive::check
            << AppUpdatePhase::upToDate << QString() << theme::grey500 << false;
        // The number shown is that of the installed patch, not the running one: current is 4,
        // installsPatch becomes 4 + 1 = 5, and the text is "Patch 5 pending".
        QTest::newRow("patch 5 downloaded")
            << true << 4 << Status::outdated << none << 0 << 0 << Drive::check
            << AppUpdatePhase::restartRequired << "Patch 5 pending" << theme::patchOrange << false;
        QTest::newRow("restarting")
            << true << 4 << Status::outdated << none << 0 << 0 << Drive::checkThenRestart
            << AppUpdatePhase::restarting << "Restarting" << theme::patchOrange << true;
        // This row and the next end in the same phase by different ways: here the updater itself
        // is missing, there it is present but the check reports unavailable.
        QTest::newRow("no updater in this install")
            << false << 0 << Status::upToDate << none << 0 << 0 << Drive::check
            << AppUpdatePhase::unavailable << "SB unavailable" << theme::grey500 << false;
        QTest::newRow("feed unreachable")
            << true << 2 << Status::unavailable << none << 0 << 0 << Drive::check
            << AppUpdatePhase::unavailable << "SB unavailable" << theme::grey500 << false;
        // The status must be outdated for this failure to show, because the update request is made
        // only after a check that finds something newer.
        QTest::newRow("failed update")
            << true << 2 << Status::outdated << Request::update << 0 << 0 << Drive::check
            << AppUpdatePhase::error << "Update check failed" << theme::primary << false;
    }

    void eachPhaseShowsItsStatus() {
        QFETCH(bool, available);
        QFETCH(int, current);
        QFETCH(Status, status);
        QFETCH(Request, failing);
        QFETCH(int, checkDelayMs);
        QFETCH(int, updateDelayMs);
        QFETCH(Drive, drive);
        QFETCH(AppUpdatePhase, phase);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, indicator);

        Scene scene;
        // The fakes are set after the service and footer exist but before reach() starts anything,
        // so the check meets the row's values.
        scene.updater.available = available;
        scene.updater.current = current > 0 ? std::optional<int>(current) : std::nullopt;
        scene.updater.status = status;
        scene.updater.failing = failing;
        scene.updater.installsPatch = current + 1;
        scene.updater.checkDelayMs = checkDelayMs;
        scene.updater.updateDelayMs = updateDelayMs;
        // Stops the row if the phase never came; the comparisons below would otherwise judge the
        // footer of some other phase.
        QVERIFY(scene.reach(drive, phase));

        QCOMPARE(scene.statusShown(), !text.isEmpty());
        QCOMPARE(scene.status()->text(), text);
        QCOMPARE(scene.status()->palette().color(QPalette::WindowText), faded(colour, 0.8));
        QCOMPARE(scene.indicator()->isVisible(), indicator);
        // The separating space belongs to the status, so an empty status must give "PROD v1.0.7"
        // with no trailing space, and "Patch 2" gives "PROD v1.0.7 Patch 2".
        const QString line = QStringLiteral("PROD v1.0.7") +
                             (text.isEmpty() ? QString() : QStringLiteral(" ") + text);
        QCOMPARE(scene.footer.lineText(), line);
    }

    void theBadgeAndTheReleaseAreAlwaysShown() {
        Scene scene;
        auto* badge = scene.footer.findChild<QLabel*>(QStringLiteral("footerBadge"));
        auto* release = scene.footer.findChild<QLabel*>(QStringLiteral("footerRelease"));
        QVERIFY(badge && badge->isVisible());
        QVERIFY(release && release->isVisible());
        QCOMPARE(badge->text(), QStringLiteral("PROD"));
        QCOMPARE(release->text(), QStringLiteral("v1.0.7"));
        // pixelSize() returns -1 for a font sized in points, so these comparisons also require the
        // sizes to be set in pixels.
        QCOMPARE(badge->font().pixelSize(), 10);
        QCOMPARE(release->font().pixelSize(), 10);
        QCOMPARE(scene.status()->font().pixelSize(), 10);
        QCOMPARE(scene.indicator()->size(), QSize(10, 10));
    }

    // The footer redraws at each phase change: what it shows at each notification, in order.
    void theFooterFollowsTheServiceLive() {
        Scene scene;
        scene.updater.current = 4;
        scene.updater.status = Status::outdated;
        scene.updater.installsPatch = 5;
        QStringList shown;
        QList<bool> spinning;
        // The lambda reads the footer during the notification itself, so the footer must have
        // redrawn by then. Qt calls direct slots in the order they were connected, and the footer
        // was built before this connection.
        QObject::connect(&scene.service, &AppUpdateService::phaseChanged, &scene.footer, [&] {
            shown.append(scene.footer.lineText());
            spinning.append(scene.indicator()->isVisible());
        });
        scene.service.checkAndInstallLatest();
        QVERIFY(QTest::qWaitFor([&] { return !scene.service.isBusy(); }));
        scene.service.restartToApplyUpdate();
        // Three entries come from the check, the download and the pending patch; the fourth
        // arrives with the restart.
        QVERIFY(QTest::qWaitFor([&] { return shown.size() == 4; }));

        QCOMPARE(shown,
                 QStringList({"PROD v1.0.7 Checking updates", "PROD v1.0.7 Downloading update",
                              "PROD v1.0.7 Patch 5 pending", "PROD v1.0.7 Restarting"}));
        QCOMPARE(spinning, QList<bool>({true, true, false, true}));

        // A refused restart brings the pending patch back, without the indicator.
        scene.restarter.answer = RestartAnswer{false, std::nullopt, QStringLiteral("refused")};
        // The fakes still report outdated and install patch 5, so a second check leads back to a
        // pending patch before the refused restart.
        scene.service.checkAndInstallLatest();
        QVERIFY(QTest::qWaitFor([&] { return !scene.service.isBusy(); }));
        scene.service.restartToApplyUpdate();
        QVERIFY(QTest::qWaitFor(
            [&] { return scene.service.phase() == AppUpdatePhase::restartRequired; }));
        QCOMPARE(scene.footer.lineText(), QStringLiteral("PROD v1.0.7 Patch 5 pending"));
        QVERIFY(!scene.indicator()->isVisible());
    }

    // The home and clock screens end with the footer, and both follow the one service.
    void theHomeAndClockScreensShowTheFooterAtTheirBottom() {
        ClockScreenScene scene(ClockScreenScene::record(true));
        FakePatchUpdater& updater = scene.kiosk().updater();
        // Set before the screens open, so that both footers start from patch 3.
        updater.current = 3;
        QVERIFY(scene.open());
        auto* home = scene.kiosk().window().findChild<HomePage*>();
        QVERIFY(home && scene.screen());
        for (QWidget* screen :
             {static_cast<QWidget*>(home), static_cast<QWidget*>(scene.screen())}) {
            auto* footer = screen->findChild<VersionFooterWidget*>();
            QVERIFY(footer);
            // geometry() is in the coordinates of the footer's parent and rect() in those of the
            // screen, so the two bottoms agree only if the parent's origin is the screen's.
            QCOMPARE(footer->geometry().bottom(), screen->rect().bottom());
            QCOMPARE(footer->width(), screen->width());
            QCOMPARE(footer->lineText(), QStringLiteral("PROD v1.0.7 Patch 3"));
        }

        updater.status = Status::outdated;
        updater.installsPatch = 4;
        AppUpdateService& updates = scene.kiosk().context().appUpdates();
        // One check on the shared service has to change both footers; neither screen is told
        // anything directly.
        updates.checkAndInstallLatest();
        QVERIFY(
            QTest::qWaitFor([&] { return updates.phase() == AppUpdatePhase::restartRequired; }));
        QCOMPARE(scene.screen()->findChild<VersionFooterWidget*>()->lineText(),
                 QStringLiteral("PROD v1.0.7 Patch 4 pending"));
        QCOMPARE(home->findChild<VersionFooterWidget*>()->lineText(),
                 QStringLiteral("PROD v1.0.7 Patch 4 pending"));
    }

    void theTemporaryWorkersScreensEndWithTheFooter_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("registration") << "/registerScreen";
        QTest::newRow("temporary clock-out") << "/tempEmpClockOut";
    }

    void theTemporaryWorkersScreensEndWithTheFooter() {
        QFETCH(QString, route);
        TestHttpServer server;
        TestKiosk kiosk(server.baseUrl(), Durations{});
        kiosk.updater().current = 2;
        QVERIFY(kiosk.show());
        kiosk.navigator().pushNamed(route);
        QWidget* screen = kiosk.navigator().top();
        // The pushed screen need not be visible at once, so events run until it is, before its
        // layout is measured.
        QVERIFY(QTest::qWaitFor([screen] { return screen->isVisible(); }));
        auto* footer = screen->findChild<VersionFooterWidget*>();
        QVERIFY(footer && footer->isVisible());
        QCOMPARE(footer->geometry().bottom(), screen->rect().bottom());
        QCOMPARE(footer->width(), screen->width());
        QCOMPARE(footer->lineText(), QStringLiteral("PROD v1.0.7 Patch 2"));
    }
};

// QTEST_MAIN supplies the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(VersionFooterWidgetTest)
#include "version_footer_widget_test.moc"
