/*
 * Drives the camera facade that loads its library at run time, first from a folder with the built
 * module, then from an empty folder, then from an installed patch. A locator function handed to
 * the constructor says where the library lies, and the first listing calls for it; a failed load
 * comes back as the error of the listing. Qt Test runs the slots in declaration order, and the
 * first one needs a process that has not mapped Qt Multimedia yet, so it must stay ahead of
 * anything that loads the module.
 */
#include "platform/module_camera.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "config/release.h"
#include "platform/camera_module_location.h"
#include "platform/installed_patches.h"
#include "test_patch_feed.h"

namespace {

// Whether Qt Multimedia is mapped into this process; nullopt where the system cannot tell.
std::optional<bool> multimediaMapped() {
#ifdef Q_OS_LINUX
    // The kernel lists every mapped file here, so a library shows up by name once it is loaded,
    // whoever loaded it.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        return maps.readAll().contains("libQt6Multimedia");
    }
#endif
    return std::nullopt;
}

// The folder is captured by value, so the locator may outlive the argument. The path is only
// joined, not checked: a missing file shows up at loading.
ModuleCamera::Locate moduleIn(const QString& folder) {
    return [folder]() -> Outcome<QString> {
        return QDir(folder).filePath(cameraModuleFileName());
    };
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The module that loads and answers, where a patch's own should have been.
const QString kWorkingModule =
    QDir(QStringLiteral(KIOSK_CAMERA_MODULE_DIR)).filePath(cameraModuleFileName());

// How the working module gets into the patch folder: in place of a listed file with other
// contents, or as a file the manifest never named.
enum class Planted { swappedAfterTheStart, unlisted };

}  // namespace

class ModuleCameraTest : public QObject {
    Q_OBJECT

  private slots:
    void theModuleIsLoadedAtTheFirstListingAndAnswers() {
        ModuleCamera camera(moduleIn(QStringLiteral(KIOSK_CAMERA_MODULE_DIR)));
        // Where the system cannot tell, the fallback equals the expected value here and after the
        // listing, so both comparisons pass.
        QCOMPARE(multimediaMapped().value_or(false), false);

        const auto listed = QCoro::waitFor(camera.availableCameras());
        QVERIFY2(listed, qPrintable(listed ? QString() : listed.error()));
        QCOMPARE(multimediaMapped().value_or(true), true);
        // No connected camera has this id, so the answer has to come from the loaded module, not
        // from the loader.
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

    // A patch's program loads only its patch's module as signed, checked when it is loaded:
    // a module swapped in after the patch was started, or one the manifest does not list, is
    // never loaded, although it would load and answer.
    void aPatchLoadsOnlyItsSignedModule_data() {
        QTest::addColumn<Planted>("planted");
        QTest::addColumn<QString>("failure");
        QTest::newRow("swapped after the start")
            << Planted::swappedAfterTheStart
            << "the camera module cannot be loaded (the camera module of patch 1 does not match "
               "its manifest)";
        QTest::newRow("not in the manifest")
            << Planted::unlisted
            << "the camera module cannot be loaded (patch 1 ships no camera module "
               "(libkiosk_qt_camera.so))";
    }

    void aPatchLoadsOnlyItsSignedModule() {
        QFETCH(Planted, planted);
        QFETCH(QString, failure);
        TestPatchFeed feed;
        const QTemporaryDir data;
        const InstalledPatches patches(data.path(), kioskRelease(), feed.keys.publicKey);
        TestPatchFeed::Files files{{"kiosk", "program"}};
        if (planted == Planted::swappedAfterTheStart) {
            // The manifest records this text's contents, which differ from those of the working
            // module copied in later.
            files.insert(cameraModuleFileName(), "the module as signed");
        }
        TestPatchFeed::install(feed.publish(1, files, kioskRelease()), patches.folderOf(1));
        const QDir patchFiles(QDir(patches.folderOf(1)).filePath("files"));
        const QString program = patchFiles.filePath("kiosk");
        const QString module = patchFiles.filePath(cameraModuleFileName());
        // Before the swap the check accepts the file, which ties the later failure to the swap
        // alone.
        if (planted == Planted::swappedAfterTheStart) {
            QCOMPARE(checkedCameraModule(program, patches).value(), module);
        }

        // The locator holds references to program and patches, so both must outlive the camera.
        ModuleCamera camera([&] { return checkedCameraModule(program, patches); });
        // QFile::copy does not overwrite, so the old file has to go first. The result is not
        // checked because an unlisted module has nothing to remove.
        QFile::remove(module);
        QVERIFY(QFile::copy(kWorkingModule, module));
        QCOMPARE(readFile(module), readFile(kWorkingModule));

        const auto listed = QCoro::waitFor(camera.availableCameras());
        QVERIFY(!listed);
        QCOMPARE(listed.error(), failure);
    }
};

QTEST_MAIN(ModuleCameraTest)
#include "module_camera_test.moc"
