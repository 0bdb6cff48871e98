#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

// The camera facility: list the cameras, open one, show its live picture, take JPEG pictures.
// Every step runs on the GUI thread; the asynchronous ones are coroutines.

enum class CameraLensDirection { Front, Back, External };

struct CameraDescription {
    QString id;  // what the facility needs to open this camera again
    QString name;
    CameraLensDirection lensDirection = CameraLensDirection::External;

    bool operator==(const CameraDescription&) const = default;
};

// A failed camera step. Its text is meant for the user ("Camera error: " + text).
class CameraException : public std::runtime_error {
  public:
    explicit CameraException(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};

// One camera, opened at the medium resolution (about 480 lines), without sound, taking JPEG
// pictures. Made by CameraFacility::createController, opened by initialize(), closed by release().
class CameraController : public QObject {
    Q_OBJECT

  public:
    // Opens the camera. Throws CameraException when it cannot be opened. A release() while this
    // runs makes it end without a failure and leaves the controller not initialised.
    virtual QCoro::Task<> initialize() = 0;
    virtual bool isInitialized() const = 0;

    // Whether a stream of frames for analysis runs; the kiosk never starts one.
    virtual bool isStreamingImages() const = 0;
    // Throws CameraException when the stream cannot be stopped.
    virtual void stopImageStream() = 0;

    // The complete JPEG file of one picture. Throws CameraException, also when the controller is
    // released meanwhile.
    virtual QCoro::Task<QByteArray> takePicture() = 0;

    // Closes the camera. Safe to call more than once, and while initialize() runs. Never throws.
    virtual QCoro::Task<> release() = 0;

    // The newest live picture, not mirrored; a null image before the first one.
    virtual QImage previewFrame() const = 0;

  signals:
    void previewFrameChanged();
};

class CameraFacility {
  public:
    virtual ~CameraFacility() = default;

    // The cameras in the order the machine lists them. Throws CameraException.
    virtual QCoro::Task<QList<CameraDescription>> availableCameras() = 0;

    // A controller for camera, not yet opened. Throws CameraException.
    virtual std::shared_ptr<CameraController> createController(const CameraDescription& camera) = 0;
};
