#include "app/start_options.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/my_app.h"

std::variant<StartOptions, StartStop> parseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(MyApp::title);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Read the deployment settings from FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption diagnose(
        QStringLiteral("diagnose"),
        QStringLiteral("Check the settings, the storage, the backend and the devices, then exit."));
    const QCommandLineOption windowed(
        QStringLiteral("windowed"),
        QStringLiteral("Open a 1280x800 window instead of filling the screen (development)."));
    const QCommandLineOption route(QStringLiteral("route"),
                                   QStringLiteral("Open the route NAME above the home screen."),
                                   QStringLiteral("NAME"));
    parser.addOptions({config, diagnose, windowed, route});

    if (!parser.parse(arguments)) {
        return StartStop{2, parser.errorText()};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return StartStop{2, QStringLiteral("unexpected argument \"%1\"")
                                .arg(parser.positionalArguments().constFirst())};
    }
    if (parser.isSet(help)) {
        // Without an application object the parser cannot name the program itself.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"),
                     QFileInfo(arguments.constFirst()).fileName());
        return StartStop{0, text};
    }
    StartOptions options;
    options.configPath = parser.isSet(config)
                             ? parser.value(config)
                             : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                                   QStringLiteral("/kiosk.ini");
    options.diagnose = parser.isSet(diagnose);
    options.windowed = parser.isSet(windowed);
    if (parser.isSet(route)) {
        options.route = parser.value(route);
    }
    return options;
}
