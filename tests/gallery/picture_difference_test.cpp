/*
 * Checks the picture comparison on pictures drawn in memory, so no reference files are needed. One
 * test runs over a table of changed pictures and expects each to pass or fail the tolerance. The
 * other changes a single pixel and looks at the marks in the difference picture.
 */
#include "picture_difference.h"

#include <QPainter>
#include <QTest>

namespace {

// A screen-sized picture: a light ground with a dark text line.
QImage screen(const QString& text, const QColor& ground = QColor(0xF6, 0xF7, 0xFB)) {
    QImage picture(640, 400, QImage::Format_ARGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    QFont font;
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 180, 640, 40), Qt::AlignCenter, text);
    return picture;
}

// The same picture with every pixel of a band off by a shade, as antialiasing may differ.
QImage shaded(QImage picture, int rows) {
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Red falls from 246 to 240 on the default ground, a slight change. The band must end
            // above the text, which starts at row 180 or below: black minus 6 would wrap to 250 in
            // qRgb and count as strong.
            row[x] = qRgb(qRed(row[x]) - 6, qGreen(row[x]), qBlue(row[x]));
        }
    }
    return picture;
}

}  // namespace

class PictureDifferenceTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test finds this table by the _data suffix and runs the test once per row; the column
    // names must match those in QFETCH.
    void judgesRenderedPictures_data() {
        QTest::addColumn<QImage>("rendered");
        QTest::addColumn<bool>("passes");
        const QImage reference = screen(QStringLiteral("No data available"));
        QTest::addRow("identical") << reference << true;
        // The limit of 3% is 7680 pixels, or 12 full rows of 640. Ten rows are 6400 pixels and
        // pass; the 40 rows below are 25600 and fail.
        QTest::addRow("a few rows a shade off") << shaded(reference, 10) << true;
        QTest::addRow("too many pixels a shade off") << shaded(reference, 40) << false;
        QTest::addRow("text missing") << screen(QString()) << false;
        QTest::addRow("another text") << screen(QStringLiteral("No data availabel")) << false;
        // White is at most 9 away from the default ground in any channel, so the change is slight,
        // but it covers nearly the whole picture and breaks the 3% limit.
        QTest::addRow("another ground") << screen(QStringLiteral("No data available"), Qt::white)
                                        << false;
        // One row less is enough to fail, as pictures of different sizes are never within
        // tolerance.
        QTest::addRow("another size") << reference.copy(0, 0, 640, 399) << false;
    }

    void judgesRenderedPictures() {
        QFETCH(QImage, rendered);
        QFETCH(bool, passes);
        const PictureDifference difference =
            comparePictures(screen(QStringLiteral("No data available")), rendered);
        // Comparing with passes also catches a picture that should fail but is accepted.
        QVERIFY2(difference.withinTolerance() == passes, qPrintable(difference.summary()));
    }

    // The difference picture marks where the pictures differ and nowhere else.
    void differencePictureMarksTheChangedPixels() {
        QImage rendered = screen(QString());
        // One strong pixel is below the floor of 16 and would pass the tolerance, so this test
        // checks the count and the marks instead of the verdict.
        rendered.setPixel(5, 5, qRgb(0, 0, 0));
        const PictureDifference difference = comparePictures(screen(QString()), rendered);
        QCOMPARE(difference.strong, 1);
        QCOMPARE(difference.picture.pixel(5, 5), qRgb(255, 0, 255));
        QVERIFY(difference.picture.pixel(6, 5) != qRgb(255, 0, 255));
    }
};

QTEST_MAIN(PictureDifferenceTest)
#include "picture_difference_test.moc"
