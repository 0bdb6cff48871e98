/*
 * Feeds made-up backend replies to readCardCheck and checks that each yields either the employee
 * record or the exact text to show. The data method lists the replies, and Qt Test runs the test
 * method once for each row, turning status and body into a BackendResponse through reply(). The
 * rows cover three readings, home, phone and clock-out, which differ in the status codes they
 * accept, how strictly they take the success flag and which text they fall back on.
 */
#include "models/card_check_result.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// The suffixes follow the backend's first error, so "Card not found" becomes "Card not found,
// Please Try Again or Contact Admin." They are written out here, so a changed wording in the model
// makes the rows fail.
const QString adminSuffix = QStringLiteral(", Please Try Again or Contact Admin.");
const QString registerSuffix = QStringLiteral(". If you are new, please register first.");
const QString notRegistered =
    QStringLiteral("Employee not found. If you are new, please register first.");

const QString notClockedIn = QStringLiteral("You have not clocked in yet. Please clock-in first.");

// Builds the response data in three shapes: undefined for an empty body, a string for text that is
// not JSON, such as "<html>", and otherwise an object. A JSON array would come out as an empty
// object, so a row cannot test one through this helper.
BackendResponse reply(int status, const QByteArray& json) {
    if (json.isEmpty()) {
        return BackendResponse{status, QString(), QJsonValue(QJsonValue::Undefined)};
    }
    return BackendResponse{status, QString(),
                           QJsonDocument::fromJson(json).isNull()
                               ? QJsonValue(QString::fromUtf8(json))
                               : QJsonDocument::fromJson(json).object()};
}

}  // namespace

// Lets the reading be a column type for addColumn and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(CardCheckReading)

class CardCheckResultTest : public QObject {
    Q_OBJECT

