/*
 * Checks the agency list and the temporary worker sign-up by sending requests straight to the
 * development backend. initTestCase builds the one client the tests share, and signUp posts the
 * form for both the accepted and the refused cases. Accepted sign-ups use a fresh phone number per
 * row, so rows don't collide, and are then confirmed through a card check. A refusal is expected
 * as status 200 with success false and a message.
 */
#include <QJsonArray>
#include <QtTest>

#include "contract_client.h"
#include "seed_people.h"

// Agencies, and the sign-up whose phone digits then act as the worker's card number.
class TempWorkerEndpointsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void agenciesIncludeOneWithANumericCode();
    void signedUpPhoneWorksAsACard_data();
    void signedUpPhoneWorksAsACard();
    void signUpIsRefusedWithMessages_data();
    void signUpIsRefusedWithMessages();

  private:
    // The agency is a JSON value rather than a string so that a row can also send null. The last
    // name is fixed, which is why "Lena" is read back as "Lena Ng".
    HttpReply signUp(const QString& firstName, const QString& phone, const QJsonValue& company);

    std::optional<ContractClient> client_;
};

void TempWorkerEndpointsTest::initTestCase() {
    const auto env = devBackendEnv();
    QVERIFY2(env, "the devbackend fixture has not written its addresses");
    // Reached only when the addresses exist; a failed check above ends the function and the tests
    // are skipped.
    client_.emplace(*env);
}

HttpReply TempWorkerEndpointsTest::signUp(const QString& firstName, const QString& phone,
                                          const QJsonValue& company) {
    return client_->post("/Identity/TempWorkerSecureSignUp", {{"firstName", firstName},
                                                              {"lastName", "Ng"},
                                                              {"phoneNumber", phone},
                                                              {"companyCode", company}});
}

void TempWorkerEndpointsTest::agenciesIncludeOneWithANumericCode() {
    const HttpReply reply = client_->get("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");
    QCOMPARE(reply.status, 200);
    const QJsonArray agencies = reply.array();
    QCOMPARE(agencies.size(), 3);
    int numericCodes = 0;
    for (const QJsonValue& agency : agencies) {
        QVERIFY(!agency["companyName"].toString().isEmpty());
        const QJsonValue code = agency["companyCode"];
        // Codes may arrive as JSON strings or numbers, so a reader has to accept both. Exactly one
        // of the three agencies is numeric.
        QVERIFY(code.isString() || code.isDouble());
        numericCodes += code.isDouble() ? 1 : 0;
    }
    QCOMPARE(numericCodes, 1);
}

void TempWorkerEndpointsTest::signedUpPhoneWorksAsACard_data() {
    QTest::addColumn<QJsonValue>("company");
    QTest::newRow("agency with a text code") << QJsonValue("ALPHA");
    // The digits go out as a string, although the agency list has a code that is a JSON number.
    QTest::newRow("numeric agency code as its text") << QJsonValue("4821");
    QTest::newRow("no agency") << QJsonValue(QJsonValue::Null);
}

void TempWorkerEndpointsTest::signedUpPhoneWorksAsACard() {
    QFETCH(QJsonValue, company);
    const QString phone = freshPhoneDigits();

    const HttpReply reply = signUp("Lena", phone, company);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("success"), QJsonValue(true));

    // The phone digits are passed where a card number normally goes. The record must carry the
    // user id the sign-up returned, and the worker's next punch is a clock-in.
    const QJsonObject record = client_->cardCheck(phone).object();
    QCOMPARE(record.value("success"), QJsonValue(true));
    QCOMPARE(record.value("employeeName").toString(), "Lena Ng");
    QCOMPARE(record.value("isClockIn"), QJsonValue(true));
    QCOMPARE(record.value("userId").toString(), reply.object().value("userId").toString());

    // Repeating the same sign-up must be refused because the phone is now taken.
    const HttpReply again = signUp("Lena", phone, company);
    QCOMPARE(again.status, 200);
    QCOMPARE(again.object().value("success"), QJsonValue(false));
    QVERIFY(!again.object().value("messages").toString().isEmpty());
}

// Each row spoils one field and keeps the others usable, so the refusal can be traced to that
// field. For example, "604555012" is one digit short of ten, and the rows for agency and name take
// fresh phones to avoid a duplicate.
void TempWorkerEndpointsTest::signUpIsRefusedWithMessages_data() {
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QJsonValue>("company");

    QTest::newRow("phone of a seeded worker")
        << "Lena" << SeedPeople::kevinPhone << QJsonValue("PCW");
    QTest::newRow("nine digits") << "Lena"
                                 << "604555012" << QJsonValue("PCW");
    QTest::newRow("formatted phone") << "Lena"
                                     << "(604) 555-0199" << QJsonValue("PCW");
    QTest::newRow("unknown agency") << "Lena" << freshPhoneDigits() << QJsonValue("NOPE");
    QTest::newRow("blank first name") << "   " << freshPhoneDigits() << QJsonValue("PCW");
}

void TempWorkerEndpointsTest::signUpIsRefusedWithMessages() {
    QFETCH(QString, firstName);
    QFETCH(QString, phone);
    QFETCH(QJsonValue, company);

    const HttpReply reply = signUp(firstName, phone, company);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("success"), QJsonValue(false));
    QVERIFY(!reply.object().value("messages").toString().isEmpty());
}

QTEST_GUILESS_MAIN(TempWorkerEndpointsTest)
#include "temp_worker_endpoints_test.moc"
