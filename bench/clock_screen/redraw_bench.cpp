// The clock screen of a clock-out with the timesheet tab shown and 20 rows in it: the one-second
// tick (the new clock texts, the profile card's figures and the repaint of what they changed), and
// a full repaint of the window (goal: under 2 ms), and the repaint of one action button by itself
// (a press, or a change of its state), where a drop shadow drawn afresh would show.
//   bench_clock_screen_redraw --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTabWidget>
#include <QTimer>

#include "app/theme.h"
#include "clock_screen_scene.h"
#include "sample_time_sheet.h"
#include "widgets/button_widget.h"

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

void fullRepaint(benchmark::State& state) {
    for (auto _ : state) {
        scene->kiosk().window().repaint();
    }
    state.SetLabel("goal: under 2000 us");
}
BENCHMARK(fullRepaint)->Unit(benchmark::kMicrosecond);

void buttonRepaint(benchmark::State& state) {
    ButtonWidget* button = nullptr;
    for (ButtonWidget* shown : scene->screen()->findChildren<ButtonWidget*>()) {
        if (shown->isVisible()) {
            button = shown;
            break;
        }
    }
    if (!button) {
        state.SkipWithError("no action button is shown");
        return;
    }
    for (auto _ : state) {
        button->repaint();
    }
    state.SetLabel(button->text().toStdString());
}
BENCHMARK(buttonRepaint)->Unit(benchmark::kMicrosecond);

bool showTimeSheetTab() {
    auto* tabs = scene->screen()->findChild<QTabWidget*>(QStringLiteral("clockTabs"));
    for (int index = 0; tabs && index < tabs->count(); ++index) {
        if (tabs->tabText(index) == QStringLiteral("Time Sheet")) {
            tabs->setCurrentIndex(index);
            // Lets the page's fade-in end, so every repaint draws the table as it stays.
            const QDeadlineTimer settled(1000);
            while (!settled.hasExpired()) {
                QCoreApplication::processEvents();
            }
            return true;
        }
    }
    return false;
}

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
    if (!showTimeSheetTab()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
