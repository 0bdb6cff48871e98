#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "utils/outcome.h"

// The camera facility: list the cameras, open one, show its live picture, take JPEG pictures.
// Every step runs on the GUI thread; the asynchronous ones are coroutines. No step throws: a
// failed one is a Failure whose text is meant for the user ("Camera error: " + text).

enum class CameraLensDirection { Front, Back, External };

struct CameraDescription {
    QString id;  // what the facility needs to open this camera again
    QString name;
    CameraLensDirection lensDirection = CameraLensDirection::External;

    bool operator==(const CameraDescription&) const = default;
};

// One camera, opened at the medium resolution (about 480 lines), without sound, taking JPEG
// pictures. Made by CameraFacility::createController, opened by initialize(), closed by release().
class CameraController : public QObject {
    Q_OBJECT

  public:
    // Opens the camera; a Failure when it cannot be opened. A release() while this runs makes it
    // end without a failure and leaves the controller not initialised.
    virtual QCoro::Task<StepOutcome> initialize() = 0;
    virtual bool isInitialized() const = 0;

    // Whether a stream of frames for analysis runs; the kiosk never starts one.
    virtual bool isStreamingImages() const = 0;
    // A Failure when the stream cannot be stopped.
    virtual StepOutcome stopImageStream() = 0;

    // The complete JPEG file of one picture; a Failure also when the controller is released
    // meanwhile.
    virtual QCoro::Task<Outcome<QByteArray>> takePicture() = 0;

    // Closes the camera. Safe to call more than once, and while initialize() runs.
    virtual QCoro::Task<> release() = 0;

    // The newest live picture, not mirrored; a null image before the first one.
    virtual QImage previewFrame() const = 0;

  signals:
    void previewFrameChanged();
};

class CameraFacility {
  public:
    virtual ~CameraFacility() = default;

    // The cameras in the order the machine lists them.
    virtual QCoro::Task<Outcome<QList<CameraDescription>>> availableCameras() = 0;

    // A controller for camera, not yet opened.
    virtual Outcome<std::shared_ptr<CameraController>> createController(
        const CameraDescription& camera) = 0;
};
