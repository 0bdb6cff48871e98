/*
 * Shows a round camera picture with one page of controls below it and takes the camera through
 * opening, capture, retake and release. captureState_ decides what is seen: setCaptureState
 * records it and redraw maps it to the circle and the page. The camera steps are coroutines that
 * run on after their caller returns, so during a wait the view may be deleted or the camera
 * replaced; ViewGuard, initGeneration_ and comparisons with controller_ detect this. Hiding or
 * suspending the application releases the camera, and activation opens it again unless a photo is
 * on show.
 */
#include "widgets/face_capture_widget.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/camera_choice.h"
#include "shell/screen.h"
#include "utils/log_categories.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/icons.h"
#include "widgets/common/theme.h"
#include "widgets/common/touch_target.h"

namespace {

constexpr int controlGap = 8;
constexpr int spinnerSize = 24;

// The part of picture's frame that fills box once the picture is scaled to cover it.
QRectF coverRect(const QSizeF& picture, const QRectF& box) {
    // The larger ratio wins, so no edge of box stays bare: 640x480 in a 200x200 box scales by
    // 200/480 to about 267x200, and some 33 pixels hang over on the left and right. Both sides of
    // picture must be above zero; paintEvent ensures that by skipping null images.
    const qreal scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF scaled = picture * scale;
    return QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                  scaled.width(), scaled.height());
}

QWidget* centred(QWidget* content) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(content);
    row->addStretch();
    return holder;
}

}  // namespace

// The circle: a grey placeholder with a turning ring, a picture cut to the circle, or the error.
class CameraCircle final : public QWidget {
  public:
    CameraCircle(int size, QWidget* parent) : QWidget(parent) {
        setFixedSize(size, size);
        setObjectName(QStringLiteral("cameraCircle"));
        spinner_ = new ActivityIndicator(theme::primary, spinnerSize, this);
        spinner_->move((size - spinnerSize) / 2, (size - spinnerSize) / 2);
    }

    void showWaiting() { display(Mode::Waiting, {}, {}); }
    void showPicture(const QImage& picture) { display(Mode::Picture, picture, {}); }
    void showError(const QString& text) { display(Mode::Error, {}, text); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        // The clip has to be set before the first fill, since it is what cuts the background, the
        // picture and the error to the circle.
        painter.setClipPath(circle);
        painter.fillRect(rect(), theme::grey200);
        if (mode_ == Mode::Picture && !picture_.isNull()) {
            painter.drawImage(coverRect(picture_.size(), QRectF(rect())), picture_);
        } else if (mode_ == Mode::Error) {
            paintError(painter);
        }
    }

  private:
    enum class Mode { Waiting, Picture, Error };

    // Mode, picture and text are replaced together, so an old frame or message never outlives its
    // mode.
    void display(Mode mode, const QImage& picture, const QString& text) {
        mode_ = mode;
        picture_ = picture;
        errorText_ = text;
        spinner_->setVisible(mode == Mode::Waiting);
        update();
    }

    void paintError(QPainter& painter) {
        // Icon, a gap of 4 and text are centred vertically as one block. With a side of 200 the
        // icon is 52 and the text box 144 wide and at most 80 high; a text 30 high puts the icon
        // at (200 - 52 - 4 - 30) / 2 = 57 and the text at 113.
        const qreal side = width();
        const qreal iconSize = side * 0.26;
        const QFont font = theme::fonts::footnote();
        const QFontMetricsF metrics(font);
        const QRectF textBox(side * 0.14, 0, side * 0.72, side * 0.40);
        const QRectF needed =
            metrics.boundingRect(textBox, Qt::AlignHCenter | Qt::TextWordWrap, errorText_);
        // A longer text counts only up to the box's height; the clip below cuts off the rest.
        const qreal textHeight = std::min(needed.height(), textBox.height());
        const qreal top = (side - iconSize - 4 - textHeight) / 2;
        icons::paintCamera(painter, QRectF((side - iconSize) / 2, top, iconSize, iconSize),
                           theme::grey500, true);
        painter.setFont(font);
        painter.setPen(theme::grey600);
        const QRectF placed = textBox.translated(0, top + iconSize + 4);
        // Intersecting keeps the circular clip of paintEvent in force; replacing it would let text
        // reach outside the circle.
        painter.setClipRect(placed, Qt::IntersectClip);
        painter.drawText(placed, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, errorText_);
    }

