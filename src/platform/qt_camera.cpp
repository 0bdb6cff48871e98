/*
 * Opens the machine's cameras through Qt Multimedia, keeps their latest preview frame and takes
 * JPEG pictures. The facility sees to it that a multimedia backend loads before it asks Qt for
 * devices, then makes a controller for the device whose id matches. Camera and capture signals all
 * end up as progressed(), with errors and pictures stored first. The coroutines initialize() and
 * takePicture() wait for that signal in loops and test the stored state again after each wake.
 * release() ends both by changing the flags those loops test.
 */
#include "platform/qt_camera.h"

#include <QBuffer>
#include <QCamera>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QDir>
#include <QImageCapture>
#include <QJsonArray>
#include <QJsonObject>
#include <QMediaDevices>
#include <QPluginLoader>
#include <algorithm>
#include <cstdlib>

#include "utils/log_categories.h"

namespace {

constexpr int mediumPresetLines = 480;
constexpr int jpegQuality = 90;

// What is left of a step's limit, so several waits within one step share that limit instead of
// each starting afresh.
std::chrono::milliseconds remaining(const QDeadlineTimer& deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline.remainingTimeAsDuration());
}

struct BackendPlugin {
    QString key;
    QString file;
};

// Reading the metadata does not load a plugin. A file without keys, such as one that is no plugin,
// adds no entry, and a plugin with several keys adds one entry for each.
QList<BackendPlugin> multimediaPlugins() {
    QList<BackendPlugin> plugins;
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir dir(folder + QStringLiteral("/multimedia"));
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
            const QPluginLoader loader(file.absoluteFilePath());
            const QJsonArray keys = loader.metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const auto& key : keys) {
                plugins.append({key.toString(), file.absoluteFilePath()});
            }
        }
    }
    // Qt's own preference: a platform backend before its ffmpeg one.
    std::stable_partition(plugins.begin(), plugins.end(), [](const BackendPlugin& plugin) {
        // Entries that pass move to the front and both groups keep their order: ffmpeg, a, b
        // becomes a, b, ffmpeg.
        return plugin.key != QLatin1String("ffmpeg");
    });
    return plugins;
}

// Qt Multimedia ends the process when the backend it picks cannot be loaded (no plugin, or
// GStreamer missing). So before its first use the kiosk loads a backend itself and names it in
// QT_MEDIA_BACKEND; without one, the cameras are reported as unavailable instead.
std::optional<QString> prepareMultimediaBackend() {
    // Set only after a success, so a failed attempt is made again at the next call.
    static bool prepared = false;
    if (prepared) {
        return std::nullopt;
    }
    // A backend already named in the environment is the only one tried; there is no fallback to
    // another.
    const QString wanted = qEnvironmentVariable("QT_MEDIA_BACKEND");
    for (const BackendPlugin& plugin : multimediaPlugins()) {
        if (!wanted.isEmpty() && plugin.key != wanted) {
            continue;
        }
        // Loading also resolves the libraries the plugin depends on, so a missing one shows up
        // here. The plugin stays loaded when the loader goes out of scope.
        QPluginLoader loader(plugin.file);
        if (!loader.load()) {
            qCDebug(lcCamera).noquote()
                << "Camera backend" << plugin.key << "could not be loaded:" << loader.errorString();
            continue;
        }
        qputenv("QT_MEDIA_BACKEND", plugin.key.toUtf8());
        prepared = true;
        return std::nullopt;
    }
    if (!wanted.isEmpty()) {
        return QStringLiteral("the camera backend \"%1\" cannot be loaded").arg(wanted);
    }
    return QStringLiteral("no camera backend can be loaded (is GStreamer installed?)");
}

CameraLensDirection lensDirection(QCameraDevice::Position position) {
    switch (position) {
        case QCameraDevice::FrontFace:
            return CameraLensDirection::Front;
        case QCameraDevice::BackFace:
            return CameraLensDirection::Back;
        case QCameraDevice::UnspecifiedPosition:
            break;
    }
    // Desktop web cameras report no position: they are plugged in.
    return CameraLensDirection::External;
}

}  // namespace

