/*
 * Renders the camera view while opening, previewing, after a capture, after a failure and with no
 * camera at all. Each block brings a FakeCamera into the wanted state and then builds a CameraCard
 * on it, so the view meets that state from the start. The camera is declared before the card, so
 * the card and its view are destroyed first.
 */
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "fake_camera.h"
#include "gallery.h"
#include "platform/simulated_camera.h"
#include "widgets/common/theme.h"
#include "widgets/face_capture_widget.h"

namespace {

const QSize shotSize(240, 200);

// The camera view on a white card, as the profile card holds it.
struct CameraCard {
    explicit CameraCard(FakeCamera& camera) : page(Gallery::ground(theme::cardWhite)) {
        auto* column = new QVBoxLayout(page.get());
        column->setContentsMargins(16, 16, 16, 16);
        // The layout gives the view to page, which deletes it; the pointer kept here is for
        // reaching it and must not be deleted.
        view = new FaceCaptureWidget(camera, FaceCaptureWidget::defaultSize);
        column->addWidget(view, 0, Qt::AlignHCenter);
        column->addStretch();
    }

    std::unique_ptr<QWidget> page;
    FaceCaptureWidget* view = nullptr;
};

}  // namespace

void addFaceCaptureShots(Gallery& gallery) {
    {
        FakeCamera camera;
        camera.hold(FakeCamera::Step::Opening);
        CameraCard card(camera);
        gallery.shot(QStringLiteral("face-capture-initializing"), *card.page, shotSize);
        // The held step is released and its events run while view and camera still exist, so
        // nothing is left waiting when the block ends.
        camera.letGo(FakeCamera::Step::Opening);
        Gallery::settle();
    }
    {
        FakeCamera camera;
        camera.frame = SimulatedCameraController::drawFrame(1800);
        CameraCard card(camera);
        gallery.shot(QStringLiteral("face-capture-previewing"), *card.page, shotSize);
        // No wait is needed after the click, as shot runs pending events before it grabs the
        // picture.
        card.view->findChild<QPushButton*>(QStringLiteral("captureButton"))->click();
        gallery.shot(QStringLiteral("face-capture-captured-mirrored"), *card.page, shotSize);
    }
    {
        FakeCamera camera;
        camera.failWith(FakeCamera::Step::Opening, QStringLiteral("the device is in use"));
        CameraCard card(camera);
        gallery.shot(QStringLiteral("face-capture-error"), *card.page, shotSize);
    }
    {
        FakeCamera camera;
        camera.cameras.clear();
        CameraCard card(camera);
        gallery.shot(QStringLiteral("face-capture-no-camera"), *card.page, shotSize);
    }
}
