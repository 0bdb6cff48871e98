/*
 * Checks how time-off records travel between JSON and the models, and the small tables and sums
 * built on them. Most tests start from a minimal record with three dates, change one key, read it
 * with fromJson and look at the outcome, either as a field written back by toJson or as an error
 * naming the key. Others start from the shared sample request and set only the fields that matter
 * to them. The remaining tests pin down page counting, day counting, supervisors, and the status,
 * leave type and priority codes with their texts and colours. The tests share no state, so they
 * can run alone or in any order.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "models/paginated_time_off_response.h"
#include "models/supervisor_model.h"
#include "models/time_off_codes.h"
#include "models/time_off_request_model.h"
#include "sample_time_off.h"

// The day-count table has IsoDateTime columns, and test data is stored by metatype.
Q_DECLARE_METATYPE(IsoDateTime)

namespace {

QJsonObject parsed(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The smallest record the backend can send.
QJsonObject minimalJson() {
    return {{"startDate", "2025-03-10T09:00:00"},
            {"endDate", "2025-03-12T17:00:00"},
            {"createdDate", "2025-03-01T08:00:00"}};
}

// Works on its own copy of json, so one base record can serve many rows. An undefined value
// removes the key while a null is stored as null, which lets the rows tell a missing key from a
// null one.
QJsonObject with(QJsonObject json, const QString& key, const QJsonValue& value) {
    if (value.isUndefined()) {
        json.remove(key);
    } else {
        json.insert(key, value);
    }
    return json;
}

// A moment in March 2025 without a UTC mark, as the last argument false says; local(10, 9) is
// 2025-03-10T09:00.
IsoDateTime local(int day, int hour, int minute = 0) {
    return IsoDateTime(QDate(2025, 3, day), QTime(hour, minute), false);
}

}  // namespace

class TimeOffRecordsTest : public QObject {
    Q_OBJECT

  private slots:
    // The written form is normalised: a T between date and time, at least three fraction digits,
    // six when microseconds are present, and a Z only for UTC.
    void isoTextsAreReadAndWrittenBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<QString>("written");
        QTest::newRow("local") << "2025-03-10T09:00:00" << false << "2025-03-10T09:00:00.000";
        QTest::newRow("zulu") << "2025-03-10T09:00:00Z" << true << "2025-03-10T09:00:00.000Z";
        // An offset is subtracted to reach UTC, which can change the date: 01:30 at +02:00 is
        // 23:30 on the day before. The negative offset in the next row adds instead, so 09:00 at
        // -0130 becomes 10:30.
        QTest::newRow("offset converted to UTC")
            << "2025-03-10T01:30:00+02:00" << true << "2025-03-09T23:30:00.000Z";
        QTest::newRow("offset without colon")
            << "2025-03-10T09:00:00-0130" << true << "2025-03-10T10:30:00.000Z";
        QTest::newRow("date alone") << "2025-03-10" << false << "2025-03-10T00:00:00.000";
        QTest::newRow("space for the T")
            << "2025-03-10 09:05" << false << "2025-03-10T09:05:00.000";
        QTest::newRow("milliseconds")
            << "2025-03-10T09:00:00.12" << false << "2025-03-10T09:00:00.120";
        QTest::newRow("microseconds")
            << "2025-03-10T09:00:00.123456Z" << true << "2025-03-10T09:00:00.123456Z";
        // The seventh digit is cut, not rounded: .1234567 becomes .123456, where rounding would
        // give .123457.
        QTest::newRow("seven digits cut to six")
            << "2025-03-10T09:00:00.1234567" << false << "2025-03-10T09:00:00.123456";
        // Guards the leading zeros of the fraction. With 0 milliseconds and 7 microseconds the
        // text must still be .000007, and the microseconds must not be lost because the
        // milliseconds are zero.
        QTest::newRow("microseconds without milliseconds")
            << "2025-03-10T09:00:00.000007" << false << "2025-03-10T09:00:00.000007";
    }

    void isoTextsAreReadAndWrittenBack() {
        QFETCH(QString, text);
        QFETCH(bool, utc);
        QFETCH(QString, written);
        const std::optional<IsoDateTime> value = IsoDateTime::parse(text);
        QVERIFY(value);
        QCOMPARE(value->isUtc(), utc);
        QCOMPARE(value->toIsoText(), written);
        // The normalised text must parse to an equal value, so writing and reading again loses
        // neither the UTC mark nor the microseconds.
        QCOMPARE(IsoDateTime::parse(written), value);
    }

    // Covers texts with the wrong shape as well as well-shaped ones with impossible values, such
    // as 30 February, hour 25 or an offset of 25 hours. Trailing text after a valid moment is
    // refused too, so a parser that stops at the first readable part would fail.
    void unreadableIsoTextsAreRefused_data() {
        QTest::addColumn<QString>("text");
        for (const char* text :
             {"", "soon", "2025-3-10", "2025-02-30", "2025-03-10T25:00:00",
              "2025-03-10T09:00:00+25:00", "2025-03-10T09:00:00 garbage", "10/03/2025"}) {
            QTest::newRow(text) << QString::fromUtf8(text);
        }
    }

    void unreadableIsoTextsAreRefused() {
        QFETCH(QString, text);
        QVERIFY(!IsoDateTime::parse(text));
    }

    // Each row changes at most one key of the minimal record, so the expected value shows the rule
    // for that field alone. Texts accept numbers and booleans, a missing or null plain text
    // becomes empty, and fields that may be absent, such as id, stay null.
    void requestFieldsAreReadByTheirRules_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonObject m = minimalJson();
        const QJsonValue none(QJsonValue::Null);
        QTest::newRow("numeric id as text") << with(m, "id", 42) << "id" << QJsonValue("42");
        QTest::newRow("no id") << m << "id" << none;
        QTest::newRow("null id") << with(m, "id", QJsonValue::Null) << "id" << none;
        QTest::newRow("boolean as text")
            << with(m, "reason", true) << "reason" << QJsonValue("true");
        QTest::newRow("missing text is empty") << m << "reason" << QJsonValue("");
        QTest::newRow("null text is empty")
            << with(m, "fullName", QJsonValue::Null) << "fullName" << QJsonValue("");
        QTest::newRow("numeric supervisor id")
            << with(m, "supervisorId", 42) << "supervisorId" << QJsonValue("42");
        // Without a value the two codes fall back differently: priority to 1, the code for Low,
        // and status to 0.
        QTest::newRow("no priority is low") << m << "priority" << QJsonValue(1);
        QTest::newRow("no status is 0") << m << "status" << QJsonValue(0);
        QTest::newRow("real cut toward zero")
            << with(m, "totalDays", 2.9) << "totalDays" << QJsonValue(2);
        // Tells truncation from rounding down: -2.9 becomes -2, while a floor would give -3.
        QTest::newRow("negative real cut toward zero")
            << with(m, "type", -2.9) << "type" << QJsonValue(-2);
        // Null and 0 total days must stay distinct. Null means not known, in which case the days
        // are counted from the dates, while 0 is a known figure that is used as it is.
        QTest::newRow("null total days")
            << with(m, "totalDays", QJsonValue::Null) << "totalDays" << none;
        QTest::newRow("total days 0") << with(m, "totalDays", 0) << "totalDays" << QJsonValue(0);
        QTest::newRow("soft deletion")
            << with(m, "isSoftDeleted", true) << "isSoftDeleted" << QJsonValue(true);
        QTest::newRow("no soft deletion") << m << "isSoftDeleted" << QJsonValue(false);
        QTest::newRow("optional date") << with(m, "approvedDate", "2025-03-02T10:00:00Z")
                                       << "approvedDate" << QJsonValue("2025-03-02T10:00:00.000Z");
        QTest::newRow("null optional date")
            << with(m, "lastModifiedDate", QJsonValue::Null) << "lastModifiedDate" << none;
    }

    void requestFieldsAreReadByTheirRules() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, field);
        QFETCH(QJsonValue, expected);
        const Outcome<TimeOffRequestModel> read = TimeOffRequestModel::fromJson(json);
        // The message may be evaluated even when the check passes, so error() is asked for only
        // when there is no record.
        QVERIFY2(read, qPrintable(read ? QString() : read.error()));
        const QJsonValue written = read->toJson().value(field);
        // An absent value is expected as an explicit null, so a key left out of the written form
        // fails here under its own name before the comparison.
        QVERIFY2(!written.isUndefined(), qPrintable(field));
        QCOMPARE(written, expected);
    }

    // Any one of these keys is enough to refuse the whole record. The three dates of the minimal
    // record are required, so both a missing and a null one fail, whereas an optional date may be
    // null but not a number or unreadable text.
    void unreadableRequestsFail_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("key");
        const QJsonObject m = minimalJson();
        for (const char* key : {"startDate", "endDate", "createdDate"}) {
            QTest::newRow(qPrintable(QStringLiteral("no %1").arg(key)))
                << with(m, key, QJsonValue::Undefined) << key;
            QTest::newRow(qPrintable(QStringLiteral("null %1").arg(key)))
                << with(m, key, QJsonValue::Null) << key;
        }
        QTest::newRow("start that is no date") << with(m, "startDate", "next week") << "startDate";
        QTest::newRow("numeric end") << with(m, "endDate", 20250312) << "endDate";
        QTest::newRow("optional date as a number")
            << with(m, "requestedDate", 5) << "requestedDate";
        QTest::newRow("optional date unreadable")
            << with(m, "approvedDate", "yesterday") << "approvedDate";
        // Conversion goes one way only: a number is accepted where a text is wanted, but a number
        // field refuses text, even "1".
        QTest::newRow("number as text") << with(m, "status", "1") << "status";
        QTest::newRow("priority as a word") << with(m, "priority", "High") << "priority";
        // 1e12 is a valid JSON number but far above the largest 32-bit int, 2147483647. It must be
        // refused rather than wrapped or clamped.
        QTest::newRow("total days beyond int") << with(m, "totalDays", 1e12) << "totalDays";
        QTest::newRow("soft deletion as text")
            << with(m, "isSoftDeleted", "false") << "isSoftDeleted";
    }

    void unreadableRequestsFail() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, key);
        const Outcome<TimeOffRequestModel> read = TimeOffRequestModel::fromJson(json);
        QVERIFY2(!read, "the record was read");
        // The key is looked for with its quotes, so the error has to name the exact key and not
        // merely a word that contains it.
        QVERIFY2(read.error().contains('"' + key + '"'), qPrintable(read.error()));
        QVERIFY(read.error().startsWith("Exception: "));
    }

    // The minimal record sets three known keys, yet the whole key list is expected: absent fields
    // are still written, and the unknown key is not carried over. The comparison of lists also
    // fixes the order.
    void fullFormHasEveryKeyInFieldOrder() {
        QJsonObject json = minimalJson();
        json.insert("unknownKey", "ignored");
        const OrderedJsonObject written = TimeOffRequestModel::fromJson(json)->toJson();
        QCOMPARE(written.keys(), timeOffRecordKeys());
    }

    // Mixes the forms the reader has to cope with in one record: a numeric id, a local date with
    // milliseconds, a UTC date, microseconds and nulls. The second reading starts from normalised
    // values, such as the id "7" for 7, and must still give an equal record.
    void fullFormReadsBackToTheSameRecord() {
        const QByteArray backend = R"({"id":7,"userId":"u-7","fullName":"Maria Lopez",
            "aliasName":"Mari","avatar":"u-7.jpg","comment":"Trip","feedBack":"Enjoy",
            "startDate":"2025-03-10T09:00:00.250","endDate":"2025-03-12T17:00:00Z","type":1,
            "reason":"Vacation","status":3,"priority":2,"isSoftDeleted":false,
            "supervisorId":"s-1","supervisorName":"Helen Park","totalCount":12,"createdBy":"u-7",
            "createdByName":"Maria Lopez","createdDate":"2025-03-01T08:00:00.123456",
            "lastModifiedBy":null,"lastModifiedByName":null,"lastModifiedDate":null,
            "requestType":"Vacation","startTime":"09:00:00","endTime":"17:00:00",
            "requestedDate":"2025-03-01T08:00:00","approvedDate":"2025-03-02T10:00:00Z",
            "approvedBy":"Helen Park","rejectionReason":null,"totalDays":3})";
        const Outcome<TimeOffRequestModel> read = TimeOffRequestModel::fromJson(parsed(backend));
        QVERIFY2(read, qPrintable(read ? QString() : read.error()));
        const TimeOffRequestModel& request = *read;
        QCOMPARE(request.id, QString("7"));
        QCOMPARE(request.createdDate.toIsoText(), "2025-03-01T08:00:00.123456");
        QCOMPARE(request.endDate.toIsoText(), "2025-03-12T17:00:00.000Z");
        QCOMPARE(*TimeOffRequestModel::fromJson(request.toJson().toObject()), request);
    }

    // A new request leaves the id key out entirely, while an absent supervisor is still sent as
    // two nulls. That is why the key count is 13 without an id and 14 with one, whatever the
    // supervisor.
    void apiFormHasItsKeysInOrder_data() {
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<bool>("hasSupervisor");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("new, no supervisor")
            << false << false
            << QByteArray(
                   R"({"startDate":"2025-03-10T09:00:00.000","endDate":"2025-03-12T17:00:00.000",)"
                   R"("status":1,"priority":2,"type":1,"supervisorId":null,"supervisorName":null,)"
                   R"("reason":"Vacation","comment":"Family trip","userId":"u-7",)"
                   R"("fullName":"Maria Lopez","createdBy":"u-7","createdByName":"Maria Lopez"})");
        QTest::newRow("stored, with supervisor")
            << true << true
            << QByteArray(
                   R"({"id":"42","startDate":"2025-03-10T09:00:00.000",)"
                   R"("endDate":"2025-03-12T17:00:00.000","status":1,"priority":2,"type":1,)"
                   R"("supervisorId":"s-1","supervisorName":"Helen Park","reason":"Vacation",)"
                   R"("comment":"Family trip","userId":"u-7","fullName":"Maria Lopez",)"
                   R"("createdBy":"u-7","createdByName":"Maria Lopez"})");
    }

    void apiFormHasItsKeysInOrder() {
        QFETCH(bool, hasId);
        QFETCH(bool, hasSupervisor);
        QFETCH(QByteArray, expected);
        TimeOffRequestModel request = sampleTimeOffRequest();
        // These three are filled in to show that they stay out of the API form; the expected texts
        // hold none of them.
        request.avatar = "u-7.jpg";
        request.totalDays = 3;
        request.feedBack = "not sent";
        if (hasId) {
            request.id = "42";
        }
        if (hasSupervisor) {
            request.supervisorId = "s-1";
            request.supervisorName = "Helen Park";
        }
        // Comparing the serialised bytes checks the key order as well as the values, which
        // comparing two QJsonObject values would not, since those ignore the order of insertion.
        QCOMPARE(request.toApiJson().toJson(), expected);
        QCOMPARE(request.toApiJson().size(), hasId ? 14 : 13);
    }

    // Expected starts as a copy of the original and receives the same changes by hand, so the full
    // comparison also catches a field that copyWith dropped or altered. The later expectation
    // builds on the earlier one.
    void copyChangesOnlyWhatIsGiven() {
        const TimeOffRequestModel request = sampleTimeOffRequest();
        const TimeOffRequestModel statusOnly = request.copyWith(6);
        TimeOffRequestModel expected = request;
        expected.status = 6;
        QCOMPARE(statusOnly, expected);

        const IsoDateTime created = local(20, 10);
        const IsoDateTime modified = local(21, 11);
        // A status of 0 is a value like any other here: it must replace the old status and not be
        // taken for "leave as it is".
        const TimeOffRequestModel all = request.copyWith(0, QString("99"), created, modified);
        expected.status = 0;
        expected.id = "99";
        expected.createdDate = created;
        expected.lastModifiedDate = modified;
        QCOMPARE(all, expected);
    }

    // The count is the number of whole days between the two moments, plus one. From the 10th at
    // 09:00 to the 12th at 17:00 is 2 days and 8 hours, so 2 + 1 = 3; 16 hours across midnight
    // hold 0 whole days, so the result is 1.
    void daysAreCountedFromTheDatesWhenNotKnown_data() {
        QTest::addColumn<IsoDateTime>("start");
        QTest::addColumn<IsoDateTime>("end");
        QTest::addColumn<int>("days");
        QTest::newRow("three days") << local(10, 9) << local(12, 17) << 3;
        QTest::newRow("16 hours are 0 whole days") << local(10, 17) << local(11, 9) << 1;
        QTest::newRow("same moment") << local(10, 0) << local(10, 0) << 1;
        // Whole days are cut toward zero for negative spans too: -36 hours are -1 day, and -1 + 1
        // = 0. Rounding down would give -2 and a result of -1.
        QTest::newRow("end a day and a half before") << local(12, 12) << local(11, 0) << 0;
        // The fourth argument adds 999 microseconds to 08:59:59.999, so the span is
        // 23:59:59.999999. Rounding it up to a full day would give 2 instead of 1.
        QTest::newRow("one microsecond short of a day")
            << IsoDateTime(QDate(2025, 3, 10), QTime(9, 0), true)
            << IsoDateTime(QDate(2025, 3, 11), QTime(8, 59, 59, 999), true, 999) << 1;
    }

    void daysAreCountedFromTheDatesWhenNotKnown() {
        QFETCH(IsoDateTime, start);
        QFETCH(IsoDateTime, end);
        QFETCH(int, days);
        TimeOffRequestModel request = sampleTimeOffRequest();
        request.startDate = start;
        request.endDate = end;
        QCOMPARE(request.totalDaysCalculated(), days);
        // A known total takes precedence over the dates even when it is 0, so a test for a nonzero
        // total would be wrong in totalDaysCalculated.
        request.totalDays = 0;
        QCOMPARE(request.totalDaysCalculated(), 0);
    }

    void supervisorIsReadAndWritten_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QJsonObject>("written");
        QTest::newRow("texts")
            << parsed(R"({"value":"s-1","label":"Helen Park","avatar":"s-1.jpg"})")
            << parsed(R"({"value":"s-1","label":"Helen Park","avatar":"s-1.jpg"})");
        // A number becomes text, null and missing both become empty text, and an unknown key is
        // dropped.
        QTest::newRow("numbers, null and missing")
            << parsed(R"({"value":42,"label":null,"extra":1})")
            << parsed(R"({"value":"42","label":"","avatar":""})");
    }

    void supervisorIsReadAndWritten() {
        QFETCH(QJsonObject, json);
        QFETCH(QJsonObject, written);
        QCOMPARE(SupervisorModel::fromJson(json).toJson(), written);
    }

    void supervisorPictureFollowsTheBaseAddress() {
        const QUrl base("https://pictures.example/employee-pictures/");
        QCOMPARE(SupervisorModel({"s-1", "Helen", "s-1.jpg"}).imageUrl(base),
                 QUrl("https://pictures.example/employee-pictures/s-1.jpg"));
        // With no picture name there is nothing to append, so the result is the base address
        // itself rather than an empty URL.
        QCOMPARE(SupervisorModel({"s-4", "Ravi", ""}).imageUrl(base), base);
    }

    // The total is the larger of what came and what was reported, up to 100000, and a page holds
    // 10. So 11 requests make 2 pages, and a reported 3 gives way to the 12 that came.
    void pageIsCounted_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("reportedTotal");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("totalItems");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<bool>("hasNext");
        QTest::newRow("empty") << 0 << 0 << 1 << 0 << 0 << false;
        QTest::newRow("ten") << 10 << 0 << 1 << 10 << 1 << false;
        QTest::newRow("eleven") << 11 << 0 << 1 << 11 << 2 << false;
        QTest::newRow("twelve on page 2") << 12 << 0 << 2 << 12 << 2 << false;
        // More pages than the current one do not by themselves mean a next page. All 25 requests
        // came in this answer and no larger total was reported, so there are 3 pages but nothing
        // left to fetch.
        QTest::newRow("25 in one answer") << 25 << 0 << 1 << 25 << 3 << false;
        QTest::newRow("first of 25") << 10 << 25 << 1 << 25 << 3 << true;
        QTest::newRow("second of 25") << 10 << 25 << 2 << 25 << 3 << true;
        QTest::newRow("last of 25") << 5 << 25 << 3 << 25 << 3 << false;
        QTest::newRow("count below what came") << 12 << 3 << 1 << 12 << 2 << false;
        // The reported total is limited to 100000, which gives 10000 pages. This row also catches
        // an overflow in a page count that adds to the total before dividing.
        QTest::newRow("largest int count") << 10 << 2147483647 << 1 << 100000 << 10000 << true;
        QTest::newRow("negative count") << 10 << -5 << 1 << 10 << 1 << false;
    }

    void pageIsCounted() {
        QFETCH(int, count);
        QFETCH(int, reportedTotal);
        QFETCH(int, page);
        QFETCH(int, totalItems);
        QFETCH(int, totalPages);
        QFETCH(bool, hasNext);
        QList<TimeOffRequestModel> requests;
        for (int i = 0; i < count; ++i) {
            TimeOffRequestModel request = sampleTimeOffRequest();
            request.id = QString::number(i);
            // fromPage gets no separate total; it has to find the reported one in the requests
            // themselves. An empty page therefore carries none and counts as 0 items and 0 pages.
            request.totalCount = reportedTotal;
            requests.append(request);
        }
        const PaginatedTimeOffResponse response =
            PaginatedTimeOffResponse::fromPage(requests, page);
        QCOMPARE(response.requests, requests);
        QCOMPARE(response.currentPage, page);
        QCOMPARE(response.totalItems, totalItems);
        QCOMPARE(response.totalPages, totalPages);
        QCOMPARE(response.hasNextPage, hasNext);
        QCOMPARE(response.hasPreviousPage, page > 1);
    }

    void statusTable_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        // Code 0 has a key and colour of its own but shares the text "Unknown" with codes outside
        // the table, so the text alone cannot tell them apart. Codes 8 and -1 lie just past either
        // end and get the fallback.
        QTest::newRow("0") << 0 << "pending"
                           << "Unknown" << 0xFFFBC02Du;
        QTest::newRow("1") << 1 << "requested"
                           << "Requested" << 0xFF2196F3u;
        QTest::newRow("2") << 2 << "verified"
                           << "Verified" << 0xFF009688u;
        QTest::newRow("3") << 3 << "approved"
                           << "Approved" << 0xFF4CAF50u;
        QTest::newRow("4") << 4 << "rejected"
                           << "Rejected" << 0xFFF44336u;
        QTest::newRow("5") << 5 << "returned"
                           << "Returned" << 0xFFFF9800u;
        QTest::newRow("6") << 6 << "deleted"
                           << "Deleted" << 0xFF757575u;
        QTest::newRow("7") << 7 << "active"
                           << "Active" << 0xFF9C27B0u;
        QTest::newRow("8") << 8 << "unknown"
                           << "Unknown" << 0xFF9E9E9Eu;
        QTest::newRow("-1") << -1 << "unknown"
                            << "Unknown" << 0xFF9E9E9Eu;
    }

    void statusTable() {
        QFETCH(int, code);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        const TimeOffStatusCode status = timeOffStatus(code);
        QCOMPARE(status.key, key);
        QCOMPARE(status.displayText, text);
        QCOMPARE(status.argb, argb);
        // The colour can also be found by key, and upper case must give the same one. For
        // "UNKNOWN" that is the fallback grey, not the colour of code 0.
        QCOMPARE(timeOffStatusArgb(key.toUpper()), argb);
    }

    // The list and the form treat codes outside 1 to 3 differently: the list shows "Other", while
    // the form, which offers no such choice, falls back to "Vacation".
    void leaveTypeTable_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("listText");
        QTest::addColumn<QString>("formText");
        QTest::newRow("0") << 0 << "Other"
                           << "Vacation";
        QTest::newRow("1") << 1 << "Vacation"
                           << "Vacation";
        QTest::newRow("2") << 2 << "Sick Leave"
                           << "Sick Leave";
        QTest::newRow("3") << 3 << "Unpaid Leave"
                           << "Unpaid Leave";
        QTest::newRow("4") << 4 << "Other"
                           << "Vacation";
    }

    void leaveTypeTable() {
        QFETCH(int, code);
        QFETCH(QString, listText);
        QFETCH(QString, formText);
        QCOMPARE(leaveTypeText(code), listText);
        QCOMPARE(formLeaveType(code), formText);
        // Only codes 1 to 3 survive the way through the form text and back. Code 4 becomes
        // "Vacation" and returns as 1, as does code 0.
        QCOMPARE(leaveTypeCode(formText), code >= 1 && code <= 3 ? code : 1);
    }

    void formChoicesAreOfferedInOrder() {
        QCOMPARE(formLeaveTypes(), QStringList({"Vacation", "Sick Leave", "Unpaid Leave"}));
        QCOMPARE(leaveTypeCode("Other"), 1);
        QStringList priorities;
        for (const TimeOffPriorityCode& priority : formPriorities()) {
            // Joins code, text and colour into one line, so a single comparison covers values and
            // order. The colour is printed in base 16 with a width of 8, alpha first.
            priorities << QStringLiteral("%1 %2 %3")
                              .arg(priority.code)
                              .arg(priority.text)
                              .arg(priority.argb, 8, 16);
        }
        QCOMPARE(priorities,
                 QStringList({"1 Low ff4caf50", "2 Medium ffff9800", "3 High fff44336"}));
        QCOMPARE(timeOffPriority(2).text, "Medium");
        QCOMPARE(timeOffPriority(7).text, "Unknown");
        QCOMPARE(timeOffPriority(7).argb, 0xFF9E9E9Eu);
        const QStringList reasons = unpaidLeaveReasons();
        QCOMPARE(reasons.size(), 11);
        QCOMPARE(reasons.first(), "Maternity Leave");
        QCOMPARE(reasons.at(6), "Reservists' Leave");
        QCOMPARE(reasons.last(), "Other");
    }
};

QTEST_GUILESS_MAIN(TimeOffRecordsTest)
#include "time_off_records_test.moc"