QCoro::Task<Outcome<QList<CameraDescription>>> QtCameraFacility::availableCameras() {
    // An empty optional means the backend is ready; a value is the reason why it is not.
    if (const auto problem = prepareMultimediaBackend()) {
        co_return Failure{*problem};
    }
    QList<CameraDescription> cameras;
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        cameras.append({QString::fromUtf8(device.id()), device.description(),
                        lensDirection(device.position())});
    }
    co_return cameras;
}

Outcome<std::shared_ptr<CameraController>> QtCameraFacility::createController(
    const CameraDescription& camera) {
    if (const auto problem = prepareMultimediaBackend()) {
        return Failure{*problem};
    }
    // The description may be older than the present list of devices, so the device is looked up
    // again by its id.
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(device.id()) == camera.id) {
            return std::shared_ptr<CameraController>(std::make_shared<QtCameraController>(device));
        }
    }
    return Failure{QStringLiteral("%1 is no longer connected").arg(camera.name)};
}

// Only heights count. Both comparisons are strict, so of two entries with equal height the first
// one stays.
int QtCameraFacility::nearestResolution(const QList<QSize>& resolutions, int lines) {
    int best = -1;
    for (int i = 0; i < resolutions.size(); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const int distance = std::abs(resolutions[i].height() - lines);
        const int bestDistance = std::abs(resolutions[best].height() - lines);
        // For 480 lines, heights 360 and 600 are both 120 away, and the tie goes to 600.
        if (distance < bestDistance ||
            (distance == bestDistance && resolutions[i].height() > resolutions[best].height())) {
            best = i;
        }
    }
    return best;
}

QtCameraController::QtCameraController(const QCameraDevice& device) : device_(device) {}

QtCameraController::~QtCameraController() {
    tearDown();
}

// Creates the camera objects on opening rather than in the constructor, so a controller that was
// never initialized holds no camera. The signals are connected before initialize() starts the
// camera, so an early one is not missed.
void QtCameraController::buildSession() {
    camera_ = std::make_unique<QCamera>(device_);
    imageCapture_ = std::make_unique<QImageCapture>();
    imageCapture_->setFileFormat(QImageCapture::JPEG);

    const QList<QCameraFormat> formats = device_.videoFormats();
    QList<QSize> resolutions;
    // Keeps the order and length of formats, so the chosen index fits both lists.
    for (const QCameraFormat& format : formats) {
        resolutions.append(format.resolution());
    }
    const int chosen = QtCameraFacility::nearestResolution(resolutions, mediumPresetLines);
    // A device that lists no formats gives -1 and keeps Qt's default settings.
    if (chosen >= 0) {
        camera_->setCameraFormat(formats[chosen]);
        imageCapture_->setResolution(formats[chosen].resolution());
    }

    connect(camera_.get(), &QCamera::activeChanged, this, &QtCameraController::progressed);
    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) {
                cameraError_ = text.isEmpty() ? QStringLiteral("the camera failed") : text;
                emit progressed();
            });
    connect(imageCapture_.get(), &QImageCapture::readyForCaptureChanged, this,
            &QtCameraController::progressed);
    connect(imageCapture_.get(), &QImageCapture::imageCaptured, this,
            [this](int id, const QImage& image) {
                // Drops a late picture from a request that a newer one has replaced.
                if (id == pendingCapture_) {
                    capturedImage_ = image;
                    emit progressed();
                }
            });
    connect(imageCapture_.get(), &QImageCapture::errorOccurred, this,
            [this](int id, QImageCapture::Error, const QString& text) {
                // An id of -1 names no particular capture, so such an error ends a waiting
                // takePicture() too.
                if (id == pendingCapture_ || id == -1) {
                    captureError_ = text.isEmpty() ? QStringLiteral("the picture failed") : text;
                    emit progressed();
                }
            });
    // Frames may arrive on the backend's own thread; the context object queues them to ours.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        // A frame queued before release() can still arrive after the disconnect; without this test
        // it would fill lastFrame_ again.
        if (!released_) {
            lastFrame_ = frame;
            emit previewFrameChanged();
        }
    });

    // The session only refers to these objects. The controller owns them, and tearDown() detaches
    // them before it destroys them.
    session_.setCamera(camera_.get());
    session_.setImageCapture(imageCapture_.get());
    session_.setVideoSink(&sink_);
}

