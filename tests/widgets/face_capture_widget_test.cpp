/*
 * Drives a real FaceCaptureWidget against a fake camera whose steps can be held, let go or made to
 * fail, which freezes the view in the middle of opening or capturing. Tests then compare the
 * view's state, its visible children, the colours on both sides of the circle, and the fake's
 * counts of created, opened and unreleased cameras. The view starts opening by itself once built,
 * so a hold or failure meant for the first opening has to be set before ShownView is made. The
 * fake is declared first in each test so that it outlives the view using it.
 */
#include "widgets/face_capture_widget.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "fake_camera.h"
#include "log_capture.h"

using State = FaceCaptureWidget::CaptureState;
using Step = FakeCamera::Step;

namespace {

constexpr int side = FaceCaptureWidget::defaultSize;

// Emits the signal without changing the application's real state. Directly connected slots have
// run by the time this returns, so a test can check their effect on the next line.
void setApplicationState(Qt::ApplicationState state) {
    emit qGuiApp->applicationStateChanged(state);
}

// Lets queued calls run, so coroutines waiting on the fake go on.
void settle() {
    // A resumed coroutine may queue further calls, so one pass is not enough. This suits checks
    // that nothing more happens, where there is no condition to wait for.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// Ranges rather than exact colours leave room for shifts from scaling and JPEG coding. No colour
// can pass both this and isBlue, since their limits on red and blue exclude each other.
bool isRed(const QColor& colour) {
    return colour.red() > 180 && colour.blue() < 100;
}

bool isBlue(const QColor& colour) {
    return colour.blue() > 180 && colour.red() < 100;
}

// A view shown in a window of its own, with a way to read what it shows.
struct ShownView {
    explicit ShownView(FakeCamera& camera)
        : host(std::make_unique<QWidget>()), view(new FaceCaptureWidget(camera, side, host.get())) {
        host->resize(260, 220);
        host->show();
    }

    // Renders the circle widget into an image, so the colours are read from what it paints rather
    // than from the screen.
    QImage circle() const {
        return view->findChild<QWidget*>(QStringLiteral("cameraCircle"))->grab().toImage();
    }
    // Samples at a quarter of the width and half the height; circleRight mirrors it at three
    // quarters. An unmirrored live frame gives red here and blue there, so the pair tells which
    // way round the picture is.
    QColor circleLeft() const { return circle().pixelColor(side / 4, side / 2); }
    QColor circleRight() const { return circle().pixelColor(side * 3 / 4, side / 2); }

    // Visibility is asked relative to the view, so it does not depend on the host window being on
    // screen. A child that does not exist counts as not shown.
    bool shows(const char* objectName) const {
        auto* child = view->findChild<QWidget*>(QLatin1String(objectName));
        return child && child->isVisibleTo(view);
    }

    // The click runs its handlers before returning. A failed QVERIFY leaves only this helper: the
    // test is marked as failed, but the caller carries on.
    void press(const char* objectName) const {
        auto* button = view->findChild<QPushButton*>(QLatin1String(objectName));
        QVERIFY(button && button->isVisibleTo(view));
        button->click();
    }

    // Runs the event loop for up to two seconds. It returns true at once if the state already
    // holds, so it shows a change only when the view was in another state before.
    bool waitFor(State state) const {
        return QTest::qWaitFor([this, state] { return view->captureState() == state; }, 2000);
    }

    // Owns the view as its Qt parent. It must stay declared above view, because members are
    // initialised in this order and the view is built with host.get().
    std::unique_ptr<QWidget> host;
    FaceCaptureWidget* view;
};

CameraDescription camera(const QString& name,
                         CameraLensDirection lens = CameraLensDirection::External) {
    return {name.toLower(), name, lens};
}

}  // namespace

class FaceCaptureWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    // Turns on debug output for the kiosk categories, so that such lines can be logged and
    // compared.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("kiosk.*.debug=true")); }

