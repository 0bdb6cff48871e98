/*
 * Feeds small ini texts to loadDeploymentSettings and checks which of two results comes back: a
 * DeploymentSettings with the expected fields, or a SettingsError that names the offending key.
 * The tests that need a file write it through writeIni into one shared temporary folder, and the
 * unreadable-file test asks for a name that is not written there. Slots ending in _data fill a
 * table, and Qt Test runs the slot of the same name once per row. It pairs them by name, so the
 * two need not be neighbours.
 */
#include "config/settings.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The two keys without which loading is refused. The text ends in a line break so that a row can
// append its own line directly.
const QString kBase =
    QStringLiteral("backendBaseUrl=https://a.example.com/\nbackendAccessToken=t\n");

// The shape of a real account key: 64 bytes as 88 characters of base64.
QString accountKey(qsizetype bytes = 64) {
    // With the default of 64 bytes, 21 full groups of three give 84 characters and the last byte
    // gives four more, "==" included: 88. With 32 bytes the result is still well-formed base64, 44
    // characters long, so it is wrong only in length.
    return QString::fromLatin1(QByteArray(bytes, '\x5a').toBase64());
}

}  // namespace

// Makes the two types known to Qt's meta-type system, through which addColumn and QFETCH pass
// table values. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SettingsFileOrigin)
Q_DECLARE_METATYPE(OnScreenKeyboard)

class SettingsTest : public QObject {
    Q_OBJECT

