#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/camera.h"

class QStackedWidget;
class CameraCircle;
class ViewGuard;

// The selfie camera: a circle with the live picture and one line of controls under it. It opens
// the camera as soon as it exists, prefers a plugged-in camera over a built-in one, closes the
// camera while the application is paused or hidden and when the view goes away. It hands each
// photo to its parent and uploads nothing.
//
class FaceCaptureWidget final : public QWidget {
    Q_OBJECT

  public:
    enum class CaptureState { Initializing, Previewing, Captured, Error };

    static constexpr int defaultSize = 130;

    explicit FaceCaptureWidget(CameraFacility& camera, int size = defaultSize,
                               QWidget* parent = nullptr);
    ~FaceCaptureWidget() override;

    CaptureState captureState() const { return captureState_; }
    QString errorMessage() const { return errorMessage_; }

  signals:
    // Once per photo taken, right after the view shows it: the complete JPEG file.
    void captured(QByteArray jpeg);
    // The user pressed Retake; runs before the camera is opened again.
    void retake();

  private:
    struct ReleaseOptions {
        bool invalidatePendingInit = true;
        bool showInitializing = false;
    };

    QCoro::Task<> initCamera();
    QCoro::Task<> openSelectedCamera(int run);
    static void reportInitFailure(const ViewGuard& shown, FaceCaptureWidget* view,
                                  const QString& failure);
    QCoro::Task<> capturePhoto();
    QCoro::Task<> startRetake();
    QCoro::Task<> releaseCamera(ReleaseOptions options);
    void stopImageStream();
    void retryCamera();
    void onApplicationStateChanged(Qt::ApplicationState state);

    void setCaptureState(CaptureState state, const QString& errorMessage = {});
    void showLiveFrame(const CameraController* source);
    void redraw();

    QWidget* buildCaptureButton();
    QWidget* buildCapturedLine();
    QWidget* buildRetryLink();

    CameraFacility& camera_;

    std::shared_ptr<CameraController> controller_;
    CaptureState captureState_ = CaptureState::Initializing;
    QString errorMessage_;
    std::optional<QByteArray> capturedBytes_;
    bool isCapturing_ = false;
    bool isInitializing_ = false;
    int initGeneration_ = 0;

    CameraCircle* circle_ = nullptr;
    QStackedWidget* controls_ = nullptr;
};
