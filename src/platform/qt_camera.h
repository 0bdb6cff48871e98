#pragma once

#include <QCameraDevice>
#include <QList>
#include <QMediaCaptureSession>
#include <QSize>
#include <QVideoFrame>
#include <QVideoSink>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/camera.h"

class QCamera;
class QImageCapture;

// The machine's cameras through Qt Multimedia.
class QtCameraFacility final : public CameraFacility {
  public:
    QCoro::Task<Outcome<QList<CameraDescription>>> availableCameras() override;
    Outcome<std::shared_ptr<CameraController>> createController(
        const CameraDescription& camera) override;

    // The index of the resolution whose height is nearest to lines (the larger one on a tie),
    // or -1 for an empty list.
    static int nearestResolution(const QList<QSize>& resolutions, int lines);
};

class QtCameraController final : public CameraController {
    Q_OBJECT

  public:
    // How long opening the camera or taking a picture may take before it counts as failed.
    static constexpr std::chrono::seconds stepTimeLimit{10};

    explicit QtCameraController(const QCameraDevice& device);
    ~QtCameraController() override;

    QCoro::Task<StepOutcome> initialize() override;
    bool isInitialized() const override { return initialized_; }
    // Qt Multimedia delivers only the preview; there is no separate frame stream to stop.
    bool isStreamingImages() const override { return false; }
    StepOutcome stopImageStream() override { return Done{}; }
    QCoro::Task<Outcome<QByteArray>> takePicture() override;
    QCoro::Task<> release() override;
    QImage previewFrame() const override;

  signals:
    // Something a waiting step may be waiting for has happened.
    void progressed();

  private:
    void buildSession();
    void tearDown();

    QCameraDevice device_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> imageCapture_;
    QVideoFrame lastFrame_;
    bool initialized_ = false;
    bool released_ = false;
    std::optional<QString> cameraError_;

    int pendingCapture_ = -1;
    std::optional<QImage> capturedImage_;
    std::optional<QString> captureError_;
};
