#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "app/diagnose.h"
#include "app/kiosk_context.h"
#include "app/my_app.h"
#include "app/theme.h"
#include "platform/encrypted_file_store.h"
#include "platform/patch_launch.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yard-kiosk"));
    QApplication::setApplicationDisplayName(MyApp::title);

    QCommandLineParser options;
    options.setApplicationDescription(MyApp::title);
    options.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Read the deployment settings from FILE."),
                                    QStringLiteral("FILE"));
    options.addOption(config);
    const QCommandLineOption diagnose(
        QStringLiteral("diagnose"),
        QStringLiteral("Check the settings, the storage, the backend and the devices, then exit."));
    options.addOption(diagnose);
    options.process(app);

    const QString configPath =
        options.isSet(config)
            ? options.value(config)
            : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                  QStringLiteral("/kiosk.ini");
    SettingsResult loaded = loadDeploymentSettings(
        configPath, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (const auto* error = std::get_if<SettingsError>(&loaded)) {
        std::fprintf(stderr, "kiosk: %s\n", qPrintable(error->message()));
        return 2;
    }
    auto settings = std::get<DeploymentSettings>(std::move(loaded));
    runNewestInstalledPatch(settings, argv);

    theme::apply(app);
    auto store = std::make_unique<EncryptedFileStore>(settings.dataDir);
    const std::optional<QString> storeProblem = store->problem();
    KioskContext context({.settings = std::move(settings),
                          .clock = std::make_unique<SystemClock>(),
                          .store = std::move(store)});
    if (options.isSet(diagnose)) {
        QTimer::singleShot(0, &app,
                           [&context, storeProblem] { diagnoseThenExit(&context, storeProblem); });
        return QApplication::exec();
    }
    MyApp window(context);
    window.resize(1280, 800);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
