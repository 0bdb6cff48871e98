/*
 * Command line front end that makes a patch key pair, publishes a signed patch folder or verifies
 * one. main parses the options and passes the single positional word to run, which picks the
 * command, collects the options that command needs and calls the functions that do the work.
 * Failures reach main as exceptions and end with exit code 1, while a wrong number of positional
 * arguments ends with 2.
 */
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "patch_publisher.h"
#include "platform/patch_folder.h"

namespace {

// Shown by --help, after a wrong argument count and after an unknown command, so it has to follow
// every change to the options.
constexpr char kUsage[] =
    "patchtool keygen --secret FILE --public FILE\n"
    "patchtool publish --secret FILE --release vX.Y.Z --patch N --executable PATH --from DIR "
    "--out DIR [--expires YYYY-MM-DDTHH:MM:SSZ, default 30 days on]\n"
    "patchtool verify --public FILE --feed DIR\n";

// An option that was not given and one given an empty value both read as empty here, and both are
// refused.
QString required(const QCommandLineParser& options, const QString& name) {
    const QString value = options.value(name);
    if (value.isEmpty()) {
        throw std::runtime_error(QStringLiteral("--%1 is missing").arg(name).toStdString());
    }
    return value;
}

// Without --expires the result is an invalid QDateTime, which publishPatch replaces with its own
// default.
QDateTime expiry(const QCommandLineParser& options) {
    const QString text = options.value(QStringLiteral("expires"));
    if (text.isEmpty()) {
        return {};
    }
    const QDateTime expires = QDateTime::fromString(text, Qt::ISODate);
    // Without the final Z, Qt would read the text as local time, and the same command would mean
    // different moments on different machines.
    if (!text.endsWith(QLatin1Char('Z')) || !expires.isValid() ||
        expires <= QDateTime::currentDateTimeUtc()) {
        throw std::runtime_error(
            "--expires must be a time to come in UTC, like 2030-01-31T00:00:00Z");
    }
    return expires;
}

// Text such as "12a" or a number too large for int clears ok; 0 and -3 parse but fail the lower
// bound.
int patchNumber(const QCommandLineParser& options) {
    bool ok = false;
    const int patch = required(options, QStringLiteral("patch")).toInt(&ok);
    if (!ok || patch < 1) {
        throw std::runtime_error("--patch must be a number from 1");
    }
    return patch;
}

void run(const QString& command, const QCommandLineParser& options) {
    if (command == QLatin1String("keygen")) {
        // Both paths are known before anything is written, so a missing option leaves no key file
        // behind.
        const QString publicPath = required(options, QStringLiteral("public"));
        writePatchKeyPair(makePatchKeyPair(), required(options, QStringLiteral("secret")),
                          publicPath);
        std::printf(
            "Keys written. Keep the secret key out of every repository; give each "
            "kiosk the public key as updatePublicKey (it is in %s).\n",
            qPrintable(publicPath));
        return;
    }
    if (command == QLatin1String("publish")) {
        // The initialisers run in order, so with several options missing the first one listed here
        // is reported. The fields left out keep their defaults: the issue time is now and the
        // camera module is required.
        const PatchManifest manifest =
            publishPatch({.sourceDir = required(options, QStringLiteral("from")),
                          .release = required(options, QStringLiteral("release")),
                          .patch = patchNumber(options),
                          .executable = required(options, QStringLiteral("executable")),
                          .secretKey = readSecretKey(required(options, QStringLiteral("secret"))),
                          .feedDir = required(options, QStringLiteral("out")),
                          .expires = expiry(options)});
        std::printf("Patch %d of %s published with %lld files.\n", manifest.patch,
                    qPrintable(manifest.release), static_cast<long long>(manifest.files.size()));
        return;
    }
    if (command == QLatin1String("verify")) {
        const Outcome<PatchManifest> verified =
            verifiedPatchFolder(required(options, QStringLiteral("feed")),
                                readPublicKey(required(options, QStringLiteral("public"))));
        // The verifier returns its failure as a value; throwing it sends it through the same
        // handler in main as the rest.
        if (!verified) {
            throw std::runtime_error(verified.error().toStdString());
        }
        const PatchManifest& manifest = *verified;
        std::printf("Signature valid: patch %d of %s, %lld files, each matching its hash.\n",
                    manifest.patch, qPrintable(manifest.release),
                    static_cast<long long>(manifest.files.size()));
        return;
    }
    throw std::runtime_error(std::string("unknown command\n") + kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QString::fromLatin1(kUsage));
    options.addHelpOption();
    options.addPositionalArgument(QStringLiteral("command"),
                                  QStringLiteral("keygen, publish or verify"));
    // Each option is registered with a value and for all commands alike; run decides which ones it
    // reads, so keygen accepts --feed and ignores it.
    for (const char* name :
         {"secret", "public", "release", "patch", "executable", "from", "out", "feed", "expires"}) {
        options.addOption(QCommandLineOption(
            QString::fromLatin1(name), QStringLiteral("See the usage."), QStringLiteral("VALUE")));
    }
    // process() ends the program itself on --help or an unknown option.
    options.process(app);
    if (options.positionalArguments().size() != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        run(options.positionalArguments().constFirst(), options);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "patchtool: %s\n", error.what());
        return 1;
    }
}
