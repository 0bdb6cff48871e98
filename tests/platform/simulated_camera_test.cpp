/*
 * Opens a simulated camera through its coroutine calls, blocking on each one with
 * QCoro::waitFor(). The path runs from the camera list to a controller, then through initialize()
 * to a changing preview and a JPEG. A controller has no preview before it is initialized, and once
 * released it cannot be opened again.
 */
#include "platform/simulated_camera.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include "fake_camera.h"

class SimulatedCameraTest : public QObject {
    Q_OBJECT

  private slots:
    void listsOneFrontCamera() {
        SimulatedCamera camera;
        const QList<CameraDescription> cameras = *QCoro::waitFor(camera.availableCameras());
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(cameras.first().name, "Simulated Camera");
        QCOMPARE(cameras.first().lensDirection, CameraLensDirection::Front);
    }

    void showsAMovingPictureAndTakesItAsJpeg() {
        SimulatedCamera camera;
        const auto controller =
            *camera.createController(QCoro::waitFor(camera.availableCameras())->first());
        QVERIFY(controller->previewFrame().isNull());
        QSignalSpy frames(controller.get(), &CameraController::previewFrameChanged);
        QVERIFY(QCoro::waitFor(controller->initialize()));
        QVERIFY(controller->isInitialized());
        const QImage first = controller->previewFrame();
        QCOMPARE(first.size(), SimulatedCameraController::frameSize);
        // Waits for three change signals instead of a fixed time; by then the picture must differ
        // from the one seen right after opening.
        QTRY_VERIFY(frames.count() >= 3);
        QVERIFY(controller->previewFrame() != first);

        const QByteArray jpeg = *QCoro::waitFor(controller->takePicture());
        // FF D8 is the start-of-image marker of JPEG data.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(jpeg, "JPG").size(), SimulatedCameraController::frameSize);
    }

    void aReleasedCameraStopsAndStaysClosed() {
        SimulatedCameraController controller;
        QCoro::waitFor(controller.initialize());
        QCoro::waitFor(controller.release());
        QSignalSpy frames(&controller, &CameraController::previewFrameChanged);
        // Three frame intervals would let a timer still running fire. The spy is attached after
        // release(), so a signal sent by the release itself does not count.
        QTest::qWait(3 * SimulatedCameraController::frameInterval.count());
        QCOMPARE(frames.count(), 0);
        QVERIFY(!controller.isInitialized());
        QVERIFY(controller.previewFrame().isNull());
        QCOMPARE(QCoro::waitFor(controller.takePicture()).error(), "the camera is not open");

        QCoro::waitFor(controller.initialize());
        QVERIFY(!controller.isInitialized());
        QCoro::waitFor(controller.release());
    }
};

QTEST_MAIN(SimulatedCameraTest)
#include "simulated_camera_test.moc"