    void opensTheChosenCameraAndShowsItsLivePicture() {
        FakeCamera fake;
        // The expected camera is second in the list, so simply taking the first entry would fail
        // this test.
        fake.cameras = {camera("Integrated Webcam", CameraLensDirection::Front),
                        camera("Logitech C920")};
        fake.hold(Step::Opening);
        LogCapture log;
        ShownView shown(fake);
        QTRY_COMPARE(fake.waiting(Step::Opening), 1);
        QCOMPARE(shown.view->captureState(), State::Initializing);
        QVERIFY(shown.shows("startingCameraText"));
        // This grey is what the circle shows while no live picture is available.
        QCOMPARE(shown.circleLeft(), QColor(0xEE, 0xEE, 0xEE));

        fake.letGo(Step::Opening);
        QVERIFY(shown.waitFor(State::Previewing));
        QCOMPARE(fake.openedCameraNames(), QStringList{"Logitech C920"});
        QVERIFY(shown.shows("captureButton"));
        // The live picture is not mirrored.
        QVERIFY(isRed(shown.circleLeft()));
        QVERIFY(isBlue(shown.circleRight()));
        // With no matching line, value(0) yields an empty string, so the comparison fails instead
        // of reading past the list.
        QCOMPARE(log.linesContaining("Available cameras: ").value(0),
                 "kiosk.camera: Available cameras: Integrated Webcam, Logitech C920");
        QCOMPARE(log.linesContaining("Selected camera: ").value(0),
                 "kiosk.camera: Selected camera: Logitech C920");
    }

