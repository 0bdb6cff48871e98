/*
 * Checks how a capture resolution is picked and how the Qt Multimedia facility behaves with a
 * backend that cannot load and then with the installed one. The backend name travels through an
 * environment variable shared by the whole process, so the failing case sets it and the next case
 * has to clear it again.
 */
#include "platform/qt_camera.h"

#include <QCoroTask>
#include <QTest>

#include "fake_camera.h"

class QtCameraTest : public QObject {
    Q_OBJECT

  private slots:
    void choosesTheResolutionNearestTheMediumPreset_data() {
        QTest::addColumn<QList<QSize>>("resolutions");
        QTest::addColumn<int>("chosen");
        QTest::newRow("none") << QList<QSize>{} << -1;
        QTest::newRow("only one") << QList<QSize>{{1920, 1080}} << 0;
        QTest::newRow("exact") << QList<QSize>{{320, 240}, {640, 480}, {1280, 720}} << 1;
        // The heights are 600, 240 and 120 away from 480, so the last one wins although it is
        // smaller.
        QTest::newRow("nearest below") << QList<QSize>{{1920, 1080}, {1280, 720}, {640, 360}} << 2;
        // 360 and 600 are both 120 away from 480.
        QTest::newRow("a tie takes the larger") << QList<QSize>{{640, 360}, {800, 600}} << 1;
    }

    void choosesTheResolutionNearestTheMediumPreset() {
        QFETCH(QList<QSize>, resolutions);
        QFETCH(int, chosen);
        QCOMPARE(QtCameraFacility::nearestResolution(resolutions, 480), chosen);
    }

    // Runs first: Qt Multimedia must not have chosen its backend yet.
    void aBackendThatCannotLoadIsAFailureNotTheEndOfTheProcess() {
        qputenv("QT_MEDIA_BACKEND", "no-such-backend");
        QtCameraFacility facility;
        const auto listed = QCoro::waitFor(facility.availableCameras());
        QVERIFY(!listed);
        QVERIFY2(listed.error().contains("no-such-backend"), qPrintable(listed.error()));
        QVERIFY(!facility.createController({"any", "Any", {}}));
    }

    void listingWithTheInstalledBackendAnswers() {
        // The previous test's setting is still in the environment and would make this listing fail
        // too.
        qunsetenv("QT_MEDIA_BACKEND");
        QtCameraFacility facility;
        const auto listed = QCoro::waitFor(facility.availableCameras());
        QVERIFY2(listed, qPrintable(listed ? QString() : listed.error()));
        const QList<CameraDescription> cameras = *listed;
        // The backend the kiosk loaded is the one Qt Multimedia uses.
        QVERIFY(!qEnvironmentVariable("QT_MEDIA_BACKEND").isEmpty());
        // A machine without cameras passes with an empty list; the ids and names are checked only
        // where there are some.
        for (const CameraDescription& camera : cameras) {
            QVERIFY(!camera.id.isEmpty());
            QVERIFY(!camera.name.isEmpty());
        }
        const auto unplugged = facility.createController({"gone", "Unplugged Camera", {}});
        QVERIFY(!unplugged);
        QCOMPARE(unplugged.error(), "Unplugged Camera is no longer connected");
    }
};

QTEST_MAIN(QtCameraTest)
#include "qt_camera_test.moc"
