/*
 * Checks which camera selectCamera picks from a list. Each row pairs some cameras with the name
 * expected back, and one test body runs once per row. Together the rows set an order: a camera not
 * taken for an integrated one comes first, a known brand goes before a name without keywords, and
 * among integrated cameras the front one wins.
 */
#include "platform/camera_choice.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<CameraDescription>)

namespace {

CameraDescription camera(const QString& name,
                         CameraLensDirection lens = CameraLensDirection::External) {
    return {name.toLower(), name, lens};
}

}  // namespace

class CameraChoiceTest : public QObject {
    Q_OBJECT

  private slots:
    void choosesThePluggedInCamera_data() {
        using Lens = CameraLensDirection;
        QTest::addColumn<QList<CameraDescription>>("cameras");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("single integrated camera at the front")
            << QList{camera("Integrated Camera", Lens::Front)} << "Integrated Camera";
        QTest::newRow("single integrated camera at the back")
            << QList{camera("Integrated Camera", Lens::Back)} << "Integrated Camera";
        QTest::newRow("single plain camera") << QList{camera("Camera B", Lens::Back)} << "Camera B";
        QTest::newRow("integrated and USB web camera")
            << QList{camera("Integrated Webcam", Lens::Front), camera("USB2.0 HD UVC WebCam")}
            << "USB2.0 HD UVC WebCam";
        QTest::newRow("integrated and a camera without keywords")
            << QList{camera("Integrated Camera", Lens::Front), camera("Camera B")} << "Camera B";
        // The first name holds both "Internal" and "USB". Taken as external it would be chosen
        // itself; taken as integrated it leaves two integrated cameras, and the one at the front
        // wins.
        QTest::newRow("an integrated keyword wins over an external one")
            << QList{camera("Internal USB camera"), camera("Integrated Camera", Lens::Front)}
            << "Integrated Camera";
        QTest::newRow("a known brand beats an earlier camera without keywords")
            << QList{camera("Camera A"), camera("Logitech BRIO")} << "Logitech BRIO";
        QTest::newRow("keywords ignore case and may hold a space")
            << QList{camera("HP Built In Camera", Lens::Front), camera("ELGATO CAM LINK 4K")}
            << "ELGATO CAM LINK 4K";
        QTest::newRow("only integrated cameras: the front one")
            << QList{camera("Integrated IR Camera", Lens::Back),
                     camera("FaceTime HD Camera", Lens::Front)}
            << "FaceTime HD Camera";
        // The second camera has the default External lens, yet its name makes it integrated. With
        // no front camera left to prefer, list order decides.
        QTest::newRow("only integrated cameras, none at the front: the first")
            << QList{camera("Integrated Camera", Lens::Back), camera("Built-in Camera")}
            << "Integrated Camera";
    }

    void choosesThePluggedInCamera() {
        QFETCH(QList<CameraDescription>, cameras);
        QFETCH(QString, chosen);
        QCOMPARE(selectCamera(cameras).name, chosen);
    }
};

QTEST_APPLESS_MAIN(CameraChoiceTest)
#include "camera_choice_test.moc"
