// Starts the kiosk and the empty window alternately, each to its first frame, and prints the
// medians of the wall times and their ratio.
//   bench_startup [RUNS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the child's whole life, from its launch to its exit, so its tear-down after the first
// frame is included. The wait ends after 60 seconds at the latest.
double runOnce(const QString& program) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    // Lets the child's "First frame" line through to this program's error channel.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    process.waitForFinished(60000);
    return timer.nsecsElapsed() / 1e6;
}

// Of an even count this is the upper of the two middle values: index 10 of 20 sorted ones, with no
// averaging.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is no number counts as 0 and so gives 3 runs.
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 20;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString kiosk = dir + QStringLiteral("/bench_startup_kiosk_window");
    const QString empty = dir + QStringLiteral("/bench_startup_empty_window");
    runOnce(kiosk);  // warm the file cache
    runOnce(empty);
    std::vector<double> kioskTimes, emptyTimes;
    // Taking turns spreads a slow change in the machine's load over both lists.
    for (int i = 0; i < runs; ++i) {
        kioskTimes.push_back(runOnce(kiosk));
        emptyTimes.push_back(runOnce(empty));
    }
    const double kioskMedian = median(kioskTimes);
    const double emptyMedian = median(emptyTimes);
    std::printf("start-up to first frame, median of %d runs (platform %s)\n", runs,
                qEnvironmentVariable("QT_QPA_PLATFORM", "default").toUtf8().constData());
    std::printf("  kiosk home screen : %7.1f ms\n", kioskMedian);
    std::printf("  empty Qt window   : %7.1f ms\n", emptyMedian);
    std::printf("  ratio             : %7.2f (goal: under 1.5)\n", kioskMedian / emptyMedian);
    return 0;
}
