/*
 * Checks how a user is read from a JSON reply, written back, and judged salaried or not. Reading
 * goes through a table in which each row names either the key that must cause a refusal or the two
 * values that need converting, the work list and the start time. Separate tests compare a full
 * reply and the written object field by field, since the two directions use different forms for
 * those values. Each test builds its own user, so none depends on another having run.
 */
#include "models/user_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that is not a JSON object gives an empty object, so a mistyped row would show up as a
// missing isClockIn rather than as a parse error.
QJsonObject parse(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

}  // namespace

class UserModelTest : public QObject {
    Q_OBJECT

  private slots:
    void fromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("rejectedKey");  // empty: accepted
        QTest::addColumn<QStringList>("workDone");
        QTest::addColumn<QDateTime>("startDateTime");  // invalid: absent
        const QStringList none;
        const QDateTime absent;

        QTest::newRow("only isClockIn")
            << QByteArray(R"({"isClockIn":true})") << "" << none << absent;
        QTest::newRow("null texts are absent")
            << QByteArray(R"({"isClockIn":false,"userId":null,"cardId":null,"payMethod":null})")
            << "" << none << absent;
        // A text is split at its commas and each part trimmed, so " Loading ,Bagging,  Sweeping "
        // gives three clean names.
        QTest::newRow("work text trimmed around commas")
            << QByteArray(R"({"isClockIn":false,"workDone":" Loading ,Bagging,  Sweeping "})") << ""
            << QStringList{"Loading", "Bagging", "Sweeping"} << absent;
        QTest::newRow("work text without comma")
            << QByteArray(R"({"isClockIn":false,"workDone":"Loading"})") << ""
            << QStringList{"Loading"} << absent;
        // Splitting an empty text still yields one part, so the list holds one empty item. A null
        // or missing workDone gives a list with no items, and the two must not be mixed up.
        QTest::newRow("empty work text is one empty item")
            << QByteArray(R"({"isClockIn":false,"workDone":""})") << "" << QStringList{""}
            << absent;
        // Array items are taken as they are: neither trimmed nor split, so " Bagging, Totes" stays
        // a single item with its leading space.
        QTest::newRow("work array kept as given")
            << QByteArray(R"({"isClockIn":false,"workDone":["Loading"," Bagging, Totes"]})") << ""
            << QStringList{"Loading", " Bagging, Totes"} << absent;
        QTest::newRow("work null")
            << QByteArray(R"({"isClockIn":false,"workDone":null})") << "" << none << absent;
        // One item that is not a text refuses the whole user; the item is not skipped and the rest
        // kept.
        QTest::newRow("work array with a number")
            << QByteArray(R"({"isClockIn":false,"workDone":["Loading",3]})") << "workDone" << none
            << absent;
        QTest::newRow("work number")
            << QByteArray(R"({"isClockIn":false,"workDone":3})") << "workDone" << none << absent;
        QTest::newRow("US start time")
            << QByteArray(R"({"isClockIn":false,"startDateTime":"12/31/2024 23:59:59"})") << ""
            << none << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
        // The start time is lenient where other fields are strict. A text in another format, one
        // without leading zeros or even a number leaves it absent, and the user is still accepted.
        QTest::newRow("ISO start time is absent")
            << QByteArray(R"({"isClockIn":false,"startDateTime":"2024-12-31T23:59:59"})") << ""
            << none << absent;
        QTest::newRow("start time without leading zeros is absent")
            << QByteArray(R"({"isClockIn":false,"startDateTime":"3/4/2025 7:05:09"})") << "" << none
            << absent;
        QTest::newRow("start time number is absent")
            << QByteArray(R"({"isClockIn":false,"startDateTime":20241231})") << "" << none
            << absent;
        // isClockIn is the one key that has to be present, and it must be a real boolean: missing,
        // null and the text "true" all refuse the user.
        QTest::newRow("isClockIn missing")
            << QByteArray(R"({"userId":"u1"})") << "isClockIn" << none << absent;
        QTest::newRow("isClockIn as text")
            << QByteArray(R"({"isClockIn":"true"})") << "isClockIn" << none << absent;
        QTest::newRow("isClockIn null")
            << QByteArray(R"({"isClockIn":null})") << "isClockIn" << none << absent;
        QTest::newRow("userId number")
            << QByteArray(R"({"isClockIn":true,"userId":17})") << "userId" << none << absent;
        QTest::newRow("cardId boolean")
            << QByteArray(R"({"isClockIn":true,"cardId":true})") << "cardId" << none << absent;
        QTest::newRow("employeeName object")
            << QByteArray(R"({"isClockIn":true,"employeeName":{"first":"Ada"}})") << "employeeName"
            << none << absent;
        QTest::newRow("payMethod number")
            << QByteArray(R"({"isClockIn":true,"payMethod":1})") << "payMethod" << none << absent;
    }

    void fromJson() {
        QFETCH(QByteArray, json);
        QFETCH(QString, rejectedKey);
        QFETCH(QStringList, workDone);
        QFETCH(QDateTime, startDateTime);
        QString error;
        const std::optional<UserModel> user = UserModel::fromJson(parse(json), &error);
        // Refused rows end here, because there is no user to look into. The message must begin
        // with the key, so a refusal over a different field does not pass.
        if (!rejectedKey.isEmpty()) {
            QVERIFY(!user);
            QVERIFY2(error.startsWith(rejectedKey + " must "), qPrintable(error));
            return;
        }
        QVERIFY2(user, qPrintable(error));
        QCOMPARE(user->workDone, workDone);
        // An invalid QDateTime in the table stands for an absent time, so presence is compared
        // first and the value is read only when there is one.
        QCOMPARE(user->startDateTime.has_value(), startDateTime.isValid());
        if (startDateTime.isValid()) {
            QCOMPARE(*user->startDateTime, startDateTime);
            // QDateTime compares moments, so a UTC value for the same instant would pass the line
            // above. This check pins the time to local time.
            QCOMPARE(user->startDateTime->timeSpec(), Qt::LocalTime);
        }
    }

    // Keys the model does not know are ignored whatever their type, here a boolean, an array and a
    // nested object. 03/04/2025 must be read month first, as 4 March.
    void fullReplyWithExtraKeysBuildsEveryField() {
        const std::optional<UserModel> user = UserModel::fromJson(parse(R"({
            "success": true, "errors": [], "token": {"nested": 1},
            "cardId": "C-1", "userId": "u-17", "isClockIn": false, "shiftType": "Hourly",
            "siteLocation": "DODE", "employeeName": "Ada Lovelace", "jobDescription": "Loader",
            "avatar": "ada.png", "workDone": "Loading, Bagging",
            "startDateTime": "03/04/2025 17:05:09", "payMethod": "Hourly"})"));
        QVERIFY(user);
        // The values are given in the order of the struct's members, so moving a member there
        // means moving its value here.
        const UserModel expected{"C-1",
                                 "u-17",
                                 false,
                                 "Hourly",
                                 "DODE",
                                 "Ada Lovelace",
                                 "Loader",
                                 "ada.png",
                                 {"Loading", "Bagging"},
                                 QDateTime(QDate(2025, 3, 4), QTime(17, 5, 9)),
                                 "Hourly"};
        QVERIFY(*user == expected);
    }

    // Two fields are written in another form than the reply uses: the work list always as an
    // array, and the start time in ISO form with milliseconds instead of month/day/year.
    void toJsonWritesTheElevenKeys() {
        const UserModel user{"C-1",
                             "u-17",
                             true,
                             "Piece Work/Hourly",
                             "RIDERUR",
                             "Ada Lovelace",
                             "Loader",
                             "ada.png",
                             {"Loading", "Bagging"},
                             QDateTime(QDate(2025, 3, 4), QTime(17, 5, 9)),
                             "salary"};
        QCOMPARE(user.toJson(), (QJsonObject{{"cardId", "C-1"},
                                             {"userId", "u-17"},
                                             {"isClockIn", true},
                                             {"shiftType", "Piece Work/Hourly"},
                                             {"siteLocation", "RIDERUR"},
                                             {"employeeName", "Ada Lovelace"},
                                             {"jobDescription", "Loader"},
                                             {"avatar", "ada.png"},
                                             {"workDone", QJsonArray{"Loading", "Bagging"}},
                                             {"startDateTime", "2025-03-04T17:05:09.000"},
                                             {"payMethod", "salary"}}));
    }

    void toJsonWritesAbsentFieldsAsNull() {
        const QJsonObject json = UserModel{}.toJson();
        // All eleven keys are written even for an empty user. Nine are null, while isClockIn is
        // false and workDone an empty array, because neither of those has an absent state.
        QCOMPARE(json.size(), 11);
        for (const char* key : {"cardId", "userId", "shiftType", "siteLocation", "employeeName",
                                "jobDescription", "avatar", "startDateTime", "payMethod"}) {
            QVERIFY2(json.value(key).isNull(), key);
        }
        QCOMPARE(json.value("isClockIn"), QJsonValue(false));
        QCOMPARE(json.value("workDone"), QJsonValue(QJsonArray{}));
    }

    // The whole text must equal "salary" apart from case. "Salaried" only begins alike and "
    // salary" has a leading space that is not trimmed, so neither counts, and an absent pay method
    // is not salaried.
    void salariedIsPayMethodSalaryInAnyCase_data() {
        QTest::addColumn<QJsonValue>("payMethod");
        QTest::addColumn<bool>("salaried");
        QTest::newRow("salary") << QJsonValue("salary") << true;
        QTest::newRow("Salary") << QJsonValue("Salary") << true;
        QTest::newRow("SALARY") << QJsonValue("SALARY") << true;
        QTest::newRow("hourly") << QJsonValue("Hourly") << false;
        QTest::newRow("salaried") << QJsonValue("Salaried") << false;
        QTest::newRow("padded") << QJsonValue(" salary") << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Null) << false;
    }

    void salariedIsPayMethodSalaryInAnyCase() {
        QFETCH(QJsonValue, payMethod);
        QFETCH(bool, salaried);
        // Goes through fromJson rather than setting the field, so the null row also shows that a
        // null pay method is accepted. isClockIn is there because reading fails without it.
        const auto user =
            UserModel::fromJson(QJsonObject{{"isClockIn", true}, {"payMethod", payMethod}});
        QVERIFY(user);
        QCOMPARE(user->isSalaried(), salaried);
    }
};

QTEST_GUILESS_MAIN(UserModelTest)
#include "user_model_test.moc"
