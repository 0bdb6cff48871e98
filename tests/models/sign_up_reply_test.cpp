#include "models/sign_up_reply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The reasons a refused sign-up shows; the screen's test covers the ordinary shapes through the
// form.
class SignUpReplyTest : public QObject {
    Q_OBJECT

  private slots:
    void aRefusalAlwaysHasAReason_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        const QString fallback = QStringLiteral("Registration Failed, please try again");
        QTest::newRow("a text") << QByteArray(R"({"messages":"Phone already used."})")
                                << "Phone already used.";
        // Found by fuzz_sign_up_reply: the notice showed no reason at all.
        QTest::newRow("a list of one empty text") << QByteArray(R"({"messages":[""]})") << fallback;
        QTest::newRow("a list of blanks") << QByteArray(R"({"messages":[" ","\t"]})") << fallback;
        QTest::newRow("an empty text") << QByteArray(R"({"messages":""})") << fallback;
        QTest::newRow("one empty among texts")
            << QByteArray(R"({"messages":["Bad phone",""]})") << "Bad phone, ";
    }

    void aRefusalAlwaysHasAReason() {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        QCOMPARE(signUpRefusal(QJsonDocument::fromJson(body).object()), reason);
    }
};

QTEST_GUILESS_MAIN(SignUpReplyTest)
#include "sign_up_reply_test.moc"
