/*
 * Builds a complete kiosk on fakes and keeps raw pointers to them, so that a test can still steer
 * each fake once the context has taken it over. The constructor fills the settings, lets the test
 * adjust them, moves settings and fakes into the context and then builds the window on that
 * context. The destructor takes the two down in reverse.
 */
#include "test_kiosk.h"

#include <QTest>

#include "app/routes.h"

TestKiosk::TestKiosk(const QUrl& backendBaseUrl, Durations durations, RouteOverrides overrides,
                     const SettingsOverrides& settingsOverrides) {
    DeploymentSettings settings = settingsFor(backendBaseUrl);
    if (settingsOverrides) {
        settingsOverrides(settings);
    }
    auto store = std::make_unique<MemoryStore>();
    auto clock = std::make_unique<FakeClock>();
    // Each get() has to come before the std::move into Parts, which leaves the unique_ptr null.
    store_ = store.get();
    clock_ = clock.get();
    // The lambda holds its own copy of overrides, so it can be called after the constructor has
    // returned. The overrides run on the filled table, which lets them replace real routes as well
    // as add new ones.
    RouteTableFactory routes = [overrides](KioskContext& context) {
        RouteTable table = kioskRoutes(context);
        if (overrides) {
            overrides(table, context);
        }
        return table;
    };
    auto camera = std::make_unique<FakeCamera>();
    auto location = std::make_unique<FakeLocationSource>();
    auto device = std::make_unique<FakeDeviceInfo>();
    camera_ = camera.get();
    location_ = location.get();
    device_ = device.get();
    auto updater = std::make_unique<FakePatchUpdater>();
    auto restart = std::make_unique<FakeRestart>();
    updater_ = updater.get();
    restart_ = restart.get();
    context_ = std::make_unique<KioskContext>(
        KioskContext::Parts{std::move(settings), std::move(clock), std::move(store), durations,
                            routes, std::move(camera), std::move(location), std::move(device),
                            std::move(updater), std::move(restart)});
    window_ = std::make_unique<MyApp>(*context_);
    window_->resize(1280, 800);
}

TestKiosk::~TestKiosk() {
    // The window was built on a reference to the context, so it goes first.
    window_.reset();
    context_.reset();
    // Objects handed to deleteLater() otherwise wait for an event loop, and could outlive this
    // kiosk into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestKiosk::show() {
    window_->show();
    window_->activateWindow();
    const bool active = QTest::qWaitForWindowActive(window_.get());
    // These 20 ms of event loop pass even when activation timed out; the result tells only of the
    // activation.
    QTest::qWait(20);
    return active;
}

DeploymentSettings TestKiosk::settingsFor(const QUrl& backendBaseUrl) {
    DeploymentSettings settings;
    settings.backendBaseUrl = backendBaseUrl;
    settings.backendAccessToken = QStringLiteral("test-token-0123456789");
    settings.requestTimeoutSeconds = 5;
    return settings;
}

TestKiosk::SettingsOverrides TestKiosk::blobStorageAt(const QUrl& serverBaseUrl) {
    // Resolving replaces whatever follows the last slash: a base path of "/" gives "/acct".
    const QUrl blobEndpoint = serverBaseUrl.resolved(QUrl(QStringLiteral("acct")));
    return [blobEndpoint](DeploymentSettings& settings) {
        settings.blobStorageAccountName = QStringLiteral("acct");
        settings.blobStorageAccountKey = QStringLiteral("c2VjcmV0LWtleS1vZi10ZXN0cw==");
        settings.blobStorageEndpoint = blobEndpoint;
    };
}

ProbeScreen::ProbeScreen(KioskContext& context, QString* recordAtBuild) {
    // With any other kind of store the cast gives null and an empty string is recorded.
    auto* store = dynamic_cast<MemoryStore*>(&context.store());
    *recordAtBuild = store ? store->values.value(QStringLiteral("userInfo")) : QString();
}
