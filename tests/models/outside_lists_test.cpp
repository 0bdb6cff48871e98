/*
 * Feeds JSON arrays of chosen sizes to three list readers and checks both how many entries survive
 * and what is logged about the rest. Each table row pairs an array with a small lambda that
 * reduces the reader's own return type to one count, so a single test body serves time-off pages,
 * supervisors and agencies. One log capture, made before the rows run, is shared by them, so the
 * body looks only at lines written after its own read began.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <functional>

#include "log_capture.h"
#include "models/agency_list.h"
#include "models/capped_list.h"
#include "models/paginated_time_off_response.h"
#include "models/supervisor_model.h"

namespace {

using ReadCount = std::function<qsizetype(const QJsonArray&)>;

// Calls entry with 0 up to count - 1, so the entries of one list differ in their number; a count
// of 0 gives an empty array.
QJsonArray entries(int count, const std::function<QJsonObject(int)>& entry) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(entry(i));
    }
    return list;
}

QJsonObject timeOffRecord(int i) {
    return {{"id", i},
            {"startDate", "2025-03-10T09:00:00"},
            {"endDate", "2025-03-12T17:00:00"},
            {"createdDate", "2025-03-01T08:00:00"}};
}

QJsonObject supervisor(int i) {
    return {{"value", i}, {"label", QStringLiteral("Supervisor %1").arg(i)}};
}

QJsonObject agency(int i) {
    return {{"companyCode", i}, {"companyName", QStringLiteral("Agency %1").arg(i)}};
}

}  // namespace

// Lets the alias travel through a test-table column, which stores its values by metatype. The
// macro belongs at global scope, hence its place after the namespace.
Q_DECLARE_METATYPE(ReadCount)

// Every list from outside is cut where it is read, and the cut is logged.
class OutsideListsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { log_ = std::make_unique<LogCapture>(); }

    void listsAreCutWhereTheyAreRead_data() {
        QTest::addColumn<ReadCount>("read");
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<qsizetype>("kept");
        QTest::addColumn<QString>("logged");
        const ReadCount page = [](const QJsonArray& list) {
            return PaginatedTimeOffResponse::fromBody(list, 1)->requests.size();
        };
        const ReadCount supervisors = [](const QJsonArray& list) {
            return SupervisorModel::listFromJson(list)->size();
        };
        const ReadCount agencies = [](const QJsonArray& list) {
            return readAgencies(list).value().size();
        };
        QTest::newRow("time-off page of 10,000")
            << page << entries(10000, timeOffRecord) << qsizetype(100)
            << "The time-off list holds 10000 entries; keeping the first 100.";
        // A list exactly at the cap loses nothing: 100 entries in, 100 kept. The empty text tells
        // the test body to expect no message about a cut.
        QTest::newRow("time-off page at the cap")
            << page << entries(100, timeOffRecord) << qsizetype(100) << QString();
        QTest::newRow("10,000 supervisors")
            << supervisors << entries(10000, supervisor) << qsizetype(500)
            << "The supervisor list holds 10000 entries; keeping the first 500.";
        QTest::newRow("500 supervisors")
            << supervisors << entries(500, supervisor) << qsizetype(500) << QString();
        QTest::newRow("10,000 agencies")
            << agencies << entries(10000, agency) << qsizetype(500)
            << "The agency list holds 10000 entries; keeping the first 500.";
        QTest::newRow("3 agencies") << agencies << entries(3, agency) << qsizetype(3) << QString();
    }

    void listsAreCutWhereTheyAreRead() {
        QFETCH(ReadCount, read);
        QFETCH(QJsonArray, list);
        QFETCH(qsizetype, kept);
        QFETCH(QString, logged);
        // Earlier rows may have left lines in the shared capture. This count marks where the row's
        // own lines begin, and mid() drops what came before.
        const qsizetype before = log_->lines().size();
        QCOMPARE(read(list), kept);
        const QStringList cut = log_->lines().mid(before).filter("keeping the first");
        if (logged.isEmpty()) {
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        } else {
            // One line per cut list, however many entries were dropped; a warning for each of the
            // 9,900 lost records would fail here. contains() leaves room for a prefix around the
            // message.
            QCOMPARE(cut.size(), 1);
            QVERIFY2(cut.first().contains(logged), qPrintable(cut.first()));
        }
    }

  private:
    std::unique_ptr<LogCapture> log_;
};

QTEST_GUILESS_MAIN(OutsideListsTest)
#include "outside_lists_test.moc"
