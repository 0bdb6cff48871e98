// A punch ends by pushing "/" again; the home screen pushed that way shows one frame and unwinds
// the stack to the bottom home screen. Times that push until only the bottom one is left.
//   bench_pushed_home --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/theme.h"
#include "test_http_server.h"
#include "test_kiosk.h"

namespace {

TestKiosk* kiosk = nullptr;

void pushedHomeUnwinds(benchmark::State& state) {
    for (auto _ : state) {
        kiosk->navigator().pushNamed(QStringLiteral("/"));
        while (kiosk->navigator().depth() > 1) {
            QCoreApplication::processEvents();
        }
        // The popped screen is deleted later; that is part of its cost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(pushedHomeUnwinds)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::apply(app);
    TestHttpServer server;
    TestKiosk testKiosk(server.baseUrl(), Durations{});
    if (!testKiosk.show()) {
        return 1;
    }
    kiosk = &testKiosk;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
