#pragma once

#include <QList>
#include <QString>

// One yard of the business and where it stands (decimal degrees).
struct Yard {
    QString name;
    double latitude = 0;
    double longitude = 0;
};

// The yards a kiosk can stand in, and the search for the nearest one.
class YardLocation {
  public:
    // The three yards of the business, in this order: VIVIDERE, RIDERUR, DODE.
    YardLocation();
    // Another table, searched the same way.
    explicit YardLocation(QList<Yard> knownYards);

    // Great-circle distance in kilometres between two points given in degrees.
    static double calculateDistance(double latitude1, double longitude1, double latitude2,
                                    double longitude2);

    // The name of the yard nearest to the point, however far away it is. On a tie the earlier
    // yard wins; "" when no distance compares as a number (a point that is not a number).
    QString findNearestStore(double latitude, double longitude) const;

    const QList<Yard> yards;
};
