/*
 * Replays receiver sentences from files and checks the position read from them and the site name
 * looked up from that position. The helpers build valid NMEA lines, which the tests write to a
 * shared temporary folder or hand over in a buffer. A missing file or a receiver without a fix
 * gives a successful but empty position, which is kept apart from an error.
 */
#include "platform/qt_location_source.h"

#include <QBuffer>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "services/site_lookup.h"

using namespace std::chrono_literals;

namespace {

// "$" + body + "*" + the XOR of the body's bytes, as a receiver sends it.
QByteArray sentence(const QByteArray& body) {
    char checksum = 0;
    for (char c : body) {
        checksum ^= c;
    }
    // Two uppercase hex digits, padded on the left: a checksum of 5 is sent as "05".
    return "$" + body + "*" +
           QByteArray::number(static_cast<uchar>(checksum), 16).rightJustified(2, '0').toUpper() +
           "\r\n";
}

// degrees -> "ddmm.mmmm" with the hemisphere letter.
QByteArray nmeaAngle(double degrees, int degreeDigits, char positive, char negative) {
    const double magnitude = std::abs(degrees);
    const int whole = static_cast<int>(magnitude);
    // 49.16653 leaves 0.16653 * 60 = 9.9918 minutes, padded to seven characters, which gives
    // "4909.9918,N". The sign goes into the letter alone: -122.95787 becomes "12257.4722,W".
    const double minutes = (magnitude - whole) * 60;
    return QByteArray::number(whole).rightJustified(degreeDigits, '0') +
           QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + "," +
           (degrees >= 0 ? positive : negative);
}

// Status A marks the position as valid. Latitude takes two degree digits and longitude three, as
// the format demands.
QByteArray fix(const QByteArray& time, double latitude, double longitude) {
    return sentence("GPRMC," + time + ",A," + nmeaAngle(latitude, 2, 'N', 'S') + "," +
                    nmeaAngle(longitude, 3, 'E', 'W') + ",0.0,0.0,040325,,,A");
}

}  // namespace

class QtLocationSourceTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void aReplayFileGivesItsFirstFix() {
        const QString path = write("riderur.nmea", fix("170400.00", 49.16653, -122.95787) +
                                                       fix("170401.00", 49.16653, -122.95787));
        QtLocationSource source(path, 2s);
        QVERIFY(QCoro::waitFor(source.isServiceEnabled()));
        QCOMPARE(QCoro::waitFor(source.checkPermission()), LocationSource::Permission::Usable);
        // From here on this name hides the helper fix(), so the replay has to be written before
        // it.
        const auto fix = QCoro::waitFor(source.currentPosition());
        QVERIFY(fix.succeeded());
        const std::optional<QGeoCoordinate> position = *fix;
        QVERIFY(position.has_value());
        // Four decimals of a minute round by less than 1e-6 degrees, well inside this tolerance.
        QVERIFY(std::abs(position->latitude() - 49.16653) < 1e-5);
        // The expected longitude is west and so negative, hence the plus.
        QVERIFY(std::abs(position->longitude() + 122.95787) < 1e-5);
        QCOMPARE(*QCoro::waitFor(getCurrentLocation(&source, this)), "RIDERUR");
        // Read once: later lookups no longer need the file.
        QVERIFY(QFile::remove(path));
        QCOMPARE(*QCoro::waitFor(getCurrentLocation(&source, this)), "RIDERUR");
    }

    void aMissingReplayFileMeansTheServiceIsOff() {
        QtLocationSource source(dir_.filePath("missing.nmea"), 2s);
        QVERIFY(!QCoro::waitFor(source.isServiceEnabled()));
        // The outer value is a success and the optional inside it is empty, so the lookup below
        // falls back to "Unknown" without an error.
        QVERIFY(!QCoro::waitFor(source.currentPosition()).value().has_value());
        QCOMPARE(*QCoro::waitFor(getCurrentLocation(&source, this)), "Unknown");
    }

    void aLongLineIsReadWholeNotInPieces() {
        // A sentence past the first 511 bytes of a line is no line start of its own.
        QByteArray replay = QByteArray(511, 'x') + fix("170400.00", 10.5, 20.5) +
                            fix("170401.00", 49.16653, -122.95787);
        QBuffer file(&replay);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read in pieces of 511 bytes, the second piece would begin with the "$" of the 10.5
        // sentence and pass for a line. Read whole, that line starts with "x" and the next one
        // gives the fix.
        const std::optional<QGeoCoordinate> position = QtLocationSource::firstFixIn(file);
        QVERIFY(position.has_value());
        QVERIFY(std::abs(position->latitude() - 49.16653) < 1e-5);
    }

    void noFixWithinTheTimeLimitGivesNothing() {
        // A receiver that has not found its satellites yet: status V, no position.
        const QString path =
            write("searching.nmea", sentence("GPRMC,170400.00,V,,,,,,,040325,,,N") +
                                        sentence("GPRMC,170401.00,V,,,,,,,040325,,,N"));
        QtLocationSource source(path, 300ms);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!QCoro::waitFor(source.currentPosition()).value().has_value());
        // The limit is 300 ms; the wide margin leaves room for a slow machine while still showing
        // that the wait ends.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

  private:
    // Returns a value, so QVERIFY, which leaves a function without one, cannot be used here; a
    // failed write ends the whole run instead. The file is closed on return, so its contents are
    // flushed before a source opens it.
    QString write(const QString& name, const QByteArray& contents) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // One folder for all tests of the run, so each test needs file names of its own.
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(QtLocationSourceTest)
#include "qt_location_source_test.moc"
