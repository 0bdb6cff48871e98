#include <QVBoxLayout>

#include "fake_patch_updater.h"
#include "gallery.h"
#include "services/app_update_service.h"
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

}  // namespace

void addVersionFooterShots(Gallery& gallery) {
    const QSize size(720, 72);
    {
        FooterScene scene;
        gallery.shot(QStringLiteral("footer-idle"), *scene.frame, size);
    }
    {
        FooterScene scene;
        scene.updater.checkDelayMs = 60000;
        scene.check();
        gallery.shot(QStringLiteral("footer-checking"), *scene.frame, size);
    }
    {
        FooterScene scene;
        scene.updater.status = Status::outdated;
        scene.updater.updateDelayMs = 60000;
        scene.check();
        gallery.shot(QStringLiteral("footer-downloading"), *scene.frame, size);
    }
    {
        FooterScene scene;
        scene.updater.current = 2;
        scene.check();
        gallery.shot(QStringLiteral("footer-up-to-date"), *scene.frame, size);
    }
    {
        FooterScene scene;
        scene.updater.current = 4;
        scene.updater.status = Status::outdated;
        scene.updater.installsPatch = 5;
        scene.check();
        gallery.shot(QStringLiteral("footer-restart-required"), *scene.frame, size);
    }
    {
        FooterScene scene;
        scene.updater.current = 4;
        scene.updater.status = Status::outdated;
        scene.updater.installsPatch = 5;
        scene.check(true);
        gallery.shot(QStringLiteral("footer-restarting"), *scene.frame, size);
    }
    {
        FooterScene scene;
        scene.updater.available = false;
        scene.check();
        gallery.shot(QStringLiteral("footer-unavailable"), *scene.frame, size);
    }
    {
        FooterScene scene;
        scene.updater.failing = FakePatchUpdater::Request::check;
        scene.check();
        gallery.shot(QStringLiteral("footer-error"), *scene.frame, size);
    }
}
