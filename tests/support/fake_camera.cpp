/*
 * Fakes a camera whose listing, opening and capture all go through one gate, FakeCamera::pass().
 * Controllers hold a reference to the FakeCamera, take their picture from its frame and add to its
 * counters, so it must outlive them. A controller takes pictures only between a completed
 * initialize() and release(), and once released it can't be opened again.
 */
#include "fake_camera.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QPainter>

FakeCamera::FakeCamera()
    : cameras{{QStringLiteral("fake-0"), QStringLiteral("Fake Camera"), CameraLensDirection::Front}}
    , frame(twoColourFrame()) {}

void FakeCamera::hold(Step step) {
    held_.insert(step, true);
}

void FakeCamera::letGo(Step step) {
    // Cleared before the signal, because woken calls check this flag again and would otherwise go
    // back to waiting.
    held_.insert(step, false);
    emit stepLetGo();
}

void FakeCamera::failWith(Step step, const QString& message) {
    failures_.insert(step, message);
}

void FakeCamera::succeed(Step step) {
    failures_.remove(step);
}

QImage FakeCamera::twoColourFrame(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), QColor(0xE5, 0x39, 0x35));
    // The right half takes the remainder, so odd widths are covered fully: a width of 5 gives 2
    // and 3 columns.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                     QColor(0x1E, 0x40, 0xE0));
    return image;
}

QCoro::Task<StepOutcome> FakeCamera::pass(Step step) {
    // The signal doesn't say which step was let go, so it wakes the waiters of all steps. Letting
    // Listing go also wakes a call held at Opening, which loops and waits again.
    while (held_.value(step)) {
        waiting_[step] += 1;
        co_await qCoro(this, &FakeCamera::stepLetGo);
        waiting_[step] -= 1;
    }
    // Looked up after the wait, so a failure set while the call was held still applies.
    if (failures_.contains(step)) {
        co_return Failure{failures_.value(step)};
    }
    co_return Done{};
}

QCoro::Task<Outcome<QList<CameraDescription>>> FakeCamera::availableCameras() {
    // Counted before the gate, so held and failed listings count too, unlike openings and
    // pictures.
    ++listings_;
    const StepOutcome passed = co_await pass(Step::Listing);
    if (!passed) {
        co_return Failure{passed.error()};
    }
    // A copy spelled out: GCC 12 moves from a member named in co_return.
    const QList<CameraDescription> listed = cameras;
    co_return listed;
}

Outcome<std::shared_ptr<CameraController>> FakeCamera::createController(
    const CameraDescription& camera) {
    ++created_;
    return std::shared_ptr<CameraController>(
        std::make_shared<FakeCameraController>(*this, camera.name));
}

FakeCameraController::FakeCameraController(FakeCamera& camera, QString name)
    : camera_(camera), name_(std::move(name)), streaming_(camera.streamingImages) {}

QCoro::Task<StepOutcome> FakeCameraController::initialize() {
    const StepOutcome passed = co_await camera_.pass(FakeCamera::Step::Opening);
    // release() may have run while the opening was held. The controller then stays closed and
    // isn't counted as opened.
    if (!passed || released_) {
        co_return passed;
    }
    initialized_ = true;
    ++camera_.opened_;
    camera_.openedNames_.append(name_);
    emit previewFrameChanged();
    co_return Done{};
}

StepOutcome FakeCameraController::stopImageStream() {
    if (camera_.stopStreamFailure) {
        return Failure{*camera_.stopStreamFailure};
    }
    streaming_ = false;
    return Done{};
}

QCoro::Task<Outcome<QByteArray>> FakeCameraController::takePicture() {
    if (!initialized_) {
        co_return Failure{QStringLiteral("the camera is not open")};
    }
    const StepOutcome passed = co_await camera_.pass(FakeCamera::Step::Capture);
    if (!passed) {
        co_return Failure{passed.error()};
    }
    // Checked again because a release() during a held capture clears the flag.
    if (!initialized_) {
        co_return Failure{QStringLiteral("the camera was closed")};
    }
    ++camera_.pictures_;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    camera_.frame.save(&buffer, "JPG", 95);
    co_return jpeg;
}

QCoro::Task<> FakeCameraController::release() {
    // A second release() changes nothing, so unreleased() stays right: one controller released
    // twice gives 0, not -1.
    if (!released_) {
        released_ = true;
        initialized_ = false;
        ++camera_.released_;
    }
    co_return;
}