  private slots:
    // The values of a row must follow the column order: reading, status, body, found, shown. Rows
    // that are found expect an empty text.
    void aReplyBecomesTheRecordOrTheTextToShow_data() {
        QTest::addColumn<CardCheckReading>("reading");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("shown");

        const CardCheckReading home = homeCardCheckReading();
        const CardCheckReading phone = quickClockInReading();
        const CardCheckReading out = tempClockOutReading();
        const QString failed = cardCheckFailedText;

        QTest::newRow("home: found")
            << home << 200 << QByteArray(R"({"success":true})") << true << QString();
        QTest::newRow("home: found with any 2xx")
            << home << 201 << QByteArray(R"({"success":true})") << true << QString();
        QTest::newRow("home: first error")
            << home << 200 << QByteArray(R"({"success":false,"errors":["Card not found","x"]})")
            << false << "Card not found" + adminSuffix;
        QTest::newRow("home: a number as the error")
            << home << 200 << QByteArray(R"({"success":false,"errors":[42]})") << false
            << "42" + adminSuffix;
        QTest::newRow("home: empty errors")
            << home << 200 << QByteArray(R"({"success":false,"errors":[]})") << false << failed;
        QTest::newRow("home: null errors")
            << home << 200 << QByteArray(R"({"success":false,"errors":null})") << false << failed;
        // An error that is not a text is still shown: an object as its compact JSON, the number 42
        // above as "42".
        QTest::newRow("home: an object as the first error, as JSON text")
            << home << 200 << QByteArray(R"({"success":false,"errors":[{"code":7}]})") << false
            << R"({"code":7})" + adminSuffix;
        // Without this rule the user would see only blanks followed by the suffix.
        QTest::newRow("home: a blank first error says nothing")
            << home << 200 << QByteArray(R"({"success":false,"errors":["  "]})") << false << failed;
        // Only the JSON boolean counts as success. The home reading still shows the listed error
        // here, while the phone reading below discards the same body and gives the general failure
        // text.
        QTest::newRow("home: a text success is no success")
            << home << 200 << QByteArray(R"({"success":"true","errors":["Locked"]})") << false
            << "Locked" + adminSuffix;
        QTest::newRow("home: failed call") << home << 500 << QByteArray() << false << failed;
        QTest::newRow("home: not an object")
            << home << 200 << QByteArray("<html>") << false << failed;

        QTest::newRow("phone: found")
            << phone << 200 << QByteArray(R"({"success":true})") << true << QString();
        // The body is the one that the home reading accepts with 201; the phone reading takes 200
        // alone.
        QTest::newRow("phone: 201 is a refusal")
            << phone << 201 << QByteArray(R"({"success":true})") << false << notRegistered;
        QTest::newRow("phone: first error")
            << phone << 200 << QByteArray(R"({"success":false,"errors":["Phone not registered"]})")
            << false << "Phone not registered" + registerSuffix;
        QTest::newRow("phone: no success and no errors")
            << phone << 200 << QByteArray(R"({})") << false << notRegistered;
        QTest::newRow("phone: empty errors")
            << phone << 200 << QByteArray(R"({"success":false,"errors":[]})") << false
            << notRegistered;
        QTest::newRow("phone: a text success is unusable")
            << phone << 200 << QByteArray(R"({"success":"true","errors":["Locked"]})") << false
            << failed;
        QTest::newRow("phone: failed call") << phone << 404 << QByteArray() << false << failed;
        // A text in place of the list is not used as the error; the reply is treated as having
        // none.
        QTest::newRow("phone: errors that are not a list")
            << phone << 200 << QByteArray(R"({"success":false,"errors":"Locked"})") << false
            << notRegistered;

        QTest::newRow("clock-out: clocked in")
            << out << 200 << QByteArray(R"({"success":true,"isClockIn":false})") << true
            << QString();
        // The flag reads the other way round from what one may expect: true leads to the text that
        // the employee has not clocked in yet, and false lets the clock-out go on.
        QTest::newRow("clock-out: not clocked in")
            << out << 200 << QByteArray(R"({"success":true,"isClockIn":true})") << false
            << notClockedIn;
        QTest::newRow("clock-out: isClockIn missing")
            << out << 200 << QByteArray(R"({"success":true})") << false << failed;
        QTest::newRow("clock-out: isClockIn a text")
            << out << 200 << QByteArray(R"({"success":true,"isClockIn":"false"})") << false
            << failed;
        // Without a boolean success the listed error is ignored, unlike in the row below where
        // success is false.
        QTest::newRow("clock-out: success missing")
            << out << 200 << QByteArray(R"({"isClockIn":false,"errors":["Gone"]})") << false
            << failed;
        QTest::newRow("clock-out: success a number")
            << out << 200 << QByteArray(R"({"success":1,"isClockIn":false})") << false << failed;
        QTest::newRow("clock-out: first error")
            << out << 200 << QByteArray(R"({"success":false,"errors":["Phone not found"]})")
            << false << "Phone not found" + adminSuffix;
        QTest::newRow("clock-out: 201 without errors")
            << out << 201 << QByteArray(R"({"success":true,"isClockIn":false})") << false << failed;
        // With 201 even a true success is a refusal, but the first error is still shown if there
        // is one.
        QTest::newRow("clock-out: 201 with errors")
            << out << 201 << QByteArray(R"({"success":true,"errors":["Try later"]})") << false
            << "Try later" + adminSuffix;
        QTest::newRow("clock-out: empty errors")
            << out << 200 << QByteArray(R"({"success":false,"errors":[]})") << false << failed;
        QTest::newRow("clock-out: failed call") << out << 500 << QByteArray() << false << failed;
    }

    void aReplyBecomesTheRecordOrTheTextToShow() {
        QFETCH(CardCheckReading, reading);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, found);
        QFETCH(QString, shown);

        const BackendResponse response = reply(status, body);
        const CardCheckResult result = readCardCheck(response, reading);

        QCOMPARE(result.found(), found);
        QCOMPARE(result.errorText, shown);
        // The record is read only when one is expected. QCOMPARE leaves the method on a mismatch,
        // so a missing record has already failed the test above. The record must equal the whole
        // reply, not a selection of its keys.
        if (found) {
            QCOMPARE(*result.record, response.data.toObject());
        }
    }
};

QTEST_GUILESS_MAIN(CardCheckResultTest)
#include "card_check_result_test.moc"
