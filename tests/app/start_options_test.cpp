/*
 * Checks the choice of the on-screen keyboard module and the parsing of the command line, both as
 * plain function calls. Parsing gives one of two results: options to start with, or a stop that
 * carries an exit code and a text. Each parsing test asks for the alternative it expects with
 * std::get_if, so the other one shows up as a null pointer and fails before anything is read from
 * it.
 */
#include "app/start_options.h"

#include <QTest>

#include "app/input_method_choice.h"

Q_DECLARE_METATYPE(OnScreenKeyboard)

class StartOptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void theOnScreenKeyboardIsChosenUnlessTheEnvironmentNamesAnInputMethod_data() {
        QTest::addColumn<OnScreenKeyboard>("setting");
        QTest::addColumn<bool>("environmentNamesModule");
        QTest::addColumn<QByteArray>("module");
        const QByteArray keyboard("qtvirtualkeyboard");
        QTest::newRow("on") << OnScreenKeyboard::on << false << keyboard;
        QTest::newRow("auto: the card reader counts as a keyboard")
            << OnScreenKeyboard::automatic << false << keyboard;
        QTest::newRow("off") << OnScreenKeyboard::off << false << QByteArray();
        // With an input method named by the environment, even an explicit "on" must leave the
        // choice alone.
        QTest::newRow("on, the environment's wins") << OnScreenKeyboard::on << true << QByteArray();
        QTest::newRow("auto, the environment's wins")
            << OnScreenKeyboard::automatic << true << QByteArray();
    }

    void theOnScreenKeyboardIsChosenUnlessTheEnvironmentNamesAnInputMethod() {
        QFETCH(OnScreenKeyboard, setting);
        QFETCH(bool, environmentNamesModule);
        QFETCH(QByteArray, module);
        // No module and an empty module name compare equal here, so rows with an empty array mean
        // that nothing is chosen.
        QCOMPARE(onScreenKeyboardModule(setting, environmentNamesModule).value_or(QByteArray()),
                 module);
    }

    void readsEveryOption() {
        // The first element is the program name, as in argv, so the options begin at the second.
        const auto parsed = parseStartOptions(
            {"kiosk", "--config", "/etc/kiosk.ini", "--windowed", "--route", "/clockInOutScreen"});
        const auto* options = std::get_if<StartOptions>(&parsed);
        QVERIFY(options);
        QCOMPARE(options->configPath, QStringLiteral("/etc/kiosk.ini"));
        QCOMPARE(options->configOrigin, SettingsFileOrigin::configOption);
        QVERIFY(options->windowed);
        QVERIFY(!options->diagnose);
        QCOMPARE(options->route, std::optional<QString>(QStringLiteral("/clockInOutScreen")));
    }

    void withoutOptionsTheKioskFillsTheScreenWithTheDefaultSettings() {
        const auto parsed = parseStartOptions({"kiosk"});
        const auto* options = std::get_if<StartOptions>(&parsed);
        QVERIFY(options);
        // Only the end of the path is compared, which keeps the test independent of the settings
        // folder.
        QVERIFY(options->configPath.endsWith(QLatin1String("/kiosk.ini")));
        QCOMPARE(options->configOrigin, SettingsFileOrigin::defaultFile);
        QVERIFY(!options->windowed);
        QVERIFY(!options->route);
    }

    void stopsBeforeTheStart_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("saying");
        // Asking for help is a successful stop with code 0; the rows below are usage errors and
        // end with 2.
        QTest::newRow("help") << QStringList{"kiosk", "--help"} << 0 << "--route <NAME>";
        QTest::newRow("unknown option")
            << QStringList{"kiosk", "--fullscreen"} << 2 << "fullscreen";
        QTest::newRow("route without a name") << QStringList{"kiosk", "--route"} << 2 << "route";
        QTest::newRow("diagnose and reseed at once")
            << QStringList{"kiosk", "--diagnose", "--reseed-storage"} << 2 << "one at a time";
        QTest::newRow("stray argument") << QStringList{"kiosk", "kiosk.ini"} << 2 << "kiosk.ini";
    }

    void stopsBeforeTheStart() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, saying);
        const auto parsed = parseStartOptions(arguments);
        const auto* stop = std::get_if<StartStop>(&parsed);
        QVERIFY(stop);
        QCOMPARE(stop->exitCode, exitCode);
        QVERIFY2(stop->text.contains(saying), qPrintable(stop->text));
    }
};

// No application object exists while these tests run, so the functions under test must not need
// one.
QTEST_APPLESS_MAIN(StartOptionsTest)
#include "start_options_test.moc"
