#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/camera.h"

class QStackedWidget;
class CameraCircle;

// The selfie camera: a circle with the live picture and one line of controls under it. It opens
// the camera as soon as it exists, prefers a plugged-in camera over a built-in one, closes the
// camera while the application is paused or hidden and when the view goes away. It hands each
// photo to its parent and uploads nothing.
//
// Names: members with a leading underscore carry the design's names (its state fields and
// steps); the others are this class's own, with a trailing underscore on data members.
class FaceCaptureWidget final : public QWidget {
    Q_OBJECT

  public:
    enum class CaptureState { Initializing, Previewing, Captured, Error };

    static constexpr int defaultSize = 130;

    explicit FaceCaptureWidget(CameraFacility& camera, int size = defaultSize,
                               QWidget* parent = nullptr);
    ~FaceCaptureWidget() override;

    CaptureState captureState() const { return _captureState; }
    QString errorMessage() const { return _errorMessage; }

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

    QCoro::Task<> _initCamera();
    QCoro::Task<> openSelectedCamera(int run);
    static void reportInitFailure(const QPointer<FaceCaptureWidget>& self, const QString& failure);
    QCoro::Task<> _capturePhoto();
    QCoro::Task<> _retake();
    QCoro::Task<> _releaseCamera(ReleaseOptions options);
    void _stopImageStream();
    void retryCamera();
    void onApplicationStateChanged(Qt::ApplicationState state);

    void setCaptureState(CaptureState state, const QString& errorMessage = {});
    void showLiveFrame(const CameraController* source);
    void redraw();

    QWidget* buildCaptureButton();
    QWidget* buildCapturedLine();
    QWidget* buildRetryLink();

    CameraFacility& camera_;

    std::shared_ptr<CameraController> _controller;
    CaptureState _captureState = CaptureState::Initializing;
    QString _errorMessage;
    std::optional<QByteArray> _capturedBytes;
    bool _isCapturing = false;
    bool _isInitializing = false;
    int _initGeneration = 0;

    CameraCircle* circle_ = nullptr;
    QStackedWidget* controls_ = nullptr;
};