// Done does not prove that the camera is open: a controller released before or during the start
// gives Done as well, and isInitialized() tells the difference.
QCoro::Task<StepOutcome> QtCameraController::initialize() {
    if (released_ || initialized_) {
        co_return Done{};
    }
    buildSession();
    camera_->start();
    const QDeadlineTimer deadline(stepTimeLimit);
    // progressed() has several causes, so a wake proves nothing by itself. released_ is tested
    // first because release() destroys camera_.
    while (!released_ && !cameraError_ && !camera_->isActive()) {
        // QCoro resumes from a queued call, so no Qt Multimedia signal is on the stack here.
        const auto moved =
            co_await qCoro(this, &QtCameraController::progressed, remaining(deadline));
        if (!moved && !released_) {
            co_return Failure{QStringLiteral("the camera did not start")};
        }
    }
    if (released_) {
        co_return Done{};
    }
    if (cameraError_) {
        co_return Failure{*cameraError_};
    }
    initialized_ = true;
    co_return Done{};
}

// One limit covers both waits: if the camera needs 4 of the 10 seconds to get ready, 6 remain for
// the picture. The JPEG is made in memory, without a file.
QCoro::Task<Outcome<QByteArray>> QtCameraController::takePicture() {
    const QDeadlineTimer deadline(stepTimeLimit);
    // initialized_ has to be tested before imageCapture_, which is null after release().
    while (initialized_ && !imageCapture_->isReadyForCapture()) {
        const auto moved =
            co_await qCoro(this, &QtCameraController::progressed, remaining(deadline));
        if (!moved) {
            co_return Failure{QStringLiteral("the camera is not ready for a picture")};
        }
    }
    if (!initialized_) {
        co_return Failure{QStringLiteral("the camera is not open")};
    }
    // A result left by an earlier call would end the wait below at once.
    capturedImage_.reset();
    captureError_.reset();
    pendingCapture_ = imageCapture_->capture();
    // A negative id means the request was not accepted, so no picture will come to wait for.
    if (pendingCapture_ < 0) {
        co_return Failure{imageCapture_->errorString()};
    }
    while (initialized_ && !capturedImage_ && !captureError_) {
        const auto moved =
            co_await qCoro(this, &QtCameraController::progressed, remaining(deadline));
        if (!moved) {
            co_return Failure{QStringLiteral("the picture was not taken in time")};
        }
    }
    pendingCapture_ = -1;
    // Closing wins over a picture or an error that arrived at the same time.
    if (!initialized_) {
        co_return Failure{QStringLiteral("the camera was closed")};
    }
    // Past this test capturedImage_ holds a value, because the loop ends only on closing, an error
    // or a picture.
    if (captureError_) {
        co_return Failure{*captureError_};
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !capturedImage_->save(&buffer, "JPG", jpegQuality)) {
        co_return Failure{QStringLiteral("the picture could not be stored as JPEG")};
    }
    co_return jpeg;
}

QCoro::Task<> QtCameraController::release() {
    if (!released_) {
        // The flags change before the teardown and the wake, so a resumed step sees the closed
        // state and leaves the destroyed objects alone.
        released_ = true;
        initialized_ = false;
        tearDown();
        // Wakes a step that waits, so it ends now rather than at its time limit.
        emit progressed();
    }
    co_return;
}

// Converts on request, so frames nobody asks for cost no conversion. Before the first frame and
// after release() the image is null.
QImage QtCameraController::previewFrame() const {
    return lastFrame_.isValid() ? lastFrame_.toImage() : QImage();
}

// Disconnects first, so that stopping the camera does not call back into the controller. Both
// objects are created together, so testing camera_ covers imageCapture_ too. A second call, as
// from the destructor after release(), finds nothing left to take down.
void QtCameraController::tearDown() {
    if (camera_) {
        camera_->disconnect(this);
        imageCapture_->disconnect(this);
        sink_.disconnect(this);
        camera_->stop();
        session_.setVideoSink(nullptr);
        session_.setImageCapture(nullptr);
        session_.setCamera(nullptr);
        imageCapture_.reset();
        camera_.reset();
    }
    lastFrame_ = QVideoFrame();
}
