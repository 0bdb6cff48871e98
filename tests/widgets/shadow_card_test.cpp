#include "widgets/common/shadow_card.h"

#include <QTest>

namespace {

const QColor ground(40, 90, 160);

}  // namespace

class ShadowCardTest : public QObject {
    Q_OBJECT

  private slots:
    // A card keeps its drawing at its size: one that grows or shrinks must draw its box to its
    // new edges, over the ground and not beside it.
    void aResizedCardDrawsItsBoxToItsNewEdges_data() {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("then");
        QTest::newRow("grows") << QSize(240, 160) << QSize(520, 360);
        QTest::newRow("shrinks") << QSize(520, 360) << QSize(240, 160);
        QTest::newRow("from too small to stretch") << QSize(60, 50) << QSize(400, 300);
    }

    void aResizedCardDrawsItsBoxToItsNewEdges() {
        QFETCH(QSize, first);
        QFETCH(QSize, then);
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, ground);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(600, 420);
        auto* card = new ShadowCard(12, {QColor(0, 0, 0, 40), QPointF(0, 4), 8}, &window);
        card->resize(first);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab();

        card->resize(then);
        const QImage picture = window.grab().toImage();
        const QRect box = card->boxRect().toRect();
        const int middleX = box.center().x();
        const int middleY = box.center().y();
        // Just inside each straight edge of the box, in its shadow, and beyond the card.
        QCOMPARE(picture.pixelColor(middleX, box.top() + 1), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(middleX, box.bottom() - 1), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(box.left() + 1, middleY), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(box.right() - 1, middleY), QColor(Qt::white));
        QVERIFY(picture.pixelColor(box.right() + 2, middleY) != QColor(Qt::white));
        QCOMPARE(picture.pixelColor(card->width() + 2, middleY), ground);
        QCOMPARE(picture.pixelColor(middleX, card->height() + 2), ground);
    }
};

QTEST_MAIN(ShadowCardTest)
#include "shadow_card_test.moc"
