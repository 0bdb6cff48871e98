/*
 * Exercises the work-done picker from outside, through its pills, labels and selectionChanged
 * signal. A fake location source feeds a SiteFix, the widget asks that for its yard, and the yard
 * together with the shift type decides which items are offered. The widget does not keep a tap by
 * itself: it reports the new selection and waits for its owner to hand it back, a part the Screen
 * helper plays. Tests that pass no SiteFix stay on the first offer, that of VIVIDERE.
 */
#include "widgets/work_done_selection_widget.h"

#include <QAbstractButton>
#include <QCoroTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "fake_location_source.h"
#include "services/site_fix.h"

using namespace std::chrono_literals;

namespace {

const QGeoCoordinate atRiderur(49.16653, -122.95787);
const QGeoCoordinate atDode(49.19123, -122.93161);

// The clock screen's side: it keeps the selection and hands every reported one back.
struct Screen {
    // The connection lasts as long as the view but the lambda holds this, so a Screen must stay
    // where it was built, and no selection may be reported after it is gone.
    explicit Screen(WorkDoneSelectionWidget& shown) : view(shown) {
        QObject::connect(&shown, &WorkDoneSelectionWidget::selectionChanged, &shown,
                         [this](const QStringList& selection) {
                             selected = selection;
                             // Called from inside the signal. It must not report again, or each
                             // tap would count more than once; the test with four taps expects
                             // exactly four reports.
                             this->view.setSelectedItems(selection);
                         });
    }
    WorkDoneSelectionWidget& view;
    QStringList selected;
};

// Finds a pill by its exact text, hidden ones included. A null result means the item is not
// offered, which several tests check for.
QAbstractButton* pill(QWidget& view, const QString& item) {
    for (auto* button : view.findChildren<QAbstractButton*>()) {
        if (button->text() == item) {
            return button;
        }
    }
    return nullptr;
}

QStringList pillTexts(QWidget& view) {
    QStringList texts;
    for (auto* button : view.findChildren<QAbstractButton*>()) {
        texts.append(button->text());
    }
    return texts;
}

// isVisibleTo() tells whether a label would show if the view did, so this works whether or not the
// view itself is on screen. The order is that of the child objects, and the tests compare it too.
QStringList shownTexts(QWidget& view) {
    QStringList texts;
    for (auto* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view)) {
            texts.append(label->text());
        }
    }
    return texts;
}

// Looks the pill up afresh for each tap, since a change of offer can replace the buttons. False
// means there was nothing to click.
bool tap(QWidget& view, const QString& item) {
    QAbstractButton* button = pill(view, item);
    if (!button) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Keeps events running for a fixed time. It serves where there is no single condition to poll, or
// where the test is that nothing happens.
void settle(std::chrono::milliseconds time = 50ms) {
    QCoro::waitFor(QCoro::sleepFor(time));
}

}  // namespace

class WorkDoneSelectionWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    void theOfferIsThatOfTheYardTheLookupFinds_data() {
        QTest::addColumn<bool>("serviceEnabled");
        QTest::addColumn<bool>("failFix");
        QTest::addColumn<QGeoCoordinate>("position");
        QTest::addColumn<QString>("yard");
        QTest::addColumn<QStringList>("groups");
        const QStringList vividere = {"Grain",         "Retail", "Plastic", "Maintenance",   "Pulp",
                                      "Yard Machines", "Lumber", "Other",   "Administration"};
        QTest::newRow("RIDERUR") << true << false << atRiderur << "RIDERUR"
                                 << QStringList{"Grain", "Maintenance", "Yard Machines",
                                                "Bentonite"};
        QTest::newRow("DODE") << true << false << atDode << "DODE"
                              << QStringList{"Grain", "Maintenance", "Yard Machines"};
        // Both this row and the next stand at DODE's position, so getting the full offer proves
        // the position was not used. They differ in the name: "Unknown" when services are off,
        // "VIVIDERE" kept when the fix fails.
        QTest::newRow("services off") << false << false << atDode << "Unknown" << vividere;
        QTest::newRow("the lookup fails") << true << true << atDode << "VIVIDERE" << vividere;
    }

    void theOfferIsThatOfTheYardTheLookupFinds() {
        QFETCH(bool, serviceEnabled);
        QFETCH(bool, failFix);
        QFETCH(QGeoCoordinate, position);
        QFETCH(QString, yard);
        QFETCH(QStringList, groups);
        FakeLocationSource location;
        location.serviceEnabled = serviceEnabled;
        location.failFix = failFix;
        location.position = position;
        SiteFix site(&location);
        WorkDoneSelectionWidget view(&site);
        view.resize(700, 900);
        view.show();
        settle();
        QCOMPARE(view.yard(), yard);
        // The title is a label like the group headings, so it comes first in the list.
        QCOMPARE(shownTexts(view), QStringList{"What did you work on?"} + groups);
        QCOMPARE(pill(view, "Shuttle Wagon") != nullptr, yard != "DODE");
    }

    void theVividereOfferStandsUntilTheLookupAnswers() {
        FakeLocationSource location;
        location.position = atDode;
        location.fixDelay = 100ms;
        SiteFix site(&location);
        WorkDoneSelectionWidget view(&site);
        // No events have run yet, so the fix cannot have answered and the starting offer must
        // still stand.
        QCOMPARE(view.yard(), "VIVIDERE");
        QVERIFY(pill(view, "Gold Concentrate"));
        QTRY_COMPARE(view.yard(), "DODE");
        QVERIFY(!pill(view, "Gold Concentrate"));
        // The whole change of yard must cost a single fix request.
        QCOMPARE(location.fixRequests, 1);
    }

    void pieceWorkOffersTheTwoGrainItemsAtAnyYard_data() {
        QTest::addColumn<QString>("currentShiftType");
        QTest::addColumn<QString>("recordShiftType");
        QTest::addColumn<bool>("pieceWork");
        QTest::newRow("punch type") << "Piece Work/Hourly"
                                    << "Hourly" << true;
        // The two piece-work rows also cover spelling: "Piece Work/Hourly" with a space and a
        // suffix, and "PIECEWORK" in capitals, both count.
        QTest::newRow("record, punch type empty") << ""
                                                  << "PIECEWORK" << true;
        // A punch type that is not empty wins over the record, so this row keeps the full offer.
        QTest::newRow("hourly punch type over a piece-work record") << "Hourly"
                                                                    << "piecework" << false;
    }

    void pieceWorkOffersTheTwoGrainItemsAtAnyYard() {
        QFETCH(QString, currentShiftType);
        QFETCH(QString, recordShiftType);
        QFETCH(bool, pieceWork);
        FakeLocationSource location;
        location.position = atRiderur;
        SiteFix site(&location);
        WorkDoneSelectionWidget view(&site);
        view.setRecordShiftType(recordShiftType);
        view.setCurrentShiftType(currentShiftType);
        settle();
        if (pieceWork) {
            QCOMPARE(pillTexts(view), QStringList({"Grain - Bag to Bag", "Grain - Bulk to Bag"}));
        } else {
            QCOMPARE(pillTexts(view).size(), 12);
        }
        // Changing the punch type must rebuild the offer at once: the two piece-work pills give
        // way to RIDERUR's 12, even with a piece-work record.
        view.setCurrentShiftType("Hourly");
        QCOMPARE(pillTexts(view).size(), 12);
    }

    void tapsReportTheSelectionInTheirOrder() {
        WorkDoneSelectionWidget view(nullptr);
        view.resize(700, 900);
        view.show();
        Screen screen(view);
        QSignalSpy reports(&view, &WorkDoneSelectionWidget::selectionChanged);
        for (const char* item : {"Pulp", "Malt", "RAVA", "Lumber"}) {
            QVERIFY(tap(view, item));
        }
        QCOMPARE(screen.selected, QStringList({"Pulp", "Malt", "RAVA", "Lumber"}));
        QCOMPARE(reports.count(), 4);
        QVERIFY(pill(view, "Malt")->isChecked());
        QVERIFY(tap(view, "Malt"));
        QCOMPARE(screen.selected, QStringList({"Pulp", "RAVA", "Lumber"}));
        QVERIFY(!pill(view, "Malt")->isChecked());
        // An item tapped again after removal joins at the end; it does not return to its old place
        // between "Pulp" and "RAVA".
        QVERIFY(tap(view, "Malt"));
        QCOMPARE(screen.selected, QStringList({"Pulp", "RAVA", "Lumber", "Malt"}));
    }

    // There is no Screen here, so nothing is handed back. Both taps start from {"Pulp"}: the first
    // reports {"Pulp", "Malt"}, the second takes "Pulp" away and reports an empty list. Had the
    // view kept the first tap, the second would report {"Malt"}.
    void aTapChangesNothingUntilTheScreenHandsTheSelectionBack() {
        WorkDoneSelectionWidget view(nullptr);
        view.setSelectedItems({"Pulp"});
        QSignalSpy reports(&view, &WorkDoneSelectionWidget::selectionChanged);
        QVERIFY(tap(view, "Malt"));
        QVERIFY(tap(view, "Pulp"));
        QCOMPARE(reports.count(), 2);
        QCOMPARE(reports.at(0).at(0).toStringList(), QStringList({"Pulp", "Malt"}));
        QCOMPARE(reports.at(1).at(0).toStringList(), QStringList());
        QVERIFY(!pill(view, "Malt")->isChecked());
        QVERIFY(pill(view, "Pulp")->isChecked());
    }

    void itemsChosenBeforeTheOfferShrinksStillCount() {
        FakeLocationSource location;
        location.position = atDode;
        location.fixDelay = 100ms;
        SiteFix site(&location);
        WorkDoneSelectionWidget view(&site);
        Screen screen(view);
        // These taps fall within the 100 ms before the fix answers, while "Pulp" is still on
        // offer. DODE drops that pill, but the item must remain in later reports.
        QVERIFY(tap(view, "Pulp"));
        QVERIFY(tap(view, "Malt"));
        QTRY_COMPARE(view.yard(), "DODE");
        QVERIFY(!pill(view, "Pulp"));
        QVERIFY(pill(view, "Malt")->isChecked());
        QVERIFY(tap(view, "Grain - Other"));
        QCOMPARE(screen.selected, QStringList({"Pulp", "Malt", "Grain - Other"}));
    }

    void atAClockInOnlyTheTitleShows() {
        WorkDoneSelectionWidget view(nullptr);
        view.setClockIn(true);
        view.resize(700, 900);
        view.show();
        QCOMPARE(shownTexts(view), QStringList{"What did you work on?"});
        for (auto* button : view.findChildren<QAbstractButton*>()) {
            QVERIFY(!button->isVisibleTo(&view));
        }
    }

    void aViewClosedDuringTheLookupIsLeftAlone() {
        FakeLocationSource location;
        location.fixDelay = 30ms;
        SiteFix site(&location);
        auto view = std::make_unique<WorkDoneSelectionWidget>(&site);
        // The view goes while its lookup is pending. Waiting 80 ms outlasts the 30 ms delay, so
        // the answer arrives with no view left to receive it.
        view.reset();
        settle(80ms);
        QCOMPARE(location.fixRequests, 1);
    }

    void aPillShowsItsSelection() {
        WorkDoneSelectionWidget view(nullptr);
        view.setSelectedItems({"Pulp"});
        view.resize(700, 900);
        view.show();
        QAbstractButton* selected = pill(view, "Pulp");
        QAbstractButton* plain = pill(view, "Lumber");
        const QImage selectedImage = selected->grab().toImage();
        const QImage plainImage = plain->grab().toImage();
        // Samples the fill near the left edge at mid height, and below it the border at the top
        // centre. Image pixels match widget coordinates only at a device pixel ratio of 1.
        QCOMPARE(selectedImage.pixelColor(12, selected->height() / 2), QColor(0xC8, 0xE6, 0xC9));
        QCOMPARE(plainImage.pixelColor(12, plain->height() / 2), QColor(0xF5, 0xF5, 0xF5));
        QCOMPARE(selectedImage.pixelColor(selected->width() / 2, 0), QColor(0x4C, 0xAF, 0x50));
        // The tick widens the selected pill by its size.
        QCOMPARE(selected->sizeHint().width() - 18,
                 QFontMetrics(selected->font()).horizontalAdvance("Pulp") + 2 * 16 + 8);
        // For a text 40 pixels wide a plain pill is 40 + 32 + 8 = 80 wide, and a selected one 98.
        QCOMPARE(plain->sizeHint().width(),
                 QFontMetrics(plain->font()).horizontalAdvance("Lumber") + 2 * 16 + 8);
    }
};

QTEST_MAIN(WorkDoneSelectionWidgetTest)
#include "work_done_selection_widget_test.moc"
