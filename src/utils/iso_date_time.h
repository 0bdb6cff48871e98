#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// A calendar date and a time of day to the microsecond, flagged as local time or UTC, as the
// time-off records carry them. QDateTime stops at milliseconds, so the last three digits of a
// backend's fraction are kept beside it. Nothing converts between local time and UTC: a value
// keeps the flag it was read or made with.
class IsoDateTime {
  public:
    // Not a moment; only for containers and for records being filled in.
    IsoDateTime() = default;
    // microsecond: the digits below the millisecond of time, 0 to 999.
    IsoDateTime(QDate date, QTime time, bool isUtc, int microsecond = 0);

    // The moment in its own zone: UTC for a UTC or offset value (converted), local otherwise.
    static IsoDateTime fromDateTime(const QDateTime& moment);

    // A date (2025-03-10) or a date and time (2025-03-10T09:00:00, a space for the T, seconds
    // and a fraction optional). A zone designator (Z, +02:00, +0200, +02) gives a UTC value,
    // converted; without one the value is local. Fraction digits beyond the sixth are dropped.
    static std::optional<IsoDateTime> parse(const QString& text);

    // 2025-03-10T09:00:00.000, three more digits when the microseconds are not zero, and a
    // trailing Z for a UTC value.
    QString toIsoText() const;

    bool isValid() const { return date_.isValid() && time_.isValid(); }
    QDate date() const { return date_; }
    // Millisecond precision; microsecond() holds the rest.
    QTime time() const { return time_; }
    int microsecond() const { return microsecond_; }
    bool isUtc() const { return isUtc_; }

    // To millisecond precision, in its own zone (Qt::UTC or Qt::LocalTime).
    QDateTime toDateTime() const;
    qint64 microsecondsSinceEpoch() const;

    bool operator==(const IsoDateTime&) const = default;

  private:
    QDate date_;
    QTime time_;
    bool isUtc_ = false;
    int microsecond_ = 0;
};
