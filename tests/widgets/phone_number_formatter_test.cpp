/*
 * Checks the phone number pattern at three levels: formatEditUpdate() on plain values, a QLineEdit
 * set up by makePhoneNumberField(), and the field check on the shown text. An edit is reduced to
 * its digits, cut to the first ten and laid out afresh, which is why the caret ends up behind the
 * last character and not where the key was typed.
 */
#include "widgets/common/phone_number_formatter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using EditValue = PhoneNumberFormatter::EditValue;

class PhoneNumberFormatterTest : public QObject {
    Q_OBJECT

  private slots:
    void theDigitsAreShownInThePattern_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << ""
                                 << "";
        const QStringList shown = {"(5",
                                   "(55",
                                   "(555",
                                   "(555) 1",
                                   "(555) 12",
                                   "(555) 123",
                                   "(555) 123 - 4",
                                   "(555) 123 - 45",
                                   "(555) 123 - 456",
                                   "(555) 123 - 4567",
                                   "(555) 123 - 4567",
                                   "(555) 123 - 4567"};
        // One string supplies all the counts: left(count) is what is typed and shown.at(count - 1)
        // the matching entry, so the list needs one entry per count. From the eleventh digit on
        // the shown text no longer changes.
        const QString digits = QStringLiteral("555123456789");
        for (int count = 1; count <= 12; ++count) {
            QTest::addRow("%d digits", count) << digits.left(count) << shown.at(count - 1);
        }
        // The digits are 15551234567, eleven of them: the leading 1 is kept and the last 7 falls
        // off.
        QTest::newRow("pasted with a country code") << "+1 555.123.4567"
                                                    << "(155) 512 - 3456";
        QTest::newRow("letters and spaces") << "call 555 12 ab 3"
                                            << "(555) 123";
        QTest::newRow("formatted text again") << "(555) 123 - 4"
                                              << "(555) 123 - 4";
    }

    void theDigitsAreShownInThePattern() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The caret goes in at 2 and must come out at the end of the text, which is 0 for the
        // empty row.
        const EditValue result = PhoneNumberFormatter::formatEditUpdate({}, EditValue{typed, 2, 2});
        QCOMPARE(result.text, shown);
        const int end = static_cast<int>(shown.size());
        QCOMPARE(result, (EditValue{shown, end, end}));
        // The digits-only filter first changes nothing of the result.
        QCOMPARE(PhoneNumberFormatter::formatEditUpdate({}, digitsOnlyFilter({typed, 2, 2})),
                 result);
    }

    void aFieldFormatsEachKeyAndKeepsTheCaretAtTheEnd() {
        QLineEdit field;
        makePhoneNumberField(&field);
        QVERIFY(field.inputMethodHints().testFlag(Qt::ImhDigitsOnly));
        QTest::keyClicks(&field, "5551");
        QCOMPARE(field.text(), QString("(555) 1"));
        // Backspace takes the 1 and leaves "(555) ", which holds three digits and is therefore
        // shown as "(555". The closing bracket and the space come only with a fourth digit.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QString("(555"));
        QTest::keyClicks(&field, "x1234567");
        QCOMPARE(field.text(), QString("(555) 123 - 4567"));
        QTest::keyClick(&field, '8');
        QCOMPARE(field.text(), QString("(555) 123 - 4567"));
        QCOMPARE(field.cursorPosition(), 16);
    }

    void anEditInTheMiddleMovesTheCaretToTheEnd() {
        QLineEdit field;
        makePhoneNumberField(&field);
        QTest::keyClicks(&field, "5551234");
        QCOMPARE(field.text(), QString("(555) 123 - 4"));
        // The caret now stands after "(5", so the 9 makes the digits 59551234, which the pattern
        // regroups as 595, 512 and 34.
        field.setCursorPosition(2);
        QTest::keyClick(&field, '9');
        QCOMPARE(field.text(), QString("(595) 512 - 34"));
        QCOMPARE(field.cursorPosition(), static_cast<int>(field.text().size()));
    }

    void pastedTextKeepsTheFirstTenDigits() {
        QLineEdit field;
        makePhoneNumberField(&field);
        // paste() reads the application's clipboard, so the test overwrites whatever it held.
        QApplication::clipboard()->setText(QStringLiteral("+1 555.123.4567"));
        field.paste();
        QCOMPARE(field.text(), QString("(155) 512 - 3456"));
        QCOMPARE(phoneDigits(field.text()), QString("1555123456"));
    }

    void theFieldCheckCountsTheShownCharacters_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "Please enter your phone number";
        // Seven digits are shown as "(555) 123 - 4", 13 characters, and refused. The eighth digit
        // makes it 14, which passes, so a full ten digits are not required.
        QTest::newRow("7 digits") << "5551234"
                                  << "Please enter a valid phone number";
        QTest::newRow("8 digits") << "55512345"
                                  << "";
        QTest::newRow("9 digits") << "555123456"
                                  << "";
        QTest::newRow("10 digits") << "5551234567"
                                   << "";
    }

    void theFieldCheckCountsTheShownCharacters() {
        QFETCH(QString, digits);
        QFETCH(QString, error);
        const QString shown = PhoneNumberFormatter::formatEditUpdate({}, {digits, 0, 0}).text;
        QCOMPARE(phoneFieldError(shown), error);
    }
};

QTEST_MAIN(PhoneNumberFormatterTest)
#include "phone_number_formatter_test.moc"
