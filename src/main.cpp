#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <future>
#include <memory>

#include "app/diagnose.h"
#include "app/input_method_choice.h"
#include "app/my_app.h"
#include "app/reseed_storage.h"
#include "app/routes.h"
#include "app/start_options.h"
#include "app/theme.h"
#include "config/release.h"
#include "config/update_feed_settings.h"
#include "context/kiosk_context.h"
#include "platform/encrypted_file_store.h"
#include "platform/installed_patches.h"
#include "platform/patch_launch.h"
#include "platform/process_restart.h"
#include "platform/single_instance_lock.h"
#include "platform/start_warm_up.h"
#include "platform/termination_signals.h"
#include "screens/home_page.h"
#include "services/azure_blob_service.h"
#include "utils/log_categories.h"
#include "widgets/common/keyboard_dismissal.h"
#include "widgets/common/keyboard_on_top.h"

namespace {

// Exit codes beside 0 (done) and 1 (a diagnosis check failed).
constexpr int exitBadStart = 2;
constexpr int exitAlreadyRunning = 3;

int refuse(int exitCode, const QString& message) {
    std::fprintf(stderr, "kiosk: %s\n", qPrintable(message));
    return exitCode;
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

KioskContext::Parts contextParts(DeploymentSettings settings,
                                 std::unique_ptr<KeyValueStore> store) {
    return {.settings = std::move(settings),
            .clock = std::make_unique<SystemClock>(),
            .store = std::move(store),
            .routes = kioskRoutes};
}

QCoro::Task<> diagnoseThenExit(KioskContext* context, std::optional<QString> storeProblem) {
    // Started outside the co_await: GCC 12 may destroy a temporary argument there twice.
    const QCoro::Task<int> diagnosis = runDiagnose({.storeProblem = std::move(storeProblem),
                                                    .backend = context->backend(),
                                                    .blobService = context->blobService(),
                                                    .camera = context->camera(),
                                                    .location = *context->location(),
                                                    .device = context->device(),
                                                    .updater = context->updater()});
    const int exitCode = co_await diagnosis;
    QCoreApplication::exit(exitCode);
}

// No display needed: an installation is checked from a remote shell.
int diagnose(int argc, char** argv, DeploymentSettings settings) {
    QCoreApplication app(argc, argv);
    {
        // Held only while the patch is chosen, so a kiosk starting meanwhile is refused for a
        // moment at most. Without it a kiosk runs beside this process: its download stays.
        const SingleInstanceLock lock(settings.dataDir, SingleInstanceLock::Scope::dataFolder);
        runNewestInstalledPatch(settings, argv,
                                lock.problem() ? StagingCleanup::leave : StagingCleanup::clear,
                                StartCounting::uncounted);
    }
    auto store = std::make_unique<EncryptedFileStore>(settings.dataDir);
    const std::optional<QString> storeProblem = store->problem();
    KioskContext context(contextParts(std::move(settings), std::move(store)));
    QTimer::singleShot(0, &app,
                       [&context, storeProblem] { diagnoseThenExit(&context, storeProblem); });
    return QCoreApplication::exec();
}

QCoro::Task<> reseedThenExit(AzureBlobService* blobService) {
    const QCoro::Task<int> reseeding = runReseedStorage(*blobService, printDiagnoseLine);
    const int exitCode = co_await reseeding;
    QCoreApplication::exit(exitCode);
}

// A running kiosk keeps the store it read at its start and writes it back whole, so it would
// undo the new values: the reseed needs the data folder to itself.
int reseedStorage(int argc, char** argv, const DeploymentSettings& settings) {
    QCoreApplication app(argc, argv);
    const SingleInstanceLock lock(settings.dataDir, SingleInstanceLock::Scope::dataFolder);
    if (lock.problem()) {
        return refuse(exitAlreadyRunning,
                      *lock.problem() + QStringLiteral("; stop it before --reseed-storage"));
    }
    EncryptedFileStore store(settings.dataDir);
    const SystemClock clock;
    AzureBlobService blobService(settings, store, clock);
    QTimer::singleShot(0, &app, [&blobService] { reseedThenExit(&blobService); });
    return QCoreApplication::exec();
}

// The kiosk's window until it quits; a restart it asked for is handed back in restarted.
int runKioskWindow(QApplication& app, char** argv, DeploymentSettings settings,
                   const StartOptions& options, StartWarmUp& warmUp,
                   std::future<std::unique_ptr<SingleInstanceLock>> locking,
                   std::optional<RestartedKiosk>& restarted) {
    QApplication::setApplicationDisplayName(MyApp::title);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::requested, &app, &QCoreApplication::quit);
    // The desktop logs off: leave the event loop once the session manager has its answer.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&app] {
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });

    const std::unique_ptr<SingleInstanceLock> lock = locking.get();
    if (lock->problem()) {
        return refuse(exitAlreadyRunning, *lock->problem());
    }
    // Launching a patch changes the environment, which fontconfig reads on the warm-up thread.
    warmUp.waitForFonts();
    // Holding the lock: a second start must not touch the patches of the running kiosk. The
    // patch, started in place of this program, takes the lock over (same process).
    runNewestInstalledPatch(settings, argv, StagingCleanup::clear, StartCounting::counted);
    // This program runs on: no patch replaced it.
    warmUp.reachSessionBus();
    HomePage::preparePictures();
    qCInfo(lcApp).noquote() << QStringLiteral(
                                   "The kiosk runs as process %1 with the data folder %2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(settings.dataDir);
    theme::apply(app);
    const KeyboardDismissal keyboardDismissal;
    const KeyboardOnTop keyboardOnTop;
    auto store = std::make_unique<EncryptedFileStore>(settings.dataDir);
    KioskContext::Parts parts = contextParts(std::move(settings), std::move(store));
    parts.restart = std::make_unique<ProcessRestart>(QString(), [&restarted](RestartedKiosk kiosk) {
        restarted = std::move(kiosk);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    KioskContext context(std::move(parts));
    if (options.route && !context.navigator().hasRoute(*options.route)) {
        return refuse(exitBadStart,
                      QStringLiteral("there is no route named \"%1\"").arg(*options.route));
    }
    MyApp window(context);
    if (options.route) {
        context.navigator().pushNamed(*options.route);
    }
    window.showOnScreen(options.windowed);
    // Returning destroys the window and the context: screens are disposed, calls in flight
    // are aborted, the store has written whole files only, and the lock goes.
    return QApplication::exec();
}

int runKiosk(int argc, char** argv, DeploymentSettings settings, const StartOptions& options) {
    // Before the first thread: Qt reads the default locale unguarded, the next two change the
    // environment, and the lock is taken before the application can answer a stop request.
    theme::useKioskLocale();
    chooseInputMethod(settings.onScreenKeyboard);
    const QString replacedKioskPid = takeReplacedKioskPid();
    holdTerminationSignals();
    StartWarmUp warmUp;
    // Taking the locks waits on the disk (each lock file is synced): it runs while the
    // application starts.
    auto locking = std::async(std::launch::async, [dataDir = settings.dataDir, replacedKioskPid] {
        return std::make_unique<SingleInstanceLock>(dataDir, SingleInstanceLock::Scope::kiosk,
                                                    replacedKioskPid);
    });
    QApplication app(argc, argv);
    const InstalledPatches patches(settings.dataDir, kioskRelease(),
                                   updatePublicKeyBytes(settings));
    std::optional<RestartedKiosk> restarted;
    const int exitCode = runKioskWindow(app, argv, std::move(settings), options, warmUp,
                                        std::move(locking), restarted);
    // The bus thread uses the application: it ends before the application does.
    warmUp.finish();
    // This kiosk has let everything go; it stays only until the one it started runs.
    return restarted ? watchRestartedKiosk(std::move(*restarted), patches) : exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("yard-kiosk"));
    auto parsed = parseStartOptions(argumentsOf(argc, argv));
    if (const auto* stop = std::get_if<StartStop>(&parsed)) {
        if (stop->exitCode == 0) {
            std::fputs(qPrintable(stop->text), stdout);
            return 0;
        }
        return refuse(stop->exitCode, stop->text);
    }
    const auto& options = std::get<StartOptions>(parsed);
    SettingsResult loaded = loadDeploymentSettings(
        options.configPath, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        options.configOrigin);
    if (const auto* error = std::get_if<SettingsError>(&loaded)) {
        return refuse(exitBadStart, error->message());
    }
    auto settings = std::get<DeploymentSettings>(std::move(loaded));
    if (options.diagnose) {
        return diagnose(argc, argv, std::move(settings));
    }
    if (options.reseedStorage) {
        return reseedStorage(argc, argv, settings);
    }
    return runKiosk(argc, argv, std::move(settings), options);
}
