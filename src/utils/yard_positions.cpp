/*
 * Finds the yard nearest to a position by measuring the great-circle distance to each entry of a
 * table that is fixed at construction.
 */
#include "utils/yard_positions.h"

#include <cmath>
#include <limits>

namespace {

constexpr double degreesToRadians = 0.017453292519943295;
// Twice the mean radius of 6371 km, so the formula's factor of 2 is already included.
constexpr double earthDiameterKm = 12742;

}  // namespace

YardLocation::YardLocation()
    : YardLocation({{QStringLiteral("VIVIDERE"), 49.24848, -122.74733},
                    {QStringLiteral("RIDERUR"), 49.16653, -122.95787},
                    {QStringLiteral("DODE"), 49.19123, -122.93161}}) {}

YardLocation::YardLocation(QList<Yard> knownYards) : yards(std::move(knownYards)) {}

double YardLocation::calculateDistance(double latitude1, double longitude1, double latitude2,
                                       double longitude2) {
    const double p = degreesToRadians;
    // The haversine formula, with each squared sine written as (1 - cos) / 2. For one degree of
    // latitude on the same meridian a is about 0.0000762, which gives about 111.2 km.
    const double a = 0.5 - std::cos((latitude2 - latitude1) * p) / 2 +
                     std::cos(latitude1 * p) * std::cos(latitude2 * p) *
                         (1 - std::cos((longitude2 - longitude1) * p)) / 2;
    return earthDiameterKm * std::asin(std::sqrt(a));
}

QString YardLocation::findNearestStore(double latitude, double longitude) const {
    QString bestName;
    // Starting at infinity lets the first finite distance win; an empty table leaves the name
    // empty.
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Yard& yard : yards) {
        const double distance =
            calculateDistance(latitude, longitude, yard.latitude, yard.longitude);
        // A distance that is not a number compares false and never wins.
        if (distance < bestDistance) {
            bestName = yard.name;
            bestDistance = distance;
        }
    }
    return bestName;
}
