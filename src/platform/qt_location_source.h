#pragma once

#include <QFuture>
#include <QGeoCoordinate>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/location_source.h"

class QGeoPositionInfoSource;
class QIODevice;

// The location service through Qt Positioning: the platform's default source, or the replay of
// an NMEA file when one is named (for machines without a receiver, demonstrations and tests).
// A replay gives its first fix to every lookup; the file is read and parsed once, on a thread of
// its own, at the first lookup.
class QtLocationSource final : public LocationSource {
  public:
    static constexpr std::chrono::milliseconds defaultFixTimeLimit{10'000};

    explicit QtLocationSource(QString nmeaFile = {},
                              std::chrono::milliseconds fixTimeLimit = defaultFixTimeLimit);

    // On when a source can be made and offers at least one positioning method.
    QCoro::Task<bool> isServiceEnabled() override;
    // Qt 6.4 has no permission interface: the answer cannot be determined, which counts as
    // usable. A refusal by the platform shows up as a failed fix instead.
    QCoro::Task<Permission> checkPermission() override;
    QCoro::Task<Permission> requestPermission() override;
    // Nothing after the time limit, and when the platform refuses access or has the service
    // switched off; a Failure when the source fails otherwise.
    QCoro::Task<Outcome<std::optional<QGeoCoordinate>>> currentPosition() override;

    // What a replay file holds for the kiosk.
    struct Replay {
        bool readable = false;
        std::optional<QGeoCoordinate> firstFix;
    };

    // The first fix of an NMEA replay, read sentence by sentence.
    static std::optional<QGeoCoordinate> firstFixIn(QIODevice& replay);

  private:
    // A fresh default source for each call, so lookups in flight at the same time never share one.
    std::unique_ptr<QGeoPositionInfoSource> createSource() const;
    QFuture<Replay> replay();

    QString nmeaFile_;
    std::chrono::milliseconds fixTimeLimit_;
    std::optional<QFuture<Replay>> replay_;
};
