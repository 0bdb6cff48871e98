// The clock screen's one-second tick with 20 timesheet rows: the new clock texts, the profile
// card's figures and the repaint of what they changed.
//   bench_clock_screen_redraw --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include "app/theme.h"
#include "clock_screen_scene.h"
#include "sample_time_sheet.h"

namespace {

QJsonArray twentyRows() {
    QJsonArray rows;
    while (rows.size() < 20) {
        for (const QJsonValue& row : sampleTimeSheetRows()) {
            rows.append(row);
        }
    }
    while (rows.size() > 20) {
        rows.removeLast();
    }
    return rows;
}

ClockScreenScene* scene = nullptr;

void clockTick(benchmark::State& state) {
    QTimer* tick = scene->screen()->findChild<QTimer*>(QStringLiteral("clockTimer"));
    for (auto _ : state) {
        scene->kiosk().clock().advance(1000);
        QMetaObject::invokeMethod(tick, "timeout");
        QCoreApplication::processEvents();
    }
}
BENCHMARK(clockTick)->Unit(benchmark::kMicrosecond);

// The tick followed by a repaint of the whole window: an upper bound for what a tick costs.
void clockTickWithFullRepaint(benchmark::State& state) {
    QTimer* tick = scene->screen()->findChild<QTimer*>(QStringLiteral("clockTimer"));
    for (auto _ : state) {
        scene->kiosk().clock().advance(1000);
        QMetaObject::invokeMethod(tick, "timeout");
        scene->kiosk().window().repaint();
    }
}
BENCHMARK(clockTickWithFullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::apply(app);
    Durations durations;
    durations.clockRefresh = std::chrono::hours(1);  // the benchmark drives the ticks
    ClockScreenScene clockScreen(ClockScreenScene::record(false), twentyRows(), durations);
    if (!clockScreen.open()) {
        return 1;
    }
    scene = &clockScreen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
