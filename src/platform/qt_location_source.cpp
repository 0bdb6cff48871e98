#include "platform/qt_location_source.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QtConcurrent>

#include "utils/log_categories.h"

namespace {

// Collects the one answer of a position request: a fix or an error, whichever comes first.
class FixRequest : public QObject {
    Q_OBJECT

  public:
    explicit FixRequest(QGeoPositionInfoSource& source) {
        connect(
            &source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo& fix) { finish(fix, QGeoPositionInfoSource::NoError); });
        connect(&source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error failure) { finish({}, failure); });
    }

    bool done = false;
    QGeoPositionInfo info;
    QGeoPositionInfoSource::Error error = QGeoPositionInfoSource::NoError;

  signals:
    void finished();

  private:
    void finish(const QGeoPositionInfo& answer, QGeoPositionInfoSource::Error failure) {
        if (done) {
            return;
        }
        done = true;
        info = answer;
        error = failure;
        emit finished();
    }
};

// A source reports no methods while the service is switched off or cannot be reached. (Its
// error() says nothing before a request: a fresh NMEA source already reports UnknownSourceError.)
bool isUsable(const QGeoPositionInfoSource* source) {
    return source &&
           source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

// Qt's own NMEA sentence reading, one sentence at a time.
class NmeaSentences : public QNmeaPositionInfoSource {
  public:
    NmeaSentences() : QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode) {}

    std::optional<QGeoCoordinate> fix(const QByteArray& sentence) {
        QGeoPositionInfo info;
        bool hasFix = false;
        if (!parsePosInfoFromNmeaData(sentence.constData(), static_cast<int>(sentence.size()),
                                      &info, &hasFix) ||
            !hasFix || !info.coordinate().isValid()) {
            return std::nullopt;
        }
        return info.coordinate();
    }
};

QtLocationSource::Replay readReplay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLocation) << "The NMEA replay file cannot be read:" << path;
        return {};
    }
    return {true, QtLocationSource::firstFixIn(file)};
}

}  // namespace

std::optional<QGeoCoordinate> QtLocationSource::firstFixIn(QIODevice& replay) {
    NmeaSentences sentences;
    // One buffer for every line: readLine() without a limit allocates a read chunk per line.
    QByteArray line;
    char piece[512];
    while (!replay.atEnd()) {
        line.truncate(0);
        qint64 read = 0;
        do {
            read = replay.readLine(piece, sizeof piece);
            if (read > 0) {
                line.append(piece, read);
            }
        } while (read == qint64(sizeof piece) - 1 && piece[read - 1] != '\n');
        if (read < 0 && line.isEmpty()) {
            break;
        }
        if (const auto fix = sentences.fix(line)) {
            return fix;
        }
    }
    return std::nullopt;
}

QtLocationSource::QtLocationSource(QString nmeaFile, std::chrono::milliseconds fixTimeLimit)
    : nmeaFile_(std::move(nmeaFile)), fixTimeLimit_(fixTimeLimit) {}

std::unique_ptr<QGeoPositionInfoSource> QtLocationSource::createSource() const {
    std::unique_ptr<QGeoPositionInfoSource> source(
        QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!source) {
        qCDebug(lcLocation) << "No position source on this machine";
        return nullptr;
    }
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    return source;
}

QFuture<QtLocationSource::Replay> QtLocationSource::replay() {
    if (!replay_) {
        replay_ = QtConcurrent::run(readReplay, nmeaFile_);
    }
    return *replay_;
}

QCoro::Task<bool> QtLocationSource::isServiceEnabled() {
    if (!nmeaFile_.isEmpty()) {
        // Apart from the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
        QFuture<Replay> reading = replay();
        const Replay replayed = co_await reading;
        co_return replayed.readable;
    }
    const auto source = createSource();
    co_return isUsable(source.get());
}

QCoro::Task<LocationSource::Permission> QtLocationSource::checkPermission() {
    co_return Permission::Usable;
}

QCoro::Task<LocationSource::Permission> QtLocationSource::requestPermission() {
    co_return Permission::Usable;
}

QCoro::Task<Outcome<std::optional<QGeoCoordinate>>> QtLocationSource::currentPosition() {
    if (!nmeaFile_.isEmpty()) {
        QFuture<Replay> reading = replay();
        const Replay replayed = co_await reading;
        if (!replayed.firstFix) {
            qCDebug(lcLocation) << "The NMEA replay holds no position fix";
        }
        co_return replayed.firstFix;
    }
    const auto source = createSource();
    // Some sources crash when asked for a fix after they failed to start.
    if (!isUsable(source.get())) {
        qCDebug(lcLocation) << "No usable position source";
        co_return std::nullopt;
    }
    FixRequest request(*source);
    source->requestUpdate(static_cast<int>(fixTimeLimit_.count()));
    if (!request.done) {
        // The source keeps its own limit; this one only guards against a source that never answers.
        co_await qCoro(&request, &FixRequest::finished, fixTimeLimit_ + std::chrono::seconds(1));
    }
    if (!request.done || request.error == QGeoPositionInfoSource::UpdateTimeoutError) {
        qCDebug(lcLocation) << "No position fix within" << fixTimeLimit_.count() << "ms";
        co_return std::nullopt;
    }
    switch (request.error) {
        case QGeoPositionInfoSource::NoError:
            break;
        case QGeoPositionInfoSource::AccessError:
        case QGeoPositionInfoSource::ClosedError:
            // Access refused or the service switched off meanwhile: the same as being told so.
            qCDebug(lcLocation) << "The position source refused a fix:" << request.error;
            co_return std::nullopt;
        default:
            co_return Failure{QStringLiteral("The position source failed")};
    }
    const QGeoCoordinate coordinate = request.info.coordinate();
    if (!coordinate.isValid()) {
        qCDebug(lcLocation) << "The position source gave no valid coordinate";
        co_return std::nullopt;
    }
    co_return coordinate;
}

#include "qt_location_source.moc"
