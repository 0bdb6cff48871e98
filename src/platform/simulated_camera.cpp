/*
 * Offers a single made-up camera that paints its own moving picture. A timer started by
 * initialize() sets the time of the current frame and announces it; the painting waits until
 * previewFrame() asks for it. takePicture() encodes that same frame as JPEG. release() is final,
 * since initialize() does nothing afterwards.
 */
#include "platform/simulated_camera.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTime>
#include <cmath>

QCoro::Task<Outcome<QList<CameraDescription>>> SimulatedCamera::availableCameras() {
    co_return QList<CameraDescription>{
        {QStringLiteral("simulated"), cameraName, CameraLensDirection::Front}};
}

Outcome<std::shared_ptr<CameraController>> SimulatedCamera::createController(
    const CameraDescription&) {
    // The description is not looked at: each call gets a new controller.
    return std::shared_ptr<CameraController>(std::make_shared<SimulatedCameraController>());
}

SimulatedCameraController::SimulatedCameraController() {
    frames_.setInterval(frameInterval);
    connect(&frames_, &QTimer::timeout, this, &SimulatedCameraController::nextFrame);
}

QCoro::Task<StepOutcome> SimulatedCameraController::initialize() {
    if (!released_ && !initialized_) {
        initialized_ = true;
        sinceOpened_.start();
        frames_.start();
        // Announces a first frame at once instead of after one timer interval.
        nextFrame();
    }
    co_return Done{};
}

QCoro::Task<Outcome<QByteArray>> SimulatedCameraController::takePicture() {
    if (!initialized_) {
        co_return Failure{QStringLiteral("the camera is not open")};
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Uses the frame time of the last tick, so the picture matches the preview of that moment.
    if (!previewFrame().save(&buffer, "JPG", 90)) {
        co_return Failure{QStringLiteral("the picture could not be stored as JPEG")};
    }
    co_return jpeg;
}

QCoro::Task<> SimulatedCameraController::release() {
    released_ = true;
    initialized_ = false;
    frames_.stop();
    frame_ = QImage();
    // No elapsed time is -1, so this marks frame_ as not drawn.
    drawnMs_ = -1;
    co_return;
}

QImage SimulatedCameraController::previewFrame() const {
    if (!initialized_) {
        return {};
    }
    // Paints at most once per frame time; further calls before the next tick get the kept image.
    if (drawnMs_ != frameMs_) {
        frame_ = drawFrame(frameMs_);
        drawnMs_ = frameMs_;
    }
    return frame_;
}

void SimulatedCameraController::nextFrame() {
    // The time is fixed here rather than while painting, so everyone who asks between two ticks
    // sees the same frame.
    frameMs_ = sinceOpened_.elapsed();
    emit previewFrameChanged();
}

QImage SimulatedCameraController::drawFrame(qint64 elapsedMs) {
    const qreal seconds = static_cast<qreal>(elapsedMs) / 1000.0;
    QImage image(frameSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A backdrop whose colours drift slowly, so a frozen picture is easy to spot.
    const int hue = int(200 + 40 * std::sin(seconds / 3.0)) % 360;
    QLinearGradient backdrop(0, 0, 0, frameSize.height());
    // The hue swings between 160 and 240 at the top; the bottom runs 30 ahead, between 190 and
    // 270.
    backdrop.setColorAt(0, QColor::fromHsv(hue, 90, 235));
    backdrop.setColorAt(1, QColor::fromHsv((hue + 30) % 360, 140, 150));
    painter.fillRect(image.rect(), backdrop);

    // Head and shoulders swaying gently around the middle.
    const qreal centreX = frameSize.width() / 2.0 + 60 * std::sin(seconds * 1.3);
    const qreal headY = frameSize.height() * 0.47 + 8 * std::sin(seconds * 2.1);
    const QColor figure(0x37, 0x47, 0x4F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figure);
    QPainterPath shoulders;
    // The shoulders start 110 below the centre of the head, whose half height is 105, which leaves
    // a gap of 5 pixels.
    shoulders.addRoundedRect(QRectF(centreX - 150, headY + 110, 300, 260), 120, 120);
    painter.drawPath(shoulders);
    painter.setBrush(QColor(0xF0, 0xC8, 0xA0));
    painter.drawEllipse(QPointF(centreX, headY), 85, 105);
    painter.setBrush(figure);
    painter.drawEllipse(QPointF(centreX - 30, headY - 15), 9, 11);
    painter.drawEllipse(QPointF(centreX + 30, headY - 15), 9, 11);
    painter.setPen(QPen(figure, 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. From 200 over
    // 140 degrees to 340 is the lower part of the ellipse, which makes a smile.
    painter.drawArc(QRectF(centreX - 35, headY + 10, 70, 45), 200 * 16, 140 * 16);

    // The camera's name and a running clock, at the top where the round view still shows them;
    // the words also tell a mirrored copy from the live picture.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 28, frameSize.width(), 36), Qt::AlignHCenter,
                     SimulatedCamera::cameraName);
    font.setPixelSize(22);
    font.setBold(false);
    painter.setFont(font);
    // The remainder keeps the clock within one day, as QTime needs: 90,061,000 ms leaves 3,661,000
    // ms and shows 01:01:01.
    painter.drawText(
        QRectF(0, 66, frameSize.width(), 30), Qt::AlignHCenter,
        QTime(0, 0).addMSecs(int(elapsedMs % 86'400'000)).toString(QStringLiteral("HH:mm:ss.z")));
    return image;
}
