#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "platform/camera.h"

// One front camera, "Simulated Camera", whose live picture is drawn by the kiosk itself, so the
// kiosk can be shown on a machine without a camera.
class SimulatedCamera final : public CameraFacility {
  public:
    static inline const QString cameraName = QStringLiteral("Simulated Camera");

    QCoro::Task<Outcome<QList<CameraDescription>>> availableCameras() override;
    Outcome<std::shared_ptr<CameraController>> createController(
        const CameraDescription& camera) override;
};

class SimulatedCameraController final : public CameraController {
    Q_OBJECT

  public:
    static constexpr QSize frameSize{640, 480};
    static constexpr std::chrono::milliseconds frameInterval{66};

    SimulatedCameraController();

    QCoro::Task<StepOutcome> initialize() override;
    bool isInitialized() const override { return initialized_; }
    bool isStreamingImages() const override { return false; }
    StepOutcome stopImageStream() override { return Done{}; }
    QCoro::Task<Outcome<QByteArray>> takePicture() override;
    QCoro::Task<> release() override;
    // Drawn when asked for, so frames nobody shows (a photo on show) cost nothing.
    QImage previewFrame() const override;

    // The picture shown elapsedMs after the camera was opened.
    static QImage drawFrame(qint64 elapsedMs);

  private:
    void nextFrame();

    QTimer frames_;
    QElapsedTimer sinceOpened_;
    qint64 frameMs_ = 0;
    mutable qint64 drawnMs_ = -1;
    mutable QImage frame_;
    bool initialized_ = false;
    bool released_ = false;
};
