#include "platform/module_camera.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/camera_module_location.h"

namespace {

// Whether Qt Multimedia is mapped into this process; nullopt where the system cannot tell.
std::optional<bool> multimediaMapped() {
#ifdef Q_OS_LINUX
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        return maps.readAll().contains("libQt6Multimedia");
    }
#endif
    return std::nullopt;
}

ModuleCamera::Locate moduleIn(const QString& folder) {
    return [folder]() -> Outcome<QString> {
        return QDir(folder).filePath(cameraModuleFileName());
    };
}

}  // namespace

class ModuleCameraTest : public QObject {
    Q_OBJECT

  private slots:
    void theModuleIsLoadedAtTheFirstListingAndAnswers() {
        ModuleCamera camera(moduleIn(QStringLiteral(KIOSK_CAMERA_MODULE_DIR)));
        QCOMPARE(multimediaMapped().value_or(false), false);

        const auto listed = QCoro::waitFor(camera.availableCameras());
        QVERIFY2(listed, qPrintable(listed ? QString() : listed.error()));
        QCOMPARE(multimediaMapped().value_or(true), true);
        const auto unplugged = camera.createController({"gone", "Unplugged Camera", {}});
        QVERIFY(!unplugged);
        QCOMPARE(unplugged.error(), "Unplugged Camera is no longer connected");
    }

    void aFolderWithoutTheModuleIsAFailureOfEveryStep() {
        const QTemporaryDir empty;
        ModuleCamera camera(moduleIn(empty.path()));
        const auto listed = QCoro::waitFor(camera.availableCameras());
        QVERIFY(!listed);
        QVERIFY2(listed.error().startsWith("the camera module cannot be loaded"),
                 qPrintable(listed.error()));
        const auto controller = camera.createController({"any", "Any", {}});
        QVERIFY(!controller);
        QCOMPARE(controller.error(), listed.error());
    }
};

QTEST_MAIN(ModuleCameraTest)
#include "module_camera_test.moc"