    ActivityIndicator* spinner_ = nullptr;
    Mode mode_ = Mode::Waiting;
    QImage picture_;
    QString errorText_;
};

FaceCaptureWidget::FaceCaptureWidget(CameraFacility& camera, int size, QWidget* parent)
    : QWidget(parent), camera_(camera) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(controlGap);
    circle_ = new CameraCircle(size, this);
    column->addWidget(circle_, 0, Qt::AlignHCenter);

    auto* startingText = new QLabel(QStringLiteral("Starting camera..."));
    startingText->setObjectName(QStringLiteral("startingCameraText"));
    startingText->setFont(theme::fonts::caption());
    startingText->setAlignment(Qt::AlignCenter);

    // One page per state, in the order of CaptureState.
    controls_ = new QStackedWidget;
    controls_->addWidget(startingText);
    controls_->addWidget(centred(buildCaptureButton()));
    controls_->addWidget(centred(buildCapturedLine()));
    controls_->addWidget(centred(buildRetryLink()));
    column->addWidget(controls_, 0, Qt::AlignHCenter);
    redraw();

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &FaceCaptureWidget::onApplicationStateChanged);
    // The returned task is dropped, which does not stop a QCoro coroutine: the opening goes on
    // after the constructor returns.
    initCamera();
}

FaceCaptureWidget::~FaceCaptureWidget() {
    disconnect(qGuiApp, nullptr, this, nullptr);
    // Only the part before the release's wait touches the view, so this is safe here.
    releaseCamera({});
}

QWidget* FaceCaptureWidget::buildCaptureButton() {
    auto* button = new QPushButton(QStringLiteral("Capture"));
    button->setObjectName(QStringLiteral("captureButton"));
    button->setFont(theme::fonts::captionStrong());
    button->setIcon(icons::camera(16, theme::cardWhite));
    button->setIconSize(QSize(16, 16));
    button->setFixedHeight(32);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this] { capturePhoto(); });
    // The button stays 32 high while the margin around it takes presses up to the 44 pixel target.
    // It has no parent yet, so the margin is placed only when centred() gives it one and the
    // ParentChange event arrives.
    touch::extendHitArea(button);
    return button;
}

QWidget* FaceCaptureWidget::buildCapturedLine() {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto* check = new QLabel;
    check->setPixmap(icons::checkCircle(16, theme::capturedGreen));
    row->addWidget(check);

    auto* text = new QLabel(QStringLiteral("Photo captured"));
    text->setObjectName(QStringLiteral("photoCapturedText"));
    text->setFont(theme::fonts::caption());
    row->addWidget(text);

    auto* chip = new QPushButton(QStringLiteral("Retake"));
    chip->setObjectName(QStringLiteral("retakeChip"));
    chip->setFont(theme::fonts::chipLabel());
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(24);
    connect(chip, &QPushButton::clicked, this, [this] { startRetake(); });
    touch::extendHitArea(chip);
    row->addWidget(chip);
    return line;
}

QWidget* FaceCaptureWidget::buildRetryLink() {
    auto* link = new QPushButton(QStringLiteral("Tap to retry"));
    link->setObjectName(QStringLiteral("retryLink"));
    QFont font = theme::fonts::caption();
    font.setUnderline(true);
    link->setFont(font);
    link->setCursor(Qt::PointingHandCursor);
    link->setFlat(true);
    connect(link, &QPushButton::clicked, this, &FaceCaptureWidget::retryCamera);
    touch::extendHitArea(link);
    return link;
}

QCoro::Task<> FaceCaptureWidget::initCamera() {
    // One opening at a time, and none behind a photo: startRetake therefore has to leave Captured
    // before it calls this.
    if (isInitializing_ || captureState_ == CaptureState::Captured) {
        co_return;
    }
    // Each opening gets its own number. If the application is hidden while run 3 opens,
    // releaseCamera raises the count to 4; should run 3 still succeed, it releases its own
    // controller and leaves isInitializing_ alone.
    const int run = ++initGeneration_;
    isInitializing_ = true;
    setCaptureState(CaptureState::Initializing);

    const ViewGuard shown(this);
    // The old camera is let go before a new one is opened. Invalidating here would raise
    // initGeneration_ and make this very run stale.
    co_await releaseCamera({.invalidatePendingInit = false, .showInitializing = false});
    if (!shown) {
        co_return;
    }
    co_await openSelectedCamera(run);
    // A newer opening owns the flag once this one is stale.
    if (!shown || run != initGeneration_) {
        co_return;
    }
    isInitializing_ = false;
}

