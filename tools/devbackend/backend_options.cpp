/*
 * Turns the argument list into a filled BackendOptions or an OptionsRefusal holding the text to
 * print and an exit code. The parser collects the raw values first, then help, stray arguments,
 * the port and the token are checked in that order. The first failed check returns at once, so a
 * refusal names one problem at a time. Neither the database file nor the feed folder is touched
 * here.
 */
#include "backend_options.h"

#include <QCommandLineParser>

OptionsResult parseBackendOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Development backend of the yard time-clock kiosk (127.0.0.1 only)."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption dbOption(
        QStringLiteral("db"), QStringLiteral("SQLite file, created and seeded when missing."),
        QStringLiteral("FILE"), QStringLiteral("devbackend.sqlite"));
    const QCommandLineOption tokenOption(
        QStringLiteral("token"),
        QStringLiteral("Bearer token to accept (or set KIOSK_DEVBACKEND_TOKEN)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption resetOption(QStringLiteral("reset"),
                                         QStringLiteral("Drop every table and seed again."));
    const QCommandLineOption feedOption(
        QStringLiteral("feed"), QStringLiteral("Folder to serve under /feed/, as a static host."),
        QStringLiteral("DIR"));
    parser.addOptions({portOption, dbOption, tokenOption, resetOption, feedOption});

    // parse() only reports failure, while process() would print and end the program itself,
    // leaving the caller no result to act on.
    if (!parser.parse(arguments)) {
        return OptionsRefusal{parser.errorText() + QLatin1Char('\n') + parser.helpText()};
    }
    // Asked-for help carries exit code 0; the other refusals keep the default of 2.
    if (parser.isSet(helpOption)) {
        return OptionsRefusal{parser.helpText(), 0};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return OptionsRefusal{QStringLiteral("Unexpected argument: ") +
                              parser.positionalArguments().constFirst()};
    }

    BackendOptions options;
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The range is checked before the cast because 65536 would wrap to 0 in a quint16 and silently
    // mean "pick a free port". Negative or non-numeric text already leaves portOk false.
    if (!portOk || port > 65535) {
        return OptionsRefusal{QStringLiteral("--port must be a number from 0 to 65535.")};
    }
    options.port = static_cast<quint16>(port);
    options.databasePath = parser.value(dbOption);
    // A given --token wins even when its text is empty: it is then refused below, with no fallback
    // to the environment.
    options.token = parser.isSet(tokenOption) ? parser.value(tokenOption)
                                              : qEnvironmentVariable("KIOSK_DEVBACKEND_TOKEN");
    // Trimming serves this test alone; an accepted token keeps its surrounding spaces.
    if (options.token.trimmed().isEmpty()) {
        return OptionsRefusal{
            QStringLiteral("A bearer token is required: --token TEXT or KIOSK_DEVBACKEND_TOKEN.")};
    }
    options.reset = parser.isSet(resetOption);
    options.feedDir = parser.value(feedOption);
    return options;
}
