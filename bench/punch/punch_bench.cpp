// The punch's requests against the development backend and Azurite: the selfie upload (name,
// date, Shared Key signature, request), the punch post, and a time-off page read. The kiosk's own
// work is the CPU time of the GUI thread (both HTTP stacks move the transfer to a thread of their
// own). Given the backend's request log, each backend call's wall time beyond the backend's own
// logged time shows what the transport adds: a Nagle stall against delayed acknowledgements shows
// there, and in the upload's 90th percentile, as about 40 ms. Every timed punch clocks in a worker
// who is clocked out: an untimed clock-out follows each one.
//   bench_punch --backend URL --token TOKEN --blob-endpoint URL --account NAME --key KEY
//               [--backend-log FILE] [--runs N]
#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "backend/services.h"
#include "backend/time_off_http_client.h"
#include "memory_store.h"
#include "platform/clock.h"
#include "services/azure_blob_service.h"
#include "services/time_off_service.h"
#include "utils/date_time_text.h"

namespace {

QByteArray selfieJpeg() {
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return jpeg;
}

// The value below which the given share of values lie (0.5: the median).
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * double(values.size() - 1) + 0.5)];
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall time and GUI-thread CPU time of one step, in milliseconds.
struct Cost {
    double wall = 0;
    double ownWork = 0;
    double wall90 = 0;  // the 90th percentile of the wall time, where a stall shows
};

struct Timings {
    Cost upload;
    Cost post;
    Cost timeOffRead;
    int refused = 0;
    // Wall time beyond the backend's own logged time, median and 90th percentile; empty without
    // the backend's log.
    std::vector<double> postBeyond, timeOffBeyond;
};

// The seeded salaried worker, clocked out: no work done is asked at the clock-out.
const QString kWorkerCard = QStringLiteral("41702301");
const QString kWorkerUserId = QStringLiteral("3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a03");

// The backend's own time of each request it logged, in the order it answered them.
std::vector<double> backendOwnTimes(const QString& log, qint64 from) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) {
        return {};
    }
    static const QRegularExpression line(QStringLiteral(" ([0-9.]+) ms$"),
                                         QRegularExpression::MultilineOption);
    std::vector<double> times;
    for (auto match = line.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();) {
        times.push_back(match.next().captured(1).toDouble());
    }
    return times;
}

QJsonObject punchBody(const Clock& clock, bool isClockIn, const QString& selfieUrl) {
    return {
        {QStringLiteral("cardId"), kWorkerCard},
        {QStringLiteral("isClockIn"), isClockIn},
        {QStringLiteral("workDone"), QString()},
        {QStringLiteral("puchType"), QStringLiteral("Salaried")},
        {QStringLiteral("siteLocation"), QStringLiteral("VIVIDERE")},
        {QStringLiteral("deviceName"), QStringLiteral("BENCH")},
        {QStringLiteral("dateTime"), toDateTimeText(clock.now())},
        {isClockIn ? QStringLiteral("SelfieInUrl") : QStringLiteral("SelfieOutUrl"), selfieUrl}};
}

bool accepted(const BackendResponse& response) {
    return response.data.toObject().value(QStringLiteral("status")) ==
           QJsonValue(QStringLiteral("success"));
}

class Meter {
  public:
    Meter() : cpu_(threadCpuMs()) { wall_.start(); }
    Cost cost() const {
        return {static_cast<double>(wall_.nsecsElapsed()) / 1e6, threadCpuMs() - cpu_};
    }

  private:
    QElapsedTimer wall_;
    double cpu_;
};

Cost medianCost(const std::vector<Cost>& costs) {
    std::vector<double> walls, own;
    for (const Cost& cost : costs) {
        walls.push_back(cost.wall);
        own.push_back(cost.ownWork);
    }
    return {percentile(walls, 0.5), percentile(own, 0.5), percentile(walls, 0.9)};
}