QCoro::Task<> FaceCaptureWidget::openSelectedCamera(int run) {
    const ViewGuard shown(this);
    const Outcome<QList<CameraDescription>> listed = co_await camera_.availableCameras();
    if (!listed) {
        reportInitFailure(shown, this, listed.error());
        co_return;
    }
    if (!shown) {
        co_return;
    }
    const QList<CameraDescription> cameras = *listed;
    QStringList names;
    for (const CameraDescription& camera : cameras) {
        names.append(camera.name);
    }
    qCDebug(lcCamera).noquote() << QStringLiteral("Available cameras: ") +
                                       names.join(QStringLiteral(", "));
    if (cameras.isEmpty()) {
        setCaptureState(CaptureState::Error, QStringLiteral("No camera found on this device"));
        co_return;
    }

    const CameraDescription selected = selectCamera(cameras);
    qCDebug(lcCamera).noquote() << QStringLiteral("Selected camera: ") + selected.name;
    const Outcome<std::shared_ptr<CameraController>> created = camera_.createController(selected);
    if (!created) {
        reportInitFailure(shown, this, created.error());
        co_return;
    }
    const std::shared_ptr<CameraController> controller = *created;
    // Stored before initialize() is awaited, so that releaseCamera can reach a controller that is
    // still opening. The local copy keeps it alive even if controller_ is emptied meanwhile.
    controller_ = controller;
    // The raw pointer only serves to tell controllers apart in showLiveFrame; it holds no
    // ownership. releaseCamera cuts this connection.
    connect(controller.get(), &CameraController::previewFrameChanged, this,
            [this, source = controller.get()] { showLiveFrame(source); });
    const StepOutcome opened = co_await controller->initialize();
    if (opened && (!shown || run != initGeneration_)) {
        // Closed or replaced while it opened: this controller is nobody's any more.
        co_await controller->release();
        co_return;
    }
    if (!opened) {
        reportInitFailure(shown, this, opened.error());
        co_return;
    }
    setCaptureState(CaptureState::Previewing);
}

// A failure still shows while the view does, also for an opening that is stale by now.
void FaceCaptureWidget::reportInitFailure(const ViewGuard& shown, FaceCaptureWidget* view,
                                          const QString& failure) {
    // The log line is written even when the view is gone; view itself is used only after shown has
    // been tested.
    qCDebug(lcCamera).noquote() << QStringLiteral("Camera init error: ") + failure;
    if (shown) {
        view->setCaptureState(CaptureState::Error, QStringLiteral("Camera error: ") + failure);
    }
}

QCoro::Task<> FaceCaptureWidget::capturePhoto() {
    // A second press during a capture, or one before the camera is ready, does nothing.
    if (isCapturing_ || !controller_ || !controller_->isInitialized()) {
        co_return;
    }
    isCapturing_ = true;
    const ViewGuard shown(this);
    // This copy keeps the controller alive through the wait and shows afterwards, by comparison
    // with controller_, whether it is still the current one.
    const std::shared_ptr<CameraController> controller = controller_;
    stopImageStream();
    const Outcome<QByteArray> jpeg = co_await controller->takePicture();
    if (!jpeg) {
        qCDebug(lcCamera).noquote() << QStringLiteral("Capture error: ") + jpeg.error();
        // A capture that outlived its camera (closed or opened anew meanwhile) leaves the view
        // to what replaced it: back on the live picture now, Capture would have no camera behind
        // it and a press would be lost without a word.
        if (shown && controller == controller_) {
            setCaptureState(CaptureState::Previewing);
            isCapturing_ = false;
        }
        co_return;
    }
    if (!shown) {
        co_return;
    }
    // The bytes must be in place before the state changes, because setCaptureState redraws at once
    // and decodes them.
    capturedBytes_ = *jpeg;
    setCaptureState(CaptureState::Captured);
    emit captured(*jpeg);
    // A slot connected to captured() may have deleted the view, so members are off limits until
    // this test.
    if (!shown) {
        co_return;
    }
    isCapturing_ = false;
}

QCoro::Task<> FaceCaptureWidget::startRetake() {
    capturedBytes_.reset();
    // Besides bringing the Capture page back, this leaves Captured, without which initCamera would
    // refuse to run.
    setCaptureState(CaptureState::Previewing);
    const ViewGuard shown(this);
    emit retake();
    // A camera that is still open is used again. It is gone, for example, when the application was
    // hidden while the photo was on show: the photo stayed, the camera was released, and
    // activation did not reopen it.
    if (!shown || (controller_ && controller_->isInitialized())) {
        co_return;
    }
    co_await initCamera();
}

