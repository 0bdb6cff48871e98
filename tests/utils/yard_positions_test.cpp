/*
 * Checks the distance formula, the built-in table of yards and the search for the nearest one.
 * calculateDistance is compared with known arcs in kilometres; findNearestStore is then tried with
 * the built-in table and with small tables made for the test. The order of a table matters,
 * because it decides between yards at equal distance.
 */
#include "utils/yard_positions.h"

#include <QTest>
#include <cmath>
#include <limits>

class YardPositionsTest : public QObject {
    Q_OBJECT

  private slots:
    void distanceIsTheGreatCircleInKilometres_data() {
        QTest::addColumn<double>("latitude1");
        QTest::addColumn<double>("longitude1");
        QTest::addColumn<double>("latitude2");
        QTest::addColumn<double>("longitude2");
        QTest::addColumn<double>("kilometres");
        QTest::newRow("a point to itself")
            << 49.24848 << -122.74733 << 49.24848 << -122.74733 << 0.0;
        // A degree of arc on a sphere of radius 6371 km.
        QTest::newRow("one degree along the equator") << 0.0 << 0.0 << 0.0 << 1.0 << 111.194927;
        QTest::newRow("one degree along a meridian") << 10.0 << 30.0 << 11.0 << 30.0 << 111.194927;
        QTest::newRow("VIVIDERE to RIDERUR")
            << 49.24848 << -122.74733 << 49.16653 << -122.95787 << 17.803644;
        QTest::newRow("RIDERUR to VIVIDERE")
            << 49.16653 << -122.95787 << 49.24848 << -122.74733 << 17.803644;
        // Half the circumference, 6371 × π = 20015.0868 km, is the longest distance possible,
        // where rounding can push an arc formula out of its range.
        QTest::newRow("half way round the earth") << 0.0 << 0.0 << 0.0 << 180.0 << 20015.086796;
    }

    void distanceIsTheGreatCircleInKilometres() {
        QFETCH(double, latitude1);
        QFETCH(double, longitude1);
        QFETCH(double, latitude2);
        QFETCH(double, longitude2);
        QFETCH(double, kilometres);
        const double distance =
            YardLocation::calculateDistance(latitude1, longitude1, latitude2, longitude2);
        // The tolerance is 1e-5 km, or one centimetre, while the expected values carry six
        // decimals. A result that is not a number fails as well, since its comparison is false.
        QVERIFY2(std::abs(distance - kilometres) < 1e-5,
                 qPrintable(QString::number(distance, 'f', 6)));
    }

    void theTableHoldsTheThreeYardsInOrder() {
        const YardLocation table;
        QCOMPARE(table.yards.size(), 3);
        QCOMPARE(table.yards[0].name, "VIVIDERE");
        QCOMPARE(table.yards[1].name, "RIDERUR");
        QCOMPARE(table.yards[2].name, "DODE");
        QCOMPARE(table.yards[2].latitude, 49.19123);
        QCOMPARE(table.yards[2].longitude, -122.93161);
    }

    void theNearestYardIsFoundAnywhereOnEarth_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("yard");
        QTest::newRow("at VIVIDERE") << 49.24848 << -122.74733 << "VIVIDERE";
        QTest::newRow("at RIDERUR") << 49.16653 << -122.95787 << "RIDERUR";
        QTest::newRow("at DODE") << 49.19123 << -122.93161 << "DODE";
        // DODE and RIDERUR are only 3.3 km apart.
        QTest::newRow("a street from DODE") << 49.1930 << -122.9290 << "DODE";
        QTest::newRow("a street from RIDERUR") << 49.1650 << -122.9620 << "RIDERUR";
        QTest::newRow("London, from the east") << 51.5074 << -0.1278 << "VIVIDERE";
        // The short way crosses the 180th meridian. The longitudes differ by about 262.6 degrees
        // as plain numbers but by 97.4 on the globe, so subtracting them without wrapping would
        // mislead.
        QTest::newRow("Tokyo, from the west") << 35.6762 << 139.6503 << "RIDERUR";
        QTest::newRow("Sao Paulo") << -23.55 << -46.63 << "VIVIDERE";
        // Comparisons with NaN are false, so no yard can count as nearest and the answer is an
        // empty name.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0 << "";
    }

    void theNearestYardIsFoundAnywhereOnEarth() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, yard);
        QCOMPARE(YardLocation().findNearestStore(latitude, longitude), yard);
    }

    void onATieTheEarlierYardWins() {
        const Yard west{QStringLiteral("WEST"), 0, -1};
        const Yard east{QStringLiteral("EAST"), 0, 1};
        // The two yards must be equally far from the origin, or the next two checks would not be
        // about a tie.
        QCOMPARE(YardLocation::calculateDistance(0, 0, 0, -1),
                 YardLocation::calculateDistance(0, 0, 0, 1));
        QCOMPARE(YardLocation({west, east}).findNearestStore(0, 0), "WEST");
        QCOMPARE(YardLocation({east, west}).findNearestStore(0, 0), "EAST");
        QCOMPARE(YardLocation({east, west}).findNearestStore(0, 0.001), "EAST");
        // A tiny difference outweighs the order: WEST is 0.999 degrees away and EAST 1.001, so
        // WEST wins although it is listed second.
        QCOMPARE(YardLocation({east, west}).findNearestStore(0, -0.001), "WEST");
    }
};

QTEST_GUILESS_MAIN(YardPositionsTest)
#include "yard_positions_test.moc"
