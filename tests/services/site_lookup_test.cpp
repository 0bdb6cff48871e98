/*
 * Checks how a location fix becomes a yard name and how the platform decides the device name
 * reported. The location tests set up a fake source, run the coroutine to its end through lookUp,
 * and then read the fake's counters to see whether a permission prompt or a fix was requested. A
 * refused permission, a disabled service or a missing fix gives the ordinary answer "Unknown",
 * while a failing source gives an error. The device name tests follow the same split between an
 * answer and an error, but call a plain function with no waiting.
 */
#include "services/site_lookup.h"

#include <QCoroTask>
#include <QTest>
#include <memory>

#include "fake_device_info.h"
#include "fake_location_source.h"

using Permission = LocationSource::Permission;
using Platform = DeviceInfo::Platform;

namespace {

// Folds success and failure into one string so that a test can compare either with a single
// QCOMPARE. The "failed: " prefix keeps an error from being mistaken for a site name. The caller
// object lives until waitFor returns, so these lookups never see their caller disappear.
QString lookUp(FakeLocationSource& location) {
    QObject caller;
    const Outcome<QString> site = QCoro::waitFor(getCurrentLocation(&location, &caller));
    return site ? *site : QStringLiteral("failed: ") + site.error();
}

}  // namespace

class SiteLookupTest : public QObject {
    Q_OBJECT

  private slots:
    void theSiteFollowsServiceAndPermission_data() {
        QTest::addColumn<bool>("serviceEnabled");
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<Permission>("requestAnswer");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("permissionRequests");
        QTest::addColumn<int>("fixRequests");
        // The prompt would be answered with Usable, so a lookup that asked despite disabled
        // services would show up in the site as well as in the counters.
        QTest::newRow("services off: no prompt, no fix")
            << false << Permission::Denied << Permission::Usable << "Unknown" << 0 << 0;
        // The prepared prompt answer is Denied: a needless prompt would be counted, and acting on
        // its answer would lose the site.
        QTest::newRow("usable") << true << Permission::Usable << Permission::Denied << "DODE" << 0
                                << 1;
        QTest::newRow("denied, then granted at the prompt")
            << true << Permission::Denied << Permission::Usable << "DODE" << 1 << 1;
        QTest::newRow("denied, then refused at the prompt")
            << true << Permission::Denied << Permission::Denied << "Unknown" << 1 << 0;
        QTest::newRow("denied, then refused for good at the prompt")
            << true << Permission::Denied << Permission::DeniedForever << "Unknown" << 1 << 0;
        // Differs from plain Denied in that no prompt is made, even though the fake would grant
        // it; asking first would give "DODE" and a count of 1.
        QTest::newRow("denied for good: never asked")
            << true << Permission::DeniedForever << Permission::Usable << "Unknown" << 0 << 0;
    }

    void theSiteFollowsServiceAndPermission() {
        QFETCH(bool, serviceEnabled);
        QFETCH(Permission, permission);
        QFETCH(Permission, requestAnswer);
        QFETCH(QString, site);
        QFETCH(int, permissionRequests);
        QFETCH(int, fixRequests);
        FakeLocationSource location;
        location.serviceEnabled = serviceEnabled;
        location.permission = permission;
        location.requestAnswer = requestAnswer;
        // Close to the DODE position used in the nearest-yard table, so rows that reach a fix
        // expect that name.
        location.position = QGeoCoordinate(49.19123, -122.93161);
        QCOMPARE(lookUp(location), site);
        // The counters tell apart cases with the same site: "Unknown" after a refused prompt has
        // one permission request, while "Unknown" with services off has none.
        QCOMPARE(location.permissionRequests, permissionRequests);
        QCOMPARE(location.fixRequests, fixRequests);
    }

    // Both lookups share one source, so a refusal remembered from the first would leave the count
    // at 1. A plain Denied has to be asked again on the next lookup, once per lookup.
    void whilePermissionIsDeniedEveryLookupAsksOnce() {
        FakeLocationSource location;
        location.permission = Permission::Denied;
        location.requestAnswer = Permission::Denied;
        QCOMPARE(lookUp(location), "Unknown");
        QCOMPARE(lookUp(location), "Unknown");
        QCOMPARE(location.permissionRequests, 2);
    }