  private:
    // Overwrites the same kiosk.ini on every call, so no key from an earlier row survives, and an
    // earlier returned path now leads to the new text. The QFile closes on return, which flushes
    // the text before the caller loads it. It is a plain private method because Qt Test would
    // treat a private slot as a test.
    QString writeIni(const QString& body) {
        const QString path = dir_.filePath(QStringLiteral("kiosk.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(body.toUtf8());
        return path;
    }

    // Removed with its contents when the test object is destroyed. All tests share it, so a file
    // written by one is still there for the next.
    QTemporaryDir dir_;

  private slots:
    void defaultsApplyWhenOnlyRequiredKeysAreGiven() {
        const auto result = loadDeploymentSettings(
            writeIni("backendBaseUrl=https://api.example.com/\nbackendAccessToken=abc\n"),
            "/var/lib/kiosk");
        // get_if gives null when the result holds the error instead. QVERIFY then leaves the slot,
        // so the comparisons below do not dereference null. The pointer refers into result, which
        // must stay alive beside it.
        const auto* settings = std::get_if<DeploymentSettings>(&result);
        QVERIFY(settings);
        QCOMPARE(settings->backendBaseUrl, QUrl("https://api.example.com/"));
        QCOMPARE(settings->blobStorageContainerName, QString("shiftloom-selfies"));
        QCOMPARE(settings->blobStorageApiVersion, QString("2021-06-08"));
        QCOMPARE(settings->requestTimeoutSeconds, 30);
        // Without a dataDir key, the second argument of loadDeploymentSettings becomes the data
        // folder.
        QCOMPARE(settings->dataDir, QString("/var/lib/kiosk"));
        QCOMPARE(settings->cameraSource, QString("system"));
        // Missing storage credentials are no error; the fields just stay empty.
        QVERIFY(settings->blobStorageAccountName.isEmpty());
        QVERIFY(settings->blobStorageAccountKey.isEmpty());
    }

    // Values differ from the defaults checked above, such as 5 against 30 seconds and "box"
    // against "shiftloom-selfies", so a key that was ignored would show up. The two http addresses
    // also prove that plain http is accepted for 127.0.0.1. The patch feed and on-screen keyboard
    // keys have tests of their own below.
    void everyKeyIsRead() {
        const auto result =
            loadDeploymentSettings(writeIni("backendBaseUrl=http://127.0.0.1:8787/\n"
                                            "backendAccessToken=tok\n"
                                            "employeePictureBaseUrl=https://pics.example.com/p/\n"
                                            "blobStorageAccountName=acct\n"
                                            "blobStorageAccountKey=" +
                                            accountKey() +
                                            "\n"
                                            "blobStorageContainerName=box\n"
                                            "blobStorageApiVersion=2020-10-02\n"
                                            "blobStorageEndpoint=http://127.0.0.1:10000/acct\n"
                                            "requestTimeoutSeconds=5\n"
                                            "dataDir=/tmp/k\n"
                                            "cameraSource=simulated\n"
                                            "locationNmeaFile=/tmp/yard.nmea\n"),
                                   "/unused");
        const auto* settings = std::get_if<DeploymentSettings>(&result);
        QVERIFY(settings);
        QCOMPARE(settings->backendAccessToken, QString("tok"));
        QCOMPARE(settings->employeePictureBaseUrl, QUrl("https://pics.example.com/p/"));
        QCOMPARE(settings->blobStorageAccountName, QString("acct"));
        QCOMPARE(settings->blobStorageAccountKey, accountKey());
        QCOMPARE(settings->blobStorageContainerName, QString("box"));
        QCOMPARE(settings->blobStorageApiVersion, QString("2020-10-02"));
        QCOMPARE(settings->blobStorageEndpoint, QUrl("http://127.0.0.1:10000/acct"));
        QCOMPARE(settings->requestTimeoutSeconds, 5);
        // The key wins over the "/unused" argument.
        QCOMPARE(settings->dataDir, QString("/tmp/k"));
        QCOMPARE(settings->cameraSource, QString("simulated"));
        QCOMPARE(settings->locationNmeaFile, QString("/tmp/yard.nmea"));
    }

    void refusedSettingsNameTheKeyButNeverTheValue_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("key");
        // Text that must not turn up in the message. It has to be non-empty, since contains() is
        // true for an empty string, and must not occur in the key's own name.
        QTest::addColumn<QString>("secretValue");
        // A missing key has no value to leak, so this row checks that the value of its neighbour
        // stays out of the message.
        QTest::newRow("missing base") << "backendAccessToken=sekrit-token\n"
                                      << "backendBaseUrl"
                                      << "sekrit-token";
        QTest::newRow("plain http to another host")
            << "backendBaseUrl=http://api.example.com/\nbackendAccessToken=t\n"
            << "backendBaseUrl"
            << "api.example.com";
        QTest::newRow("relative base") << "backendBaseUrl=api/\nbackendAccessToken=t\n"
                                       << "backendBaseUrl"
                                       << "api/";
        QTest::newRow("missing token") << "backendBaseUrl=https://a.example.com/\n"
                                       << "backendAccessToken"
                                       << "a.example.com";
        // The forbidden text is "=0" because a bare "0" would also match a message that merely
        // states a limit such as 300.
        QTest::newRow("zero time-out")
            << "backendBaseUrl=https://a.example.com/\nbackendAccessToken=t\n"
               "requestTimeoutSeconds=0\n"
            << "requestTimeoutSeconds"
            << "=0";
        QTest::newRow("unknown camera source")
            << "backendBaseUrl=https://a.example.com/\nbackendAccessToken=t\n"
               "cameraSource=webcam-9\n"
            << "cameraSource"
            << "webcam-9";
        QTest::newRow("plain http blob endpoint elsewhere")
            << "backendBaseUrl=https://a.example.com/\nbackendAccessToken=t\n"
               "blobStorageEndpoint=http://blob.example.com/\n"
            << "blobStorageEndpoint"
            << "blob.example.com";
        // As milliseconds this would be 3,000,000,000, more than the 2,147,483,647 a signed 32-bit
        // integer holds.
        QTest::newRow("time-out far above the range") << kBase + "requestTimeoutSeconds=3000000\n"
                                                      << "requestTimeoutSeconds"
                                                      << "3000000";
        QTest::newRow("time-out just above the range") << kBase + "requestTimeoutSeconds=301\n"
                                                       << "requestTimeoutSeconds"
                                                       << "301";
        QTest::newRow("negative time-out") << kBase + "requestTimeoutSeconds=-5\n"
                                           << "requestTimeoutSeconds"
                                           << "-5";
        // The doubled backslash puts the two characters \n into the file, since a real line break
        // would end the ini line. The row relies on the reader turning the quoted escape into a
        // line break, which in an HTTP header would start a new header line.
        QTest::newRow("token with a line break")
            << "backendBaseUrl=https://a.example.com/\n"
               "backendAccessToken=\"eyJ0b2tlbg\\nX-Injected:yes\"\n"
            << "backendAccessToken"
            << "X-Injected";
        QTest::newRow("token with a space")
            << "backendBaseUrl=https://a.example.com/\nbackendAccessToken=eyJ0b2tlbg sekrit\n"
            << "backendAccessToken"
            << "sekrit";
        QTest::newRow("token with a tab") << "backendBaseUrl=https://a.example.com/\n"
                                             "backendAccessToken=\"eyJ0b2tlbg\\tsekrit\"\n"
                                          << "backendAccessToken"
                                          << "sekrit";
        QTest::newRow("storage key that is not base64")
            << kBase + "blobStorageAccountKey=not*base64*but*secret\n"
            << "blobStorageAccountKey"
            << "secret";
        QTest::newRow("storage key of the wrong length")
            << kBase + "blobStorageAccountKey=" + accountKey(32) + "\n"
            << "blobStorageAccountKey" << accountKey(32);
        // Splits a valid 88-character key into two halves of 44. A lenient base64 decoder skips
        // the line break and still yields 64 bytes, so checking the decoded length alone would let
        // this key through.
        QTest::newRow("storage key with a line break")
            << kBase + "blobStorageAccountKey=\"" + accountKey().left(44) + "\\n" +
                   accountKey().mid(44) + "\"\n"
            << "blobStorageAccountKey" << accountKey().left(44);
        QTest::newRow("account name that is no host label")
            << kBase + "blobStorageAccountName=\"kiosk acct\\r\\nX-Injected: 1\"\n"
            << "blobStorageAccountName"
            << "X-Injected";
        QTest::newRow("container that leaves its folder")
            << kBase + "blobStorageContainerName=../secrets\n"
            << "blobStorageContainerName"
            << "secrets";
        // Begins with a well-formed version, so a check of the start of the value alone would not
        // refuse it.
        QTest::newRow("API version with a header after it")
            << kBase + "blobStorageApiVersion=\"2021-06-08\\r\\nX-Injected: 1\"\n"
            << "blobStorageApiVersion"
            << "X-Injected";
        const QString base = "backendBaseUrl=https://a.example.com/\nbackendAccessToken=t\n";
        const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
        QTest::newRow("plain http patch feed elsewhere")
            << base + "updateFeedUrl=http://feed.example.com/\nupdatePublicKey=" + key + "\n"
            << "updateFeedUrl"
            << "feed.example.com";
        // Feed and key are only accepted together. When one is absent, the error names the absent
        // one, not the one that was given; the next row tests the reverse.
        QTest::newRow("patch feed without its key")
            << base + "updateFeedUrl=https://feed.example.com/\n"
            << "updatePublicKey"
            << "feed.example.com";
        QTest::newRow("patch key without its feed") << base + "updatePublicKey=" + key + "\n"
                                                    << "updateFeedUrl" << key;
        // Both 31 and 32 bytes encode to 44 characters, differing in their padding ("==" against
        // "="), so the length of the text cannot tell them apart; the decoded bytes must be
        // counted.
        QTest::newRow("patch key of 31 bytes")
            << base + "updateFeedUrl=https://feed.example.com/\nupdatePublicKey=" +
                   QString::fromLatin1(QByteArray(31, 'k').toBase64()) + "\n"
            << "updatePublicKey" << QString::fromLatin1(QByteArray(31, 'k').toBase64());
    }

    void patchFeedIsReadWithItsKey() {
        const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
        const auto result = loadDeploymentSettings(
            writeIni("backendBaseUrl=https://a.example.com/\nbackendAccessToken=t\n"
                     "updateFeedUrl=https://feed.example.com/kiosk/\nupdatePublicKey=" +
                     key + "\n"),
            "/unused");
        const auto* settings = std::get_if<DeploymentSettings>(&result);
        QVERIFY(settings);
        QCOMPARE(settings->updateFeedUrl, QUrl("https://feed.example.com/kiosk/"));
        QCOMPARE(settings->updatePublicKey, key);
    }

    void refusedSettingsNameTheKeyButNeverTheValue() {
        QFETCH(QString, ini);
        QFETCH(QString, key);
        QFETCH(QString, secretValue);
        const auto result = loadDeploymentSettings(writeIni(ini), "/unused");
        const auto* error = std::get_if<SettingsError>(&result);
        QVERIFY(error);
        QCOMPARE(error->key, key);
        // The key must appear in the text shown to the reader as well as in the error's key field.
        QVERIFY(error->message().contains(key));
        QVERIFY(!error->message().contains(secretValue));
    }

    void onScreenKeyboardIsRead_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<OnScreenKeyboard>("expected");
        // An empty line leaves the key out altogether, which must give the same result as "auto".
        QTest::newRow("not given") << "" << OnScreenKeyboard::automatic;
        QTest::newRow("auto") << "onScreenKeyboard=auto" << OnScreenKeyboard::automatic;
        QTest::newRow("on") << "onScreenKeyboard=on" << OnScreenKeyboard::on;
        QTest::newRow("off") << "onScreenKeyboard=off" << OnScreenKeyboard::off;
        // Case and surrounding spaces do not matter: " OFF " is read as "off".
        QTest::newRow("upper case, spaced") << "onScreenKeyboard= OFF " << OnScreenKeyboard::off;
    }

