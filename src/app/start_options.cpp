/*
 * Turns the argument list into either the options of a start or the text and exit code that end
 * it. Errors in the command line are looked for first, then the help request, then options that
 * exclude each other; only a line that passes all of these fills a StartOptions.
 */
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
    const QCommandLineOption reseedStorage(
        QStringLiteral("reseed-storage"),
        QStringLiteral("Write the storage settings of the settings file into the store (a new "
                       "key), then exit."));
    const QCommandLineOption windowed(
        QStringLiteral("windowed"),
        QStringLiteral("Open a 1280x800 window instead of filling the screen (development)."));
    const QCommandLineOption route(QStringLiteral("route"),
                                   QStringLiteral("Open the route NAME above the home screen."),
                                   QStringLiteral("NAME"));
    parser.addOptions({config, diagnose, reseedStorage, windowed, route});

    // parse() only reports an error, where process() would print it and end the program itself, so
    // the caller keeps control of the output and the exit code.
    if (!parser.parse(arguments)) {
        return StartStop{2, parser.errorText()};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return StartStop{2, QStringLiteral("unexpected argument \"%1\"")
                                .arg(parser.positionalArguments().constFirst())};
    }
    // Comes after the error checks, so "--help extra" is refused with code 2 and shows no help.
    if (parser.isSet(help)) {
        // Without an application object the parser cannot name the program itself.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"),
                     QFileInfo(arguments.constFirst()).fileName());
        return StartStop{0, text};
    }
    if (parser.isSet(diagnose) && parser.isSet(reseedStorage)) {
        return StartStop{2,
                         QStringLiteral("--diagnose and --reseed-storage are run one at a time")};
    }
    StartOptions options;
    // If --config is given more than once, the last value counts. The origin records that the path
    // was asked for, even when it equals the default one.
    if (parser.isSet(config)) {
        options.configPath = parser.value(config);
        options.configOrigin = SettingsFileOrigin::configOption;
    } else {
        options.configPath = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                             QStringLiteral("/kiosk.ini");
    }
    options.diagnose = parser.isSet(diagnose);
    options.reseedStorage = parser.isSet(reseedStorage);
    options.windowed = parser.isSet(windowed);
    // The name is not checked against the route table here. An empty name still counts as given,
    // which differs from no route at all.
    if (parser.isSet(route)) {
        options.route = parser.value(route);
    }
    return options;
}
