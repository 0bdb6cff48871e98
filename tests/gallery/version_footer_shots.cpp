#include <QVBoxLayout>

#include "fake_patch_updater.h"
#include "gallery.h"
#include "services/app_update_service.h"
#include "test_http_server.h"
#include "test_kiosk.h"
#include "widgets/common/theme.h"
#include "widgets/version_footer_widget.h"

namespace {

using Status = PatchUpdater::Status;

// A service over a fake updater, brought into one phase, and a footer over it at the bottom of
// a piece of screen.
struct FooterScene {
    FakePatchUpdater updater;
    FakeRestart restarter;
    AppUpdateService service{updater, restarter};
    std::unique_ptr<QWidget> frame = Gallery::ground(theme::screenGround);

    FooterScene() {
        auto* column = new QVBoxLayout(frame.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch();
        column->addWidget(new VersionFooterWidget(service));
    }

    // Starts a check without waiting and lets it run as far as it goes for now.
    void check(bool thenRestart = false) {
        service.checkAndInstallLatest();
        Gallery::settle();
        if (thenRestart) {
            service.restartToApplyUpdate();
            Gallery::settle();
        }
    }
};

// One shot: how the fake updater answers and how far the service is driven.
struct FooterShot {
    const char* name;
    void (*setUp)(FakePatchUpdater&);
    bool check = true;
    bool restart = false;
};

void outdatedOnPatch4(FakePatchUpdater& updater) {
    updater.current = 4;
    updater.status = Status::outdated;
    updater.installsPatch = 5;
}

}  // namespace

void addVersionFooterShots(Gallery& gallery) {
    const FooterShot shots[] = {
        {"footer-idle", [](FakePatchUpdater&) {}, false},
        {"footer-checking",
         [](FakePatchUpdater& updater) {
             updater.checkDelayMs = 60000;
         }},
        {"footer-downloading",
         [](FakePatchUpdater& updater) {
             updater.status = Status::outdated;
             updater.updateDelayMs = 60000;
         }},
        {"footer-up-to-date",
         [](FakePatchUpdater& updater) {
             updater.current = 2;
         }},
        {"footer-restart-required", outdatedOnPatch4},
        {"footer-restarting", outdatedOnPatch4, true, true},
        {"footer-unavailable",
         [](FakePatchUpdater& updater) {
             updater.available = false;
         }},
        {"footer-error",
         [](FakePatchUpdater& updater) {
             updater.failing = FakePatchUpdater::Request::check;
         }},
    };
    for (const FooterShot& shot : shots) {
        FooterScene scene;
        shot.setUp(scene.updater);
        if (shot.check) {
            scene.check(shot.restart);
        }
        gallery.shot(QString::fromLatin1(shot.name), *scene.frame, QSize(720, 72));
    }
    // The home screen during the pause before the restart: the notice over the footer, which
    // shows the downloaded patch.
    {
        TestHttpServer server;
        Durations durations;
        // The focus line follows the clock's redraws: frequent ones show it as it is.
        durations.clockRefresh = std::chrono::milliseconds(20);
        TestKiosk kiosk(server.baseUrl(), durations);
        outdatedOnPatch4(kiosk.updater());
        kiosk.show();
        gallery.shot(QStringLiteral("home-update-ready"), kiosk.window(), QSize(1280, 800));
    }
}
