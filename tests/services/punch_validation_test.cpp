/*
 * Checks the rules that decide whether a punch may go ahead, and the notice shown when the photo
 * is missing. The rows of one table are fed to validatePunch as the five fields of a punch, and
 * the answer is compared with an empty optional for acceptance or with the single refusal
 * expected. Several rows break more than one rule at once, which fixes the order of the checks as
 * well as their outcome. No state passes from one row to the next.
 */
#include "services/punch_validation.h"

#include <QTest>

// Qt Test keeps column values in QVariant, so this type must be declared as a metatype before the
// class body uses it in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<PunchRefusal>)

class PunchValidationTest : public QObject {
    Q_OBJECT

  private slots:
    void aPunchGoesAheadOrSaysWhyNot_data() {
        QTest::addColumn<QString>("cardId");
        QTest::addColumn<bool>("hasPhoto");
        QTest::addColumn<bool>("isClockIn");
        QTest::addColumn<QString>("punchType");
        QTest::addColumn<int>("workDoneItems");
        QTest::addColumn<std::optional<PunchRefusal>>("refusal");
        // Typed as the whole optional because a streamed value must match the column's type
        // exactly; a bare std::nullopt would not.
        const std::optional<PunchRefusal> none;

        QTest::newRow("clock-in") << "0042" << true << true << "Hourly" << 0 << none;
        QTest::newRow("clock-in ignores the work done")
            << "0042" << true << true << "Hourly" << 5 << none;
        // Everything is missing here, yet the card id is the reason reported, so that check has to
        // come first.
        QTest::newRow("no card id, and nothing else either")
            << "" << false << false << "" << 0 << std::optional(PunchRefusal::MissingCardId);
        // Photo and shift type are both absent; swapping those two checks would turn this answer
        // into MissingShiftType.
        QTest::newRow("no photo before no shift type")
            << "0042" << false << true << "" << 0 << std::optional(PunchRefusal::MissingPhoto);
        QTest::newRow("no shift type")
            << "0042" << true << true << "" << 0 << std::optional(PunchRefusal::MissingShiftType);
        QTest::newRow("clock-out without work done") << "0042" << true << false << "Hourly" << 0
                                                     << std::optional(PunchRefusal::WorkDoneCount);
        QTest::newRow("clock-out with one item")
            << "0042" << true << false << "Hourly" << 1 << none;
        // Three is the highest count accepted and four the first refused; with the rows for zero
        // and one, this pins the range at 1 to 3 for a clock-out that is not salaried.
        QTest::newRow("clock-out with three items")
            << "0042" << true << false << "Piece Work/Hourly" << 3 << none;
        QTest::newRow("clock-out with four items") << "0042" << true << false << "Hourly" << 4
                                                   << std::optional(PunchRefusal::WorkDoneCount);
        QTest::newRow("salaried clock-out asks no work done")
            << "0042" << true << false << "Salaried" << 0 << none;
        // Seven items would be refused for an hourly clock-out, so this shows that the count is
        // skipped entirely for salaried work, and that neither the spelling nor the capitals of
        // "Salaried" are required.
        QTest::newRow("salary in capitals asks no work done")
            << "0042" << true << false << "SALARY" << 7 << none;
    }

    void aPunchGoesAheadOrSaysWhyNot() {
        QFETCH(QString, cardId);
        QFETCH(bool, hasPhoto);
        QFETCH(bool, isClockIn);
        QFETCH(QString, punchType);
        QFETCH(int, workDoneItems);
        QFETCH(std::optional<PunchRefusal>, refusal);
        QCOMPARE(validatePunch({cardId, hasPhoto, isClockIn, punchType, workDoneItems}), refusal);
    }

    void thePhotoNoticeNamesTheDirection() {
        // The second argument is the direction, true for clocking in, and it changes the last word
        // of the notice.
        QCOMPARE(refusalText(PunchRefusal::MissingPhoto, true),
                 "Please capture your photo before clocking in");
        QCOMPARE(refusalText(PunchRefusal::MissingPhoto, false),
                 "Please capture your photo before clocking out");
    }
};

QTEST_GUILESS_MAIN(PunchValidationTest)
#include "punch_validation_test.moc"