    void aDoubleCaptureTakesOnePhotoAndShowsItMirrored() {
        FakeCamera fake;
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Previewing));
        QSignalSpy photos(shown.view, &FaceCaptureWidget::captured);
        fake.hold(Step::Capture);
        // No events run between the two presses, so the second arrives while the first capture is
        // still pending. As press checks visibility, the button must also stay shown during a
        // capture.
        shown.press("captureButton");
        shown.press("captureButton");
        QTRY_COMPARE(fake.waiting(Step::Capture), 1);
        fake.letGo(Step::Capture);
        QVERIFY(shown.waitFor(State::Captured));
        // Gives a wrongly started second picture time to arrive before the counts are read.
        settle();

        QCOMPARE(fake.pictures(), 1);
        QCOMPARE(photos.count(), 1);
        const QByteArray jpeg = photos.first().first().toByteArray();
        // These two bytes are the marker that starts a JPEG. The size check below shows that the
        // photo has the full frame's dimensions, not those of the circle.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(jpeg).size(), fake.frame.size());
        QVERIFY(shown.shows("photoCapturedText"));
        QVERIFY(shown.shows("retakeChip"));
        // The sides have swapped compared with the live picture: blue is now left and red right.
        QVERIFY(isBlue(shown.circleLeft()));
        QVERIFY(isRed(shown.circleRight()));
        // The camera stays open behind the photo.
        QCOMPARE(fake.unreleased(), 1);
    }

    void retakeReportsAndReturnsToTheOpenCamera() {
        FakeCamera fake;
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Previewing));
        shown.press("captureButton");
        QVERIFY(shown.waitFor(State::Captured));
        QSignalSpy retakes(shown.view, &FaceCaptureWidget::retake);
        shown.press("retakeChip");
        // Both checks come before any events run, so the signal and the return to Previewing must
        // happen within the click itself.
        QCOMPARE(retakes.count(), 1);
        QCOMPARE(shown.view->captureState(), State::Previewing);
        settle();
        // Still one camera created: the retake reuses the open one.
        QCOMPARE(fake.created(), 1);
        QVERIFY(isRed(shown.circleLeft()));
    }

    void pausingWhileAPhotoIsShownKeepsItUntilRetake() {
        FakeCamera fake;
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Previewing));
        shown.press("captureButton");
        QVERIFY(shown.waitFor(State::Captured));

        setApplicationState(Qt::ApplicationSuspended);
        settle();
        // The camera is released although the photo stays on screen; the two have separate
        // lifetimes.
        QCOMPARE(fake.unreleased(), 0);
        QCOMPARE(shown.view->captureState(), State::Captured);
        QVERIFY(isBlue(shown.circleLeft()));

        setApplicationState(Qt::ApplicationActive);
        settle();
        // Resuming must not open a camera behind the photo. The second opening comes only with the
        // retake below.
        QCOMPARE(fake.created(), 1);
        QCOMPARE(shown.view->captureState(), State::Captured);

        QSignalSpy retakes(shown.view, &FaceCaptureWidget::retake);
        shown.press("retakeChip");
        QVERIFY(shown.waitFor(State::Previewing));
        QTRY_COMPARE(fake.opened(), 2);
        QCOMPARE(retakes.count(), 1);
        QCOMPARE(fake.unreleased(), 1);
    }

    void pausingWhilePreviewingClosesTheCameraUntilResumed_data() {
        QTest::addColumn<Qt::ApplicationState>("pause");
        QTest::newRow("suspended") << Qt::ApplicationSuspended;
        QTest::newRow("hidden") << Qt::ApplicationHidden;
    }

    void pausingWhilePreviewingClosesTheCameraUntilResumed() {
        QFETCH(Qt::ApplicationState, pause);
        FakeCamera fake;
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Previewing));

        // Inactive alone, as when the window loses focus, leaves the camera open; only the
        // suspended and hidden states close it.
        setApplicationState(Qt::ApplicationInactive);
        settle();
        QCOMPARE(fake.unreleased(), 1);

        setApplicationState(pause);
        // Checked before events run: the view leaves Previewing during the signal, while the
        // release may take until after settle.
        QCOMPARE(shown.view->captureState(), State::Initializing);
        settle();
        QCOMPARE(fake.unreleased(), 0);

        setApplicationState(Qt::ApplicationActive);
        QVERIFY(shown.waitFor(State::Previewing));
        QCOMPARE(fake.opened(), 2);
        QCOMPARE(fake.unreleased(), 1);
    }

    void pausingWhileOpeningMakesThatOpeningStale() {
        FakeCamera fake;
        fake.hold(Step::Opening);
        ShownView shown(fake);
        QTRY_COMPARE(fake.waiting(Step::Opening), 1);

        setApplicationState(Qt::ApplicationSuspended);
        // The opening now completes for a view that is already paused. Its camera has to be
        // released and its picture must not appear.
        fake.letGo(Step::Opening);
        settle();
        QCOMPARE(fake.unreleased(), 0);
        QCOMPARE(shown.view->captureState(), State::Initializing);
        QCOMPARE(shown.circleLeft(), QColor(0xEE, 0xEE, 0xEE));

        setApplicationState(Qt::ApplicationActive);
        QVERIFY(shown.waitFor(State::Previewing));
        // One stale and one new camera: resuming creates a fresh one instead of reviving the
        // first.
        QCOMPARE(fake.created(), 2);
        QCOMPARE(fake.unreleased(), 1);
        QVERIFY(isRed(shown.circleLeft()));
    }

    void resumingWhileAStaleOpeningFinishesKeepsOnlyTheNewCamera() {
        FakeCamera fake;
        fake.hold(Step::Opening);
        ShownView shown(fake);
        QTRY_COMPARE(fake.waiting(Step::Opening), 1);

        setApplicationState(Qt::ApplicationSuspended);
        setApplicationState(Qt::ApplicationActive);
        // Two openings now wait side by side, the stale one and its replacement, and letGo below
        // lets both continue.
        QTRY_COMPARE(fake.waiting(Step::Opening), 2);
        fake.letGo(Step::Opening);
        QVERIFY(shown.waitFor(State::Previewing));
        // Previewing may be reached before the stale opening has finished, so this lets it end
        // before counting. Two created and one unreleased means the stale one was given back.
        settle();
        QCOMPARE(fake.created(), 2);
        QCOMPARE(fake.unreleased(), 1);
        QCOMPARE(shown.view->captureState(), State::Previewing);
    }

    void removalWhileOpeningReleasesTheLateController() {
        FakeCamera fake;
        fake.hold(Step::Opening);
        auto shown = std::make_unique<ShownView>(fake);
        QTRY_COMPARE(fake.waiting(Step::Opening), 1);
        QSignalSpy photos(shown->view, &FaceCaptureWidget::captured);

        // Deleting the view also removes it from its parent, so the host will not delete it again.
        // The camera must be released right here, not once the opening returns.
        delete shown->view;
        QCOMPARE(fake.unreleased(), 0);
        fake.letGo(Step::Opening);
        settle();
        // The suspended opening has to run to its end without touching the deleted view: nothing
        // still waits, and the camera never counts as opened.
        QCOMPARE(fake.waiting(Step::Opening), 0);
        QCOMPARE(fake.created(), 1);
        QCOMPARE(fake.opened(), 0);
        QCOMPARE(fake.unreleased(), 0);
        QCOMPARE(photos.count(), 0);
    }

    void failuresShowTheirMessage_data() {
        QTest::addColumn<int>("failingStep");  // -1: the camera list is empty
        QTest::addColumn<QString>("message");
        // An empty log line means that no init error may be logged: an empty camera list is shown
        // to the user but not logged as one.
        QTest::addColumn<QString>("logLine");
        QTest::newRow("no camera") << -1 << "No camera found on this device"
                                   << "";
        QTest::newRow("listing fails")
            << int(Step::Listing) << "Camera error: the camera service is gone"
            << "kiosk.camera: Camera init error: the camera service is gone";
        QTest::newRow("opening fails") << int(Step::Opening) << "Camera error: device busy"
                                       << "kiosk.camera: Camera init error: device busy";
    }

    void failuresShowTheirMessage() {
        QFETCH(int, failingStep);
        QFETCH(QString, message);
        QFETCH(QString, logLine);
        FakeCamera fake;
        if (failingStep < 0) {
            fake.cameras.clear();
        } else {
            // Strips the prefix to get the fake's own error text, so "Camera error: device busy"
            // makes the fake fail with "device busy".
            fake.failWith(Step(failingStep), message.mid(QStringLiteral("Camera error: ").size()));
        }
        LogCapture log;
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Error));
        QCOMPARE(shown.view->errorMessage(), message);
        QVERIFY(shown.shows("retryLink"));
        QVERIFY(!shown.shows("captureButton"));
        const QStringList initErrors = log.linesContaining("Camera init error: ");
        // Comparing the whole list also catches an error that is logged twice.
        QCOMPARE(initErrors, logLine.isEmpty() ? QStringList() : QStringList{logLine});
    }

    void tapToRetryOpensTheCameraAgain() {
        FakeCamera fake;
        fake.failWith(Step::Opening, "device busy");
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Error));

        // The failure is cleared first and the step held next, so the retry stays pending long
        // enough to check the starting screen.
        fake.succeed(Step::Opening);
        fake.hold(Step::Opening);
        shown.press("retryLink");
        QCOMPARE(shown.view->captureState(), State::Initializing);
        QCOMPARE(shown.view->errorMessage(), QString());
        QVERIFY(shown.shows("startingCameraText"));
        fake.letGo(Step::Opening);
        QVERIFY(shown.waitFor(State::Previewing));
        // The retry makes a second camera, and one unreleased shows that the failed one was given
        // back.
        QCOMPARE(fake.created(), 2);
        QCOMPARE(fake.unreleased(), 1);
    }

    void aFailedPictureReturnsToTheOpenCamera() {
        FakeCamera fake;
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Previewing));
        QSignalSpy photos(shown.view, &FaceCaptureWidget::captured);
        LogCapture log;
        fake.failWith(Step::Capture, "sensor glitch");
        shown.press("captureButton");
        // Previewing was also the state before the press, so waiting for it could succeed before
        // the failure arrives.
        settle();
        QCOMPARE(shown.view->captureState(), State::Previewing);
        QCOMPARE(photos.count(), 0);
        QCOMPARE(fake.unreleased(), 1);
        QCOMPARE(log.linesContaining("Capture error: "),
                 QStringList{"kiosk.camera: Capture error: sensor glitch"});

        // A second press proves that the open camera is still usable after the failure.
        fake.succeed(Step::Capture);
        shown.press("captureButton");
        QVERIFY(shown.waitFor(State::Captured));
        QCOMPARE(photos.count(), 1);
    }

    // The camera is closed and opened again while a picture is being taken: the late failure of
    // the old camera must not offer Capture before the new camera is open.
    void aCaptureOverlappingACameraReopeningIsNeverLost() {
        FakeCamera fake;
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Previewing));
        QSignalSpy photos(shown.view, &FaceCaptureWidget::captured);
        fake.hold(Step::Capture);
        shown.press("captureButton");
        QTRY_COMPARE(fake.waiting(Step::Capture), 1);
        // Set only after the first opening is done, so it holds just the reopening caused by the
        // hide and resume below.
        fake.hold(Step::Opening);
        setApplicationState(Qt::ApplicationHidden);
        setApplicationState(Qt::ApplicationActive);
        QTRY_COMPARE(fake.waiting(Step::Opening), 1);

        // This ends the picture of the closed camera while the new one is still opening, the order
        // in which a late result could overwrite the newer state.
        fake.letGo(Step::Capture);
        settle();
        QCOMPARE(shown.view->captureState(), State::Initializing);
        QVERIFY(!shown.shows("captureButton"));

        fake.letGo(Step::Opening);
        QVERIFY(shown.waitFor(State::Previewing));
        shown.press("captureButton");
        QVERIFY(shown.waitFor(State::Captured));
        // The one photo comes from the second press; the interrupted capture reported none.
        QCOMPARE(photos.count(), 1);
    }

    void aFrameStreamThatWillNotStopOnlyLeavesALogLine() {
        FakeCamera fake;
        // With a stream running, the capture has to stop it first. That stop fails here, yet the
        // photo must still be taken.
        fake.streamingImages = true;
        fake.stopStreamFailure = QStringLiteral("no stream to stop");
        ShownView shown(fake);
        QVERIFY(shown.waitFor(State::Previewing));
        LogCapture log;
        shown.press("captureButton");
        QVERIFY(shown.waitFor(State::Captured));
        QCOMPARE(log.linesContaining("Error stopping image stream: "),
                 QStringList{"kiosk.camera: Error stopping image stream: no stream to stop"});
    }
};

QTEST_MAIN(FaceCaptureWidgetTest)
#include "face_capture_widget_test.moc"