Timings timePunches(const DeploymentSettings& settings, int runs, const QString& backendLog) {
    SystemClock clock;
    MemoryStore store;
    AzureBlobService blobs(settings, store, clock);
    KioskBackend backend(settings, clock);
    TimeOffHttpClient timeOffClient(settings, clock);
    TimeOffService timeOff(timeOffClient);
    const QByteArray photo = selfieJpeg();
    std::vector<Cost> uploads, posts, timeOffReads;
    int refused = 0;
    const qint64 logStart = backendLog.isEmpty() ? 0 : QFile(backendLog).size();
    for (int run = 0; run < runs; ++run) {
        const Meter uploadMeter;
        const AzureBlobUploadResult upload =
            QCoro::waitFor(blobs.uploadClockSelfie(QStringLiteral("bench"), photo, true));
        uploads.push_back(uploadMeter.cost());
        if (!upload.success) {
            std::fprintf(stderr, "upload failed: %s\n",
                         qPrintable(upload.errorMessage.value_or(QString())));
        }
        const Meter postMeter;
        const BackendResponse clockIn = QCoro::waitFor(
            backend.clockInOutApiCall(punchBody(clock, true, upload.blobUrl.value_or(QString()))));
        posts.push_back(postMeter.cost());
        refused += accepted(clockIn) ? 0 : 1;
        QCoro::waitFor(
            backend.clockInOutApiCall(punchBody(clock, false, upload.blobUrl.value_or(QString()))));
        const Meter timeOffMeter;
        const auto timeOffPage = QCoro::waitFor(timeOff.getTimeOffRequests(1, kWorkerUserId));
        timeOffReads.push_back(timeOffMeter.cost());
        if (!timeOffPage) {
            std::fprintf(stderr, "time-off read failed: %s\n", qPrintable(timeOffPage.error()));
        }
    }
    Timings timings{
        medianCost(uploads), medianCost(posts), medianCost(timeOffReads), refused, {}, {}};
    // Three backend calls a run: the clock-in post, the clock-out post, the time-off read.
    const std::vector<double> own =
        backendLog.isEmpty() ? std::vector<double>() : backendOwnTimes(backendLog, logStart);
    if (own.size() == std::size_t(3 * runs)) {
        for (int run = 0; run < runs; ++run) {
            timings.postBeyond.push_back(posts[run].wall - own[3 * run]);
            timings.timeOffBeyond.push_back(timeOffReads[run].wall - own[3 * run + 2]);
        }
    } else if (!backendLog.isEmpty()) {
        std::fprintf(stderr, "the backend logged %zu requests, not %d\n", own.size(), 3 * runs);
    }
    return timings;
}

void printBeyond(const char* name, const std::vector<double>& beyond) {
    if (beyond.empty()) {
        return;
    }
    std::printf(
        "  %-18s  %7.2f ms median, %7.2f ms 90th percentile beyond the backend's own "
        "time (a stall adds about 40)\n",
        name, percentile(beyond, 0.5), percentile(beyond, 0.9));
}

void print(const Timings& timings, int runs) {
    std::printf("punch against the development backend and Azurite, median of %d punches\n", runs);
    std::printf("                      own work    network+server   wall, 90th percentile\n");
    std::printf("  selfie upload       %7.2f ms   %7.2f ms       %7.2f ms   (%lld KB JPEG)\n",
                timings.upload.ownWork, timings.upload.wall - timings.upload.ownWork,
                timings.upload.wall90, static_cast<long long>(selfieJpeg().size() / 1024));
    std::printf("  clock-in post       %7.2f ms   %7.2f ms       %7.2f ms   (%d of %d refused)\n",
                timings.post.ownWork, timings.post.wall - timings.post.ownWork, timings.post.wall90,
                timings.refused, runs);
    std::printf("  time-off page read  %7.2f ms   %7.2f ms       %7.2f ms\n",
                timings.timeOffRead.ownWork, timings.timeOffRead.wall - timings.timeOffRead.ownWork,
                timings.timeOffRead.wall90);
    std::printf(
        "  selfie upload 90th percentile %7.2f ms (goal: no stall, within Clock-In's 15 ms)\n",
        timings.upload.wall90);
    printBeyond("clock-in post", timings.postBeyond);
    printBeyond("time-off page read", timings.timeOffBeyond);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption backend(
        QStringLiteral("backend"), QStringLiteral("Backend base address."), QStringLiteral("URL"));
    const QCommandLineOption token(QStringLiteral("token"), QStringLiteral("Bearer token."),
                                   QStringLiteral("TOKEN"));
    const QCommandLineOption blobEndpoint(QStringLiteral("blob-endpoint"),
                                          QStringLiteral("Blob service address."),
                                          QStringLiteral("URL"));
    const QCommandLineOption account(QStringLiteral("account"), QStringLiteral("Storage account."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Storage key."),
                                 QStringLiteral("KEY"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Punches per place."),
                                  QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption backendLog(QStringLiteral("backend-log"),
                                        QStringLiteral("The backend's request log."),
                                        QStringLiteral("FILE"));
    options.addOptions({backend, token, blobEndpoint, account, key, runs, backendLog});
    options.process(app);
    const int count = std::max(3, options.value(runs).toInt());

    if (!options.isSet(backend) || !options.isSet(blobEndpoint)) {
        std::fprintf(stderr,
                     "usage: bench_punch --backend URL --token TOKEN --blob-endpoint URL "
                     "--account NAME --key KEY (bench/run.sh starts both services)\n");
        return 2;
    }
    DeploymentSettings settings;
    settings.backendBaseUrl = QUrl(options.value(backend));
    settings.backendAccessToken = options.value(token);
    settings.blobStorageAccountName = options.value(account);
    settings.blobStorageAccountKey = options.value(key);
    settings.blobStorageEndpoint = QUrl(options.value(blobEndpoint));
    print(timePunches(settings, count, options.value(backendLog)), count);
    return 0;
}
