/*
 * Checks which kinds of work are offered for a yard and a shift type, and how taps build the
 * employee's selection. isPieceWorkShift first turns the two shift type texts into a yes or no,
 * and workDoneOffer uses that and the yard to choose the groups. The helpers reduce an offer to
 * its group titles and to one flat list of items, which the tests compare with the expected order.
 * toggledWorkDone is tested apart from the offer, on plain lists of texts.
 */
#include "utils/work_done_catalogue.h"

#include <QTest>

namespace {

QStringList titles(const QList<WorkDoneOption>& options) {
    QStringList result;
    for (const WorkDoneOption& option : options) {
        result.append(option.option);
    }
    return result;
}

// Joins the items of all groups in order, so the result no longer shows where one group ends and
// the next begins.
QStringList items(const QList<WorkDoneOption>& options) {
    QStringList result;
    for (const WorkDoneOption& option : options) {
        result.append(option.subOptions);
    }
    return result;
}

const QStringList grain = {"Grain - Bulk to Bulk", "Grain - Bulk to Bag", "Grain - Bag to Bag",
                           "Grain - Bulk to Tote", "Grain - Other",       "Malt"};
const QStringList vividereGroups = {"Grain",         "Retail", "Plastic", "Maintenance",   "Pulp",
                                    "Yard Machines", "Lumber", "Other",   "Administration"};

}  // namespace

class WorkDoneCatalogueTest : public QObject {
    Q_OBJECT

  private slots:
    void theOfferFollowsYardAndShiftType_data() {
        QTest::addColumn<QString>("yard");
        QTest::addColumn<QString>("currentShiftType");
        QTest::addColumn<QString>("recordShiftType");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("items");
        const QStringList riderurItems =
            grain + QStringList{"Maintenance - Regular", "Maintenance - Projects",
                                "Shunter Operator",      "Top Pick / Reach Stacker",
                                "Shuttle Wagon",         "Bentonite"};
        const QStringList dodeItems =
            grain + QStringList{"Maintenance - Regular", "Maintenance - Projects",
                                "Shunter Operator", "Top Pick / Reach Stacker"};
        const QStringList pieceGroups = {"Grain"};
        // Piece work offers two of the grain items in an order of its own: Bag to Bag stands
        // before Bulk to Bag, the reverse of the list above.
        const QStringList pieceItems = {"Grain - Bag to Bag", "Grain - Bulk to Bag"};

        QTest::newRow("RIDERUR hourly")
            << "RIDERUR"
            << "Hourly"
            << "" << QStringList{"Grain", "Maintenance", "Yard Machines", "Bentonite"}
            << riderurItems;
        QTest::newRow("DODE, no shuttle wagon")
            << "DODE"
            << ""
            << "Hourly" << QStringList{"Grain", "Maintenance", "Yard Machines"} << dodeItems;
        // An empty item list tells the test to compare the groups alone; the VIVIDERE items are
        // checked in full in vividereOffersEveryKindOfWork.
        QTest::newRow("Unknown falls back to VIVIDERE") << "Unknown"
                                                        << "Hourly"
                                                        << "" << vividereGroups << QStringList();
        QTest::newRow("empty site falls back to VIVIDERE") << ""
                                                           << ""
                                                           << "" << vividereGroups << QStringList();
        // The yard name is matched exactly, so "dode" is an unknown yard and gets the VIVIDERE
        // groups, not those of DODE.
        QTest::newRow("yard names count letter case") << "dode"
                                                      << ""
                                                      << "" << vividereGroups << QStringList();
        // The text also names hourly work, yet mentioning piece work is enough to make it a piece
        // work shift.
        QTest::newRow("piece work from the punch type at DODE")
            << "DODE"
            << "Piece Work/Hourly"
            << "Hourly" << pieceGroups << pieceItems;
        // An empty punch type hands the decision to the record's type, where neither capitals nor
        // the missing space matter.
        QTest::newRow("piece work from the record when the punch type is empty")
            << "RIDERUR"
            << ""
            << "PIECEWORK" << pieceGroups << pieceItems;
        QTest::newRow("the punch type wins over the record")
            << "RIDERUR"
            << "Hourly"
            << "piecework" << QStringList{"Grain", "Maintenance", "Yard Machines", "Bentonite"}
            << riderurItems;
        // Piece work limits the offer at an unknown yard too, so the fallback to VIVIDERE does not
        // bring its nine groups back.
        QTest::newRow("piece work at an unknown site") << "Unknown"
                                                       << "piece"
                                                       << "" << pieceGroups << pieceItems;
    }