    void onScreenKeyboardIsRead() {
        QFETCH(QString, line);
        QFETCH(OnScreenKeyboard, expected);
        const auto result = loadDeploymentSettings(writeIni(kBase + line + "\n"), "/unused");
        const auto* settings = std::get_if<DeploymentSettings>(&result);
        QVERIFY(settings);
        QCOMPARE(settings->onScreenKeyboard, expected);
    }

    // Common ways of saying yes are refused too, rather than being read as "on" or falling back to
    // automatic.
    void onScreenKeyboardRefusesOtherWords_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("yes") << "yes";
        QTest::newRow("true") << "true";
        QTest::newRow("a number") << "1";
        QTest::newRow("a module name") << "qtvirtualkeyboard";
    }

    void onScreenKeyboardRefusesOtherWords() {
        QFETCH(QString, value);
        const auto result =
            loadDeploymentSettings(writeIni(kBase + "onScreenKeyboard=" + value + "\n"), "/unused");
        const auto* error = std::get_if<SettingsError>(&result);
        QVERIFY(error);
        // Compares the whole sentence, so a changed wording fails here, as would a message that
        // repeats the refused value.
        QCOMPARE(error->message(),
                 QString("Setting \"onScreenKeyboard\" must be \"on\", \"off\" or \"auto\"."));
    }

    void valuesAtTheEdgesAreAccepted_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("shortest time-out") << "requestTimeoutSeconds=1";
        // Together with the refused rows for 0 and 301, this fixes the accepted range at 1 to 300
        // seconds, both ends included.
        QTest::newRow("longest time-out") << "requestTimeoutSeconds=300";
        // Given without an account name, and the name below without a key: unlike the patch feed
        // pair, neither is refused for lacking the other.
        QTest::newRow("a storage account key") << "blobStorageAccountKey=" + accountKey();
        // Holds the punctuation . - _ ~ + / and = in one token, so that a stricter character check
        // does not start refusing these.
        QTest::newRow("a dotted token") << "backendAccessToken=eyJh.bGci-OiJ_IUzI1.NiJ9~+/=";
        QTest::newRow("emulator account") << "blobStorageAccountName=devstoreaccount1";
        QTest::newRow("container with hyphens") << "blobStorageContainerName=yard-1-selfies";
    }

    void valuesAtTheEdgesAreAccepted() {
        QFETCH(QString, line);
        const auto result = loadDeploymentSettings(writeIni(kBase + line + "\n"), "/unused");
        const auto* error = std::get_if<SettingsError>(&result);
        // error is null when the row passes, so the condition keeps message() from being called on
        // it; on failure the log shows why the value was refused.
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
    }

    // The origin changes only the wording: a path the user named is reported as such, while for
    // the default file the message also says that --config was not given.
    void unreadableFileIsRefusedByItsPath_data() {
        QTest::addColumn<SettingsFileOrigin>("origin");
        QTest::addColumn<QString>("message");  // %1: the path
        QTest::newRow("named by --config")
            << SettingsFileOrigin::configOption
            << "Setting \"--config\" names the file \"%1\", which cannot be read.";
        QTest::newRow("the default file")
            << SettingsFileOrigin::defaultFile
            << "Setting \"--config\" is not given, and the default file \"%1\" cannot be read.";
    }

    void unreadableFileIsRefusedByItsPath() {
        QFETCH(SettingsFileOrigin, origin);
        QFETCH(QString, message);
        // writeIni only ever creates kiosk.ini, so this name stays absent whatever order the tests
        // run in.
        const QString path = dir_.filePath("absent.ini");
        const auto result = loadDeploymentSettings(path, "/unused", origin);
        const auto* error = std::get_if<SettingsError>(&result);
        QVERIFY(error);
        QCOMPARE(error->message(), message.arg(path));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, and it must come after the
// class.
QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