    void theFixNamesTheNearestYard_data() {
        QTest::addColumn<QGeoCoordinate>("position");
        QTest::addColumn<QString>("site");
        QTest::newRow("VIVIDERE") << QGeoCoordinate(49.2480, -122.7470) << "VIVIDERE";
        QTest::newRow("RIDERUR") << QGeoCoordinate(49.1660, -122.9580) << "RIDERUR";
        QTest::newRow("DODE") << QGeoCoordinate(49.1915, -122.9310) << "DODE";
        // No maximum distance applies: a position thousands of kilometres away still gets the
        // nearest yard instead of "Unknown".
        QTest::newRow("another continent") << QGeoCoordinate(51.5074, -0.1278) << "VIVIDERE";
    }

    void theFixNamesTheNearestYard() {
        QFETCH(QGeoCoordinate, position);
        QFETCH(QString, site);
        FakeLocationSource location;
        location.position = position;
        QCOMPARE(lookUp(location), site);
    }

    void noFixWithinTheTimeLimitIsAnUnknownSite() {
        FakeLocationSource location;
        // An empty position stands for a fix that never comes. The request count of 1 below shows
        // that the lookup did ask, and did not stop early at the permission step.
        location.position = std::nullopt;
        QCOMPARE(lookUp(location), "Unknown");
        QCOMPARE(location.fixRequests, 1);
    }

    void aCallerClosedDuringTheFixGetsAnUnknownSite() {
        FakeLocationSource location;
        // The delay keeps the fix pending long enough for the caller to be destroyed first. A
        // QCoro task starts running when it is called, so the lookup is already under way when
        // caller.reset() runs.
        location.fixDelay = std::chrono::milliseconds(20);
        auto caller = std::make_unique<QObject>();
        auto lookup = getCurrentLocation(&location, caller.get());
        caller.reset();
        // Dereferencing the outcome relies on it being a success: a vanished caller yields the
        // value "Unknown", not an error. The source is declared before the task and outlives it.
        QCOMPARE(*QCoro::waitFor(std::move(lookup)), "Unknown");
    }

    void aFailureOfTheServiceReachesTheCaller() {
        FakeLocationSource location;
        location.failFix = true;
        // The source's own message must arrive unaltered, and not be replaced by "Unknown" as a
        // missing fix is.
        QCOMPARE(lookUp(location), "failed: The fake position source failed");
    }

    void theDeviceNameFollowsThePlatform_data() {
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("deviceName");
        QTest::newRow("Windows: the computer name") << Platform::Windows << "YARD-KIOSK-01"
                                                    << "YARD-KIOSK-01";
        QTest::newRow("Android: the model") << Platform::Android << "SM-T510"
                                            << "SM-T510";
        QTest::newRow("iOS: the machine identifier") << Platform::IOS << "iPad13,1"
                                                     << "iPad13,1";
        // Leading and trailing spaces must survive, so the name may not be trimmed or normalised
        // on the way.
        QTest::newRow("passed on unchanged") << Platform::Windows << " kiosk with spaces "
                                             << " kiosk with spaces ";
        // The fake does have a name to give here, but for Platform::Other it is ignored in favour
        // of the fixed text.
        QTest::newRow("Linux and the rest") << Platform::Other << "build-host"
                                            << "Unknown Device";
    }

    void theDeviceNameFollowsThePlatform() {
        QFETCH(Platform, platform);
        QFETCH(QString, name);
        QFETCH(QString, deviceName);
        FakeDeviceInfo device;
        device.platformAnswer = platform;
        device.name = name;
        QCOMPARE(*getDeviceName(device), deviceName);
    }

    void aFailureOfTheDeviceFacilityReachesTheCaller() {
        FakeDeviceInfo device;
        device.fail = true;
        const Outcome<QString> name = getDeviceName(device);
        // The failure has to be established before error() is read on the next line.
        QVERIFY(!name);
        QCOMPARE(name.error(), "The fake device information failed");
    }
};

QTEST_GUILESS_MAIN(SiteLookupTest)
#include "site_lookup_test.moc"
