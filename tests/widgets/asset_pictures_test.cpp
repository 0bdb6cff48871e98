#include "widgets/common/asset_pictures.h"

#include <QApplication>
#include <QTest>

#include "widgets/common/theme.h"

Q_DECLARE_METATYPE(Qt::AspectRatioMode)

class AssetPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    // Scaled on a worker thread, a picture must look as the one a pixmap scales on the spot: the
    // scaling takes another path for another format, and the screens would change.
    void aPreparedPictureHasThePixelsOfOneScaledOnTheSpot_data() {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<Qt::AspectRatioMode>("fit");
        QTest::newRow("home logo") << "assets/logo.png" << QSize(200, 125) << Qt::KeepAspectRatio;
        QTest::newRow("bar logo") << "assets/logo.png" << QSize(200, 85) << Qt::KeepAspectRatio;
        QTest::newRow("cancel mark") << "assets/cancel.png" << QSize(36, 36) << Qt::KeepAspectRatio;
        QTest::newRow("tap card cover")
            << "assets/tap_card_img.jpg" << QSize(220, 120) << Qt::KeepAspectRatioByExpanding;
    }
    void aPreparedPictureHasThePixelsOfOneScaledOnTheSpot() {
        QFETCH(QString, asset);
        QFETCH(QSize, box);
        QFETCH(Qt::AspectRatioMode, fit);
        const QImage onTheSpot = QPixmap(theme::assetPath(asset))
                                     .scaled(box, fit, Qt::SmoothTransformation)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!onTheSpot.isNull());
        asset_pictures::prepare({asset, box, fit});
        const QImage prepared =
            asset_pictures::get({asset, box, fit}).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(prepared.size(), onTheSpot.size());
        QVERIFY2(prepared == onTheSpot, "the prepared picture's pixels differ");
    }

    // The screens show their own stand-in for a picture that cannot be read.
    void aMissingAssetGivesANullPicture() {
        const AssetPicture missing{QStringLiteral("assets/no_such_picture.png"), QSize(20, 20)};
        asset_pictures::prepare(missing);
        QVERIFY(asset_pictures::get(missing).isNull());
    }
};

QTEST_MAIN(AssetPicturesTest)
#include "asset_pictures_test.moc"
