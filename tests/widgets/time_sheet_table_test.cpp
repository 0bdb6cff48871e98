/*
 * Checks a timesheet table at two levels. The data-driven test turns JSON into a row with
 * readTimeSheetRow, passes it to TimeSheetTable::cellsOf and compares the texts and chip colour,
 * with no widget built. The other tests create a real table and judge it from outside, either by
 * which named child is visible or by looking for the chip's pale tint in a grabbed image. The
 * colours and tints below are shared by both levels, so a changed chip colour has to be changed in
 * both sets.
 */
#include "widgets/common/time_sheet_table.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

// Text that is not valid JSON gives an empty object instead of an error, so a slip in a literal
// shows up as a row whose cells are all fallbacks.
QJsonObject row(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// The expected colours are compared exactly: green for "in", red for "out", orange for "Break" and
// grey for other words or none.
const QColor green(0x4C, 0xAF, 0x50);
const QColor red(0xF4, 0x43, 0x36);
const QColor orange(0xFF, 0x98, 0x00);
const QColor grey(0x9E, 0x9E, 0x9E);

// A missing label counts as not shown. isVisibleTo asks whether the label would appear if the
// table did, so the answer also holds for a table that was never shown.
bool showsEmptyText(TimeSheetTable& table) {
    auto* text = table.findChild<QLabel*>("timeSheetEmptyText");
    return text && text->isVisibleTo(&table) && text->text() == "No timesheet data found";
}

// Looks up the inner widget that holds the table by its object name; like the empty text, it can
// be asked about before show().
bool showsTable(TimeSheetTable& table) {
    auto* box = table.findChild<QWidget*>("timeSheetTable");
    return box && box->isVisibleTo(&table);
}

// The chip's ground: its colour at alpha 30 over white.
const QColor greenTint(234, 246, 234);
// Each channel is 255 - (255 - c) * 30 / 255. For red 244, 67, 54 that gives 253.7, 232.9 and
// 231.4, rounded to 254, 233 and 231.
const QColor redTint(254, 233, 231);

// Where picture shows tint (to a shade), or an empty rectangle.
QRect tintedArea(const QImage& picture, const QColor& tint) {
    // Starts as a null rectangle, which is also the answer when no pixel matches, so callers test
    // isEmpty().
    QRect area;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // One step of tolerance in each channel absorbs rounding in the blending; all three
            // channels must match.
            if (std::abs(pixel.red() - tint.red()) <= 1 &&
                std::abs(pixel.green() - tint.green()) <= 1 &&
                std::abs(pixel.blue() - tint.blue()) <= 1) {
                // The union is a bounding box, so untinted pixels such as the chip's lettering may
                // lie inside it. With a single row in the table its left edge is the chip's left
                // edge.
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

}  // namespace

// Declared before the table uses it: an optimised build otherwise instantiates it first.
Q_DECLARE_METATYPE(TimeSheetCells)

class TimeSheetTableTest : public QObject {
    Q_OBJECT

  private slots:
    // The column names must equal the names given to QFETCH below. TimeSheetCells is filled by
    // position: start, end, hours, punch type, its colour, work done, location, device.
    void eachRowGivesItsCells_data() {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<TimeSheetCells>("cells");
        QTest::newRow("a day's shift")
            << row(R"({"startDateTime": "2025-03-03T07:00:00", "endDateTime": "2025-03-03T15:30:00",
                       "punchType": "out", "siteLocation": "DODE", "deviceName": "KIOSK-2",
                       "workDone": [{"label": "Malt", "value": "Malt"}]})")
            << TimeSheetCells{
                   "03/03/2025 07:00", "03/03/2025 15:30", "8h 30m", "out", red, "Malt", "DODE",
                   "KIOSK-2"};
        // Without an end the hours stay an empty text, while the end itself becomes a dash. A
        // missing location reads "Unknown", but a missing device is a dash.
        QTest::newRow("an open punch")
            << row(R"({"startDateTime": "2025-03-04T06:15:00.000", "punchType": "in"})")
            << TimeSheetCells{"04/03/2025 06:15", "-", "", "in", green, "-", "Unknown", "-"};
        // An explicit null must give the same fallbacks as a key that is left out.
        QTest::newRow("an open punch sent as null")
            << row(R"({"startDateTime": "2025-03-04T06:15:00", "endDateTime": null,
                       "punchType": null, "siteLocation": null, "deviceName": null,
                       "workDone": null})")
            << TimeSheetCells{"04/03/2025 06:15", "-", "", "-", grey, "-", "Unknown", "-"};
        // The colour is chosen without regard to case, but the text is shown as it was sent.
        QTest::newRow("IN in capitals keeps its letters")
            << row(R"({"startDateTime": "2025-03-03T07:00:00",
                       "endDateTime": "2025-03-03T07:45:00", "punchType": "IN"})")
            << TimeSheetCells{"03/03/2025 07:00",
                              "03/03/2025 07:45",
                              "0h 45m",
                              "IN",
                              green,
                              "-",
                              "Unknown",
                              "-"};
        QTest::newRow("a break") << row(R"({"punchType": "Break"})")
                                 << TimeSheetCells{"-",    "-", "",        "Break",
                                                   orange, "-", "Unknown", "-"};
        QTest::newRow("another word is grey")
            << row(R"({"punchType": "lunch"})")
            << TimeSheetCells{"-", "-", "", "lunch", grey, "-", "Unknown", "-"};
        // 09:00 to 07:30 is -90 minutes. Division towards zero gives -1 hour and a rest of -30
        // minutes, and both parts keep their sign.
        QTest::newRow("an end before the start") << row(R"({"startDateTime": "2025-03-03T09:00:00",
                       "endDateTime": "2025-03-03T07:30:00"})")
                                                 << TimeSheetCells{"03/03/2025 09:00",
                                                                   "03/03/2025 07:30",
                                                                   "-1h -30m",
                                                                   "-",
                                                                   grey,
                                                                   "-",
                                                                   "Unknown",
                                                                   "-"};
        // With -30 minutes the hour part is plain 0, so only the minutes carry the minus.
        QTest::newRow("half an hour backwards") << row(R"({"startDateTime": "2025-03-03T09:00:00",
                       "endDateTime": "2025-03-03T08:30:00"})")
                                                << TimeSheetCells{"03/03/2025 09:00",
                                                                  "03/03/2025 08:30",
                                                                  "0h -30m",
                                                                  "-",
                                                                  grey,
                                                                  "-",
                                                                  "Unknown",
                                                                  "-"};
        // From 22:00 to 06:59:59.999 is a millisecond short of nine hours. Both the end time and
        // the hours are cut to the whole minute, not rounded up to 07:00 and 9h 0m.
        QTest::newRow("a night shift into the next month")
            << row(R"({"startDateTime": "2025-02-28T22:00:00",
                       "endDateTime": "2025-03-01T06:59:59.999"})")
            << TimeSheetCells{"28/02/2025 22:00",
                              "01/03/2025 06:59",
                              "8h 59m",
                              "-",
                              grey,
                              "-",
                              "Unknown",
                              "-"};
        // 23:30 at five hours behind UTC is 04:30 on the next day, which is 21h 30m after 07:00
        // UTC.
        QTest::newRow("UTC and offsets are shown in UTC")
            << row(R"({"startDateTime": "2025-03-03T07:00:00Z",
                       "endDateTime": "2025-03-03T23:30:00-05:00"})")
            << TimeSheetCells{"03/03/2025 07:00",
                              "04/03/2025 04:30",
                              "21h 30m",
                              "-",
                              grey,
                              "-",
                              "Unknown",
                              "-"};
        // A text that cannot be read as a date is shown unchanged, and the hours stay empty
        // because there is nothing to subtract from.
        QTest::newRow("texts that are no dates")
            << row(R"({"startDateTime": "yesterday", "endDateTime": "2025-03-03T07:00:00"})")
            << TimeSheetCells{"yesterday", "03/03/2025 07:00", "", "-", grey, "-", "Unknown", "-"};
        // "Pulp" is dropped because its value is present but empty. "Lumber" has no value key at
        // all and is kept, so only an empty value excludes an entry.
        QTest::newRow("work done without the empty values")
            << row(R"({"workDone": [{"label": "Grain - Other", "value": "Grain - Other"},
                                    {"label": "Pulp", "value": ""},
                                    {"label": "Lumber"}]})")
            << TimeSheetCells{"-", "-", "", "-", grey, "Grain - Other, Lumber", "Unknown", "-"};
        QTest::newRow("no work done")
            << row(R"({"workDone": []})")
            << TimeSheetCells{"-", "-", "", "-", grey, "-", "Unknown", "-"};
        QTest::newRow("an empty row")
            << QJsonObject() << TimeSheetCells{"-", "-", "", "-", grey, "-", "Unknown", "-"};
    }

    void eachRowGivesItsCells() {
        QFETCH(QJsonObject, row);
        QFETCH(TimeSheetCells, cells);
        // The fetched object named row hides the helper function of the same name inside this
        // test.
        const TimeSheetCells actual = TimeSheetTable::cellsOf(readTimeSheetRow(row));
        // Fields are compared one at a time so that a failure names the differing cell; QCOMPARE
        // leaves the test at the first mismatch.
        QCOMPARE(actual.startTime, cells.startTime);
        QCOMPARE(actual.endTime, cells.endTime);
        QCOMPARE(actual.hours, cells.hours);
        QCOMPARE(actual.punchType, cells.punchType);
        QCOMPARE(actual.punchTypeColor, cells.punchTypeColor);
        QCOMPARE(actual.workDone, cells.workDone);
        QCOMPARE(actual.location, cells.location);
        QCOMPARE(actual.device, cells.device);
    }

    void noRowsShowTheEmptyTextAndNoHeadings() {
        TimeSheetTable table;
        table.resize(900, 500);
        table.show();
        QVERIFY(showsEmptyText(table));
        QVERIFY(!showsTable(table));

        table.setTimeSheetData({readTimeSheetRow(row(R"({"punchType": "in"})"))});
        QVERIFY(!showsEmptyText(table));
        QVERIFY(showsTable(table));

        // Going back to no rows checks that the swap works in both directions, not only from the
        // initial state.
        table.setTimeSheetData({});
        QVERIFY(showsEmptyText(table));
        QVERIFY(!showsTable(table));
    }

    // The table is never shown here, so this covers the rows passed to the constructor alone, with
    // no setTimeSheetData call.
    void rowsGivenAtCreationAreShown() {
        TimeSheetTable table({readTimeSheetRow(row(R"({"punchType": "in"})"))});
        QVERIFY(showsTable(table));
        QVERIFY(!showsEmptyText(table));
    }

    void thePunchTypeChipIsTintedWithItsColour() {
        TimeSheetTable table({readTimeSheetRow(row(R"({"punchType": "in"})"))});
        table.resize(1000, 300);
        table.show();
        QTest::qWait(20);
        const QImage picture = table.grab().toImage();
        // Green at alpha 30 over white.
        const QColor tint(234, 246, 234);
        // Each comparison adds 0 or 1, so this ends as the number of pixels in the chip's ground
        // colour.
        int tinted = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                tinted += std::abs(pixel.red() - tint.red()) <= 1 &&
                          std::abs(pixel.green() - tint.green()) <= 1 &&
                          std::abs(pixel.blue() - tint.blue()) <= 1;
            }
        }
        // More than 200 pixels, the area of a 20x10 patch, means a filled ground and not a few
        // blended edge pixels. A failure prints the count.
        QVERIFY2(tinted > 200, qPrintable(QString::number(tinted)));
    }

    // The table keeps its drawing between repaints: after a change it must show the new state.
    void newRowsReplaceTheDrawnOnes() {
        TimeSheetTable table({readTimeSheetRow(row(R"({"punchType": "in"})"))});
        table.resize(1000, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // This first grab makes the table draw the green chip; without it there would be no
        // earlier drawing that could wrongly survive the change.
        QVERIFY(!tintedArea(table.grab().toImage(), greenTint).isEmpty());

        table.setTimeSheetData({readTimeSheetRow(row(R"({"punchType": "out"})"))});
        // Both checks read the same picture: the old tint must be gone and the new one present.
        const QImage picture = table.grab().toImage();
        QVERIFY(tintedArea(picture, greenTint).isEmpty());
        QVERIFY(!tintedArea(picture, redTint).isEmpty());
    }

    void aWiderTableMovesItsColumns() {
        TimeSheetTable table({readTimeSheetRow(row(R"({"punchType": "in"})"))});
        table.resize(1000, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QRect narrow = tintedArea(table.grab().toImage(), greenTint);
        QVERIFY(!narrow.isEmpty());

        table.resize(1400, 300);
        // Grabbed after the resize with the same single row, so a shift of the chip can only come
        // from the new width.
        const QRect wide = tintedArea(table.grab().toImage(), greenTint);
        // Of the 400 added pixels more than 100 must end up left of the chip. If no chip were
        // found, left() would be 0 and the check would fail too.
        QVERIFY2(
            wide.left() > narrow.left() + 100,
            qPrintable(
                QStringLiteral("chip at %1, before at %2").arg(wide.left()).arg(narrow.left())));
    }
};

// Supplies main() with the application object that widgets need. The .moc include must follow
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TimeSheetTableTest)
#include "time_sheet_table_test.moc"
