// The kiosk as main builds it, up to the home screen's first frame.
#include <QApplication>
#include <QTemporaryDir>

#include "app/kiosk_context.h"
#include "app/my_app.h"
#include "app/theme.h"
#include "first_frame.h"
#include "platform/encrypted_file_store.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared before the context so that it outlives the store kept in it; each start gets an
    // empty directory of its own.
    QTemporaryDir dataDir;
    DeploymentSettings settings;
    settings.backendBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    settings.backendAccessToken = QStringLiteral("bench");
    settings.dataDir = dataDir.path();
    theme::apply(app);
    KioskContext context({.settings = settings,
                          .clock = std::make_unique<SystemClock>(),
                          .store = std::make_unique<EncryptedFileStore>(settings.dataDir)});
    MyApp window(context);
    window.resize(1280, 800);
    // Watches the home screen rather than the window, so the frame counts once that screen paints.
    // Installed before show(), or the first paint could be missed.
    QuitAfterFirstPaint quit(context.navigator().top());
    window.show();
    return QApplication::exec();
}
