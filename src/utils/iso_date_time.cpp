/*
 * Reads and writes ISO 8601 date-times to the microsecond, which QDateTime cannot hold: the
 * milliseconds sit in a QTime and the remaining microseconds in a field of their own. parse()
 * converts text with a zone designator to UTC, whereas text without one keeps its wall-clock
 * values and is marked as local. toIsoText() and toDateTime() go by that mark to add the Z or to
 * choose the time spec.
 */
#include "utils/iso_date_time.h"

#include <QRegularExpression>

namespace {

// Fraction digits as microseconds: "5" is 500000, "1234567" is 123456.
int fractionMicroseconds(const QString& digits) {
    int result = 0;
    for (int i = 0; i < 6; ++i) {
        result = result * 10 + (i < digits.size() ? digits.at(i).digitValue() : 0);
    }
    return result;
}

// The offset east of UTC in seconds, or nothing when the designator cannot be read.
std::optional<int> offsetSeconds(const QString& zone) {
    if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
        return 0;
    }
    static const QRegularExpression offset(QStringLiteral("^([+-])(\\d\\d)(?::?(\\d\\d))?$"));
    const QRegularExpressionMatch match = offset.match(zone);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int hours = match.captured(2).toInt();
    const int minutes = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    // The pattern admits any two digits, so "+24:00" gets this far and is refused here.
    if (hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    const int sign = match.captured(1) == QLatin1String("-") ? -1 : 1;
    return sign * (hours * 3600 + minutes * 60);
}

}  // namespace

IsoDateTime::IsoDateTime(QDate date, QTime time, bool isUtc, int microsecond)
    : date_(date), time_(time), isUtc_(isUtc), microsecond_(microsecond) {}

IsoDateTime IsoDateTime::fromDateTime(const QDateTime& moment) {
    // A fixed offset is turned into UTC, as only a UTC mark is kept; other specs keep their own
    // wall clock.
    const bool utc = moment.timeSpec() == Qt::UTC || moment.timeSpec() == Qt::OffsetFromUTC;
    const QDateTime own = utc ? moment.toUTC() : moment;
    return IsoDateTime(own.date(), own.time(), utc);
}

std::optional<IsoDateTime> IsoDateTime::parse(const QString& text) {
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d)"
                       "(?:[Tt ](\\d\\d):(\\d\\d)(?::(\\d\\d)(?:[.,](\\d+))?)?"
                       "([Zz]|[+-]\\d\\d(?::?\\d\\d)?)?)?$"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // A fraction of .1234567 gives 123456, split below into 123 ms for the time and 456 for the
    // microsecond field.
    const int micros = fractionMicroseconds(match.captured(7));
    // Groups that took no part capture empty text, which toInt() reads as 0, so "2025-03-04" alone
    // means local midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt(), micros / 1000);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        return IsoDateTime(date, time, false, micros % 1000);
    }
    const std::optional<int> offset = offsetSeconds(zone);
    if (!offset) {
        return std::nullopt;
    }
    // An offset east of UTC is ahead of it and so is subtracted: 01:00+02:00 on 4 March becomes
    // 23:00 on 3 March, which is why the date is read back too.
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-*offset);
    return IsoDateTime(utc.date(), utc.time(), true, micros % 1000);
}

QString IsoDateTime::toIsoText() const {
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(date_.year(), 4, 10, QLatin1Char('0'))
                       .arg(date_.month(), 2, 10, QLatin1Char('0'))
                       .arg(date_.day(), 2, 10, QLatin1Char('0'))
                       .arg(time_.hour(), 2, 10, QLatin1Char('0'))
                       .arg(time_.minute(), 2, 10, QLatin1Char('0'))
                       .arg(time_.second(), 2, 10, QLatin1Char('0'))
                       .arg(time_.msec(), 3, 10, QLatin1Char('0'));
    // Six fraction digits appear only when needed: 120 ms and 5 microseconds give ".120005", where
    // the padding zeros carry the value.
    if (microsecond_ != 0) {
        text += QStringLiteral("%1").arg(microsecond_, 3, 10, QLatin1Char('0'));
    }
    if (isUtc_) {
        text += QLatin1Char('Z');
    }
    return text;
}

QDateTime IsoDateTime::toDateTime() const {
    return QDateTime(date_, time_, isUtc_ ? Qt::UTC : Qt::LocalTime);
}

qint64 IsoDateTime::microsecondsSinceEpoch() const {
    // toDateTime() drops microsecond_, so it is added back here.
    return toDateTime().toMSecsSinceEpoch() * 1000 + microsecond_;
}
