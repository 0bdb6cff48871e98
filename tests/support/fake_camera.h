#pragma once

#include <QImage>
#include <QMap>
#include <optional>

#include "platform/camera.h"

// A camera facility for tests. Listing, opening and taking a picture can each be held until the
// test lets them go, or made to fail; it counts what the code under test did with it.
class FakeCamera final : public QObject, public CameraFacility {
    Q_OBJECT

  public:
    enum class Step { Listing, Opening, Capture };

    FakeCamera();

    // What the facility lists; one front camera named "Fake Camera" unless a test says otherwise.
    QList<CameraDescription> cameras;
    // The live picture every opened controller shows, and what its pictures are made of.
    QImage frame;
    // Controllers made from now on report a running frame stream; stopping it fails with
    // stopStreamFailure when that is set.
    bool streamingImages = false;
    std::optional<QString> stopStreamFailure;

    // Calls of step from now on, and those already waiting, wait until letGo(step).
    void hold(Step step);
    void letGo(Step step);
    // Calls of step fail with message (after any hold) until succeed(step).
    void failWith(Step step, const QString& message);
    void succeed(Step step);
    // How many calls wait at step now.
    int waiting(Step step) const { return waiting_.value(step); }

    int listings() const { return listings_; }
    // Controllers made, opened (initialised), and released (each counted once).
    int created() const { return created_; }
    int opened() const { return opened_; }
    int released() const { return released_; }
    // Controllers made and not released yet.
    int unreleased() const { return created_ - released_; }
    int pictures() const { return pictures_; }
    QStringList openedCameraNames() const { return openedNames_; }

    // A picture with a red left half and a blue right half, so a mirrored copy shows.
    static QImage twoColourFrame(QSize size = {320, 240});

    QCoro::Task<Outcome<QList<CameraDescription>>> availableCameras() override;
    Outcome<std::shared_ptr<CameraController>> createController(
        const CameraDescription& camera) override;

  signals:
    void stepLetGo();

  private:
    friend class FakeCameraController;

    // Waits while step is held, then fails when step is set to fail.
    QCoro::Task<StepOutcome> pass(Step step);

    QMap<Step, bool> held_;
    QMap<Step, int> waiting_;
    QMap<Step, QString> failures_;
    int listings_ = 0;
    int created_ = 0;
    int opened_ = 0;
    int released_ = 0;
    int pictures_ = 0;
    QStringList openedNames_;
};

class FakeCameraController final : public CameraController {
    Q_OBJECT

  public:
    FakeCameraController(FakeCamera& camera, QString name);

    QCoro::Task<StepOutcome> initialize() override;
    bool isInitialized() const override { return initialized_; }
    bool isStreamingImages() const override { return streaming_; }
    StepOutcome stopImageStream() override;
    QCoro::Task<Outcome<QByteArray>> takePicture() override;
    QCoro::Task<> release() override;
    QImage previewFrame() const override { return initialized_ ? camera_.frame : QImage(); }

  private:
    FakeCamera& camera_;
    QString name_;
    bool initialized_ = false;
    bool released_ = false;
    bool streaming_ = false;
};
