/*
 * Checks how text from outside is tidied, cut and shown. One table feeds boundedText directly and
 * compares the exact string. The other sends extreme text through showOutsideText into a
 * word-wrapped label in a real window and checks the size its layout asks for.
 */
#include "widgets/common/bounded_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

namespace {

// A zero width space takes no room but lets a line wrap there.
const QChar breakOpportunity(0x200B);
const QString ellipsis(QChar(0x2026));

}  // namespace

class BoundedTextTest : public QObject {
    Q_OBJECT

  private slots:
    void aTextIsOneParagraphOfBoundedLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short text as it came")
            << "Card not found, Please Try Again." << 80 << "Card not found, Please Try Again.";
        // The gap after Card holds line breaks, so it becomes one newline; the control character
        // and the space after it become one space.
        QTest::newRow("tabs, controls and blank lines become one gap")
            << "  Card\r\n\n\tnot\x01 found  " << 80 << "Card\nnot found";
        QTest::newRow("lines past the fourth join the last")
            << "a\nb\nc\nd\ne\nf" << 80 << "a\nb\nc\nd e f";
        // The ellipsis comes on top of the limit: ten characters are kept and the result has
        // eleven.
        QTest::newRow("cut past the length") << "abcdefghij klmno" << 10 << "abcdefghij" + ellipsis;
        QTest::newRow("cut counts the joining space") << "abc def ghi" << 5 << "abc d" + ellipsis;
        QTest::newRow("a long word gets invisible breaks")
            << QString(20, 'x') << 80 << QString(16, 'x') + breakOpportunity + QString(4, 'x');
        QTest::newRow("markup stays letters") << "<img src=x width=30000 height=30000>" << 80
                                              << "<img src=x width=30000 height=30000>";
        // The emoji takes two QString units, so the text has four; a plain cut after three would
        // split it.
        QTest::newRow("a surrogate pair is never cut")
            << QString("ab") + QString::fromUtf8("\xF0\x9F\x98\x80") << 3
            << QString("ab") + QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("only blanks") << " \n\t " << 80 << "";
    }

    void aTextIsOneParagraphOfBoundedLength() {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QString, shown);
        QCOMPARE(boundedText(text, maxChars), shown);
    }

    // A 200-line answer or one long word keeps the label within the box it was placed in.
    void aLabelShowsOutsideTextPlainAndWithinItsBox_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("200 lines") << QString("Card not found\n").repeated(200);
        QTest::newRow("one long word") << QString(5000, 'W');
        QTest::newRow("rich text") << "<span style=\"font-size:3000pt\">Card not found</span>";
    }

    void aLabelShowsOutsideTextPlainAndWithinItsBox() {
        QFETCH(QString, text);
        QWidget box;
        auto* row = new QHBoxLayout(&box);
        auto* label = new QLabel;
        label->setWordWrap(true);
        row->addWidget(label);
        box.setMaximumWidth(400);
        showOutsideText(*label, text, shown_length::message);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The allowance beyond the limit is one break per 16 characters plus one ellipsis.
        QVERIFY(label->text().size() <= shown_length::message + shown_length::message / 16 + 1);
        // The maximum width clamps the box itself, so its width could not reveal an overflow; the
        // minimum size hint tells what the content demands.
        QVERIFY2(box.minimumSizeHint().width() <= 400,
                 qPrintable(QString::number(box.minimumSizeHint().width())));
        QVERIFY2(label->heightForWidth(360) < 300,
                 qPrintable(QString::number(label->heightForWidth(360))));
    }
};

QTEST_MAIN(BoundedTextTest)
#include "bounded_text_test.moc"