QCoro::Task<> FaceCaptureWidget::releaseCamera(ReleaseOptions options) {
    // Dropping the flag along with the number lets a new opening start at once, without waiting
    // for the stale one to finish.
    if (options.invalidatePendingInit) {
        ++initGeneration_;
        isInitializing_ = false;
    }
    // Has to come before the exchange, since it works on controller_.
    stopImageStream();
    // Emptying the member before the wait means a second call finds nothing to release, and the
    // redraw below no longer sees this camera. The local pointer keeps the controller alive until
    // release() ends, even past the view's destruction.
    const std::shared_ptr<CameraController> controller = std::exchange(controller_, nullptr);
    isCapturing_ = false;
    if (options.showInitializing) {
        setCaptureState(CaptureState::Initializing);
    }
    if (controller) {
        // From here on no frame of this controller can call into the view, which may be gone
        // before the release is done.
        controller->disconnect(this);
        // Nothing after this wait may touch the view: removal runs this from the destructor.
        co_await controller->release();
    }
}

void FaceCaptureWidget::stopImageStream() {
    if (!controller_ || !controller_->isInitialized() || !controller_->isStreamingImages()) {
        return;
    }
    const StepOutcome stopped = controller_->stopImageStream();
    // A failure is only logged, so the capture or release that called this carries on.
    if (!stopped) {
        qCDebug(lcCamera).noquote()
            << QStringLiteral("Error stopping image stream: ") + stopped.error();
    }
}

void FaceCaptureWidget::retryCamera() {
    // Set here as well because initCamera returns early while another opening is under way; an
    // error shown by a stale opening would otherwise stay after the tap.
    setCaptureState(CaptureState::Initializing);
    initCamera();
}

void FaceCaptureWidget::onApplicationStateChanged(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            // Activation also follows a mere Inactive spell, during which the camera was kept; a
            // ready controller is then left as it is.
            if (captureState_ != CaptureState::Captured &&
                (!controller_ || !controller_->isInitialized())) {
                initCamera();
            }
            break;
        case Qt::ApplicationSuspended:
        case Qt::ApplicationHidden:
            // A photo on show stays; otherwise the view waits for the camera to come back.
            releaseCamera({.invalidatePendingInit = true,
                           .showInitializing = captureState_ != CaptureState::Captured});
            break;
        case Qt::ApplicationInactive:
            break;
    }
}

void FaceCaptureWidget::setCaptureState(CaptureState state, const QString& errorMessage) {
    captureState_ = state;
    errorMessage_ = errorMessage;
    redraw();
}

void FaceCaptureWidget::showLiveFrame(const CameraController* source) {
    // Drops frames from a replaced controller, and frames that arrive while a photo, an error or
    // the waiting ring is on show.
    if (source == controller_.get() && captureState_ == CaptureState::Previewing) {
        redraw();
    }
}

void FaceCaptureWidget::redraw() {
    switch (captureState_) {
        case CaptureState::Initializing:
            circle_->showWaiting();
            // The enum value is the page index, so the order of CaptureState and of the addWidget
            // calls in the constructor must change together.
            controls_->setCurrentIndex(int(CaptureState::Initializing));
            break;
        case CaptureState::Previewing: {
            const QImage frame = controller_ && controller_->isInitialized()
                                     ? controller_->previewFrame()
                                     : QImage();
            // Until the first frame arrives the ring keeps turning, although the Capture page is
            // already below it.
            if (frame.isNull()) {
                circle_->showWaiting();
            } else {
                circle_->showPicture(frame);
            }
            controls_->setCurrentIndex(int(CaptureState::Previewing));
            break;
        }
        // The photo is decoded anew on each redraw. Bytes that do not decode give a null image,
        // for which the circle paints just its grey ground.
        case CaptureState::Captured:
            // As in a mirror, unlike the live picture.
            circle_->showPicture(
                QImage::fromData(capturedBytes_.value_or(QByteArray())).mirrored(true, false));
            controls_->setCurrentIndex(int(CaptureState::Captured));
            break;
        case CaptureState::Error:
            circle_->showError(errorMessage_);
            controls_->setCurrentIndex(int(CaptureState::Error));
            break;
    }
}