    void theOfferFollowsYardAndShiftType() {
        QFETCH(QString, yard);
        QFETCH(QString, currentShiftType);
        QFETCH(QString, recordShiftType);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, items);
        const QList<WorkDoneOption> offer =
            workDoneOffer(yard, isPieceWorkShift(currentShiftType, recordShiftType));
        QCOMPARE(titles(offer), groups);
        if (!items.isEmpty()) {
            // The fetched variable items hides the helper of the same name, so the helper has to
            // be called through the global scope.
            QCOMPARE(::items(offer), items);
        }
    }

    void vividereOffersEveryKindOfWork() {
        const QList<WorkDoneOption> offer = workDoneOffer("VIVIDERE", false);
        QCOMPARE(titles(offer), vividereGroups);
        const QStringList all = items(offer);
        // The slices below add up to this number: 6 + 5 + 2 + 5 + 7 = 25. A new item needs both
        // the total and the slice it falls in changed.
        QCOMPARE(all.size(), 25);
        QCOMPARE(all.mid(0, 6), grain);
        QCOMPARE(all.mid(6, 5), QStringList({"RAVA", "ZOR", "Plastic - Bulk to Bulk",
                                             "Plastic - Bulk to Bag", "Plastic - Totes"}));
        QCOMPARE(all.mid(11, 2), QStringList({"Maintenance - Regular", "Maintenance - Projects"}));
        QCOMPARE(all.mid(13, 5),
                 QStringList({"Pulp", "Shunter Operator", "Top Pick / Reach Stacker",
                              "Shuttle Wagon", "Lumber"}));
        QCOMPARE(all.mid(18),
                 QStringList({"Bentonite", "Cancarb", "Gold Concentrate", "Supervisors",
                              "Office Admin", "Freight Admin", "Gatehouse and Support Staff"}));
        // The expected fallback yard is also the first entry of the catalogue, so reordering the
        // entries breaks this check.
        QCOMPARE(workDoneCatalogue().first().yard, "VIVIDERE");
    }

    void aTapAppendsOrRemovesTheItem_data() {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("selection");
        QTest::newRow("in the order of the taps")
            << QStringList{"Pulp", "Malt", "RAVA"} << QStringList{"Pulp", "Malt", "RAVA"};
        QTest::newRow("the same pill twice") << QStringList{"Pulp", "Pulp"} << QStringList();
        // Step by step: [Pulp], [Pulp, Malt], [Malt], [Malt, Pulp]. The item does not get its old
        // place back.
        QTest::newRow("a deselected item goes to the end when tapped again")
            << QStringList{"Pulp", "Malt", "Pulp", "Pulp"} << QStringList{"Malt", "Pulp"};
        QTest::newRow("no limit on the number") << QStringList{"Pulp", "Malt", "RAVA", "ZOR"}
                                                << QStringList{"Pulp", "Malt", "RAVA", "ZOR"};
    }

    void aTapAppendsOrRemovesTheItem() {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, selection);
        QStringList result;
        for (const QString& item : taps) {
            // Each tap works on the list the previous one returned, starting from an empty
            // selection.
            result = toggledWorkDone(result, item);
        }
        QCOMPARE(result, selection);
    }

    void onlyTheFirstOfTwinItemsIsRemoved() {
        // One tap takes out one entry: the Malt at the front goes, and the one at the end stays.
        QCOMPARE(toggledWorkDone({"Malt", "Pulp", "Malt"}, "Malt"), QStringList({"Pulp", "Malt"}));
    }
};

QTEST_GUILESS_MAIN(WorkDoneCatalogueTest)
#include "work_done_catalogue_test.moc"
