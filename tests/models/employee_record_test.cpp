/*
 * Checks how an employee record is written to the store under the key "userInfo" and read back.
 * Every test has its own MemoryStore, either filled through storeEmployeeRecord or given a raw
 * text, and waits for the asynchronous calls with QCoro::waitFor. Loading ends as Loaded, Missing
 * or Rejected, and just the first carries a user.
 */
#include "models/employee_record.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "memory_store.h"

namespace {

// Parses the stored text directly, so the checks do not depend on loadEmployeeRecord. A missing or
// broken text gives an empty object.
QJsonObject storedRecord(const MemoryStore& store) {
    return QJsonDocument::fromJson(store.values.value("userInfo").toUtf8()).object();
}

}  // namespace

class EmployeeRecordTest : public QObject {
    Q_OBJECT

  private slots:
    // The number that was checked wins over the backend's: "from-backend" is replaced by
    // "0042-7731". Keys that the model may not know, such as "extra", must survive.
    void replyIsStoredWithAllItsKeysAndTheCheckedNumber() {
        MemoryStore store;
        const QJsonObject reply{{"success", true},
                                {"errors", QJsonArray{}},
                                {"cardId", "from-backend"},
                                {"isClockIn", true},
                                {"employeeName", "Ada Lovelace"},
                                {"extra", QJsonObject{{"nested", 1}}}};
        QVERIFY(QCoro::waitFor(storeEmployeeRecord(store, reply, "0042-7731")));

        QCOMPARE(store.values.keys(), QStringList{"userInfo"});
        QVERIFY(!store.values.value("userInfo").contains('\n'));
        QJsonObject expected = reply;
        expected.insert("cardId", "0042-7731");
        QCOMPARE(storedRecord(store), expected);

        const EmployeeRecord loaded = QCoro::waitFor(loadEmployeeRecord(store));
        QCOMPARE(loaded.status, EmployeeRecord::Status::Loaded);
        QVERIFY(loaded.user);
        QCOMPARE(loaded.user->cardId, std::optional<QString>("0042-7731"));
        QCOMPARE(loaded.user->employeeName, std::optional<QString>("Ada Lovelace"));
    }

    // The second record replaces the first instead of being merged into it, so "userId" must be
    // gone afterwards.
    void laterCheckReplacesTheRecord() {
        MemoryStore store;
        QVERIFY(QCoro::waitFor(
            storeEmployeeRecord(store, {{"isClockIn", true}, {"userId", "a"}}, "A")));
        QVERIFY(QCoro::waitFor(storeEmployeeRecord(store, {{"isClockIn", false}}, "B")));
        QCOMPARE(store.values.size(), 1);
        QCOMPARE(storedRecord(store), (QJsonObject{{"isClockIn", false}, {"cardId", "B"}}));
    }

    void storeWaitsForTheWrite() {
        MemoryStore store;
        store.writeDelayMs = 50;
        auto stored = storeEmployeeRecord(store, {{"isClockIn", true}}, "A");
        // The write takes 50 ms, so a task that is ready at once would have finished without
        // waiting for it.
        QVERIFY(!stored.isReady());
        QVERIFY(QCoro::waitFor(stored));
        QVERIFY(store.values.contains("userInfo"));
    }

    void failedWriteIsReported() {
        MemoryStore store;
        store.failWrites = true;
        QVERIFY(!QCoro::waitFor(storeEmployeeRecord(store, {{"isClockIn", true}}, "A")));
    }

    // An empty store is told apart from an unusable record by its status and by the empty error.
    void missingRecordIsNotAnError() {
        MemoryStore store;
        const EmployeeRecord loaded = QCoro::waitFor(loadEmployeeRecord(store));
        QCOMPARE(loaded.status, EmployeeRecord::Status::Missing);
        QVERIFY(!loaded.user);
        QVERIFY(loaded.error.isEmpty());
    }

    // The second column is only a part of the expected message, so the parser's details may vary.
    // The last two rows contain a card number for the leak check in the test.
    void unusableRecordIsRejected_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("not JSON") << R"({"isClockIn": tru)"
                                  << "not valid JSON";
        QTest::newRow("array") << R"([{"isClockIn":true}])"
                               << "not a JSON object";
        QTest::newRow("isClockIn as text") << R"({"isClockIn":"true","cardId":"5551234567"})"
                                           << "isClockIn must be a boolean";
        QTest::newRow("numeric card") << R"({"isClockIn":true,"cardId":5551234567})"
                                      << "cardId must be";
    }

    void unusableRecordIsRejected() {
        QFETCH(QString, text);
        QFETCH(QString, errorPart);
        MemoryStore store;
        store.values.insert("userInfo", text);
        const EmployeeRecord loaded = QCoro::waitFor(loadEmployeeRecord(store));
        QCOMPARE(loaded.status, EmployeeRecord::Status::Rejected);
        QVERIFY(!loaded.user);
        QVERIFY2(loaded.error.contains(errorPart), qPrintable(loaded.error));
        // The reason is logged by the clock screen: it must not repeat the card number.
        QVERIFY2(!loaded.error.contains("5551234567"), qPrintable(loaded.error));
        // Loading must leave a rejected text in the store as it was.
        QCOMPARE(store.values.value("userInfo"), text);
    }
};

QTEST_GUILESS_MAIN(EmployeeRecordTest)
#include "employee_record_test.moc"
