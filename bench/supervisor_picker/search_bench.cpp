// The supervisor picker at its cap of 500, open: one keystroke in the search field, filtered
// and laid out, and the list built for a new list of 500.
//   bench_supervisor_search --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "app/theme.h"
#include "models/capped_list.h"
#include "widgets/common/network_pictures.h"
#include "widgets/supervisor_searchable_dropdown.h"

namespace {

QList<SupervisorModel> supervisors() {
    QList<SupervisorModel> list;
    for (int i = 0; i < kMaxSupervisors; ++i) {
        list.append({QStringLiteral("s-%1").arg(i), QStringLiteral("Supervisor %1").arg(i), {}});
    }
    return list;
}

struct OpenPicker {
    NetworkPictures pictures{5};
    SupervisorSearchableDropdown picker{pictures, QUrl()};

    OpenPicker() {
        picker.resize(800, 400);
        picker.setSupervisors(supervisors());
        picker.show();
        picker.setExpanded(true);
        QCoreApplication::processEvents();
    }
};

void keystrokeAtTheCap(benchmark::State& state) {
    OpenPicker open;
    auto* search = open.picker.findChild<QLineEdit*>(QStringLiteral("supervisorSearch"));
    bool typed = false;
    for (auto _ : state) {
        search->setText(typed ? QString() : QStringLiteral("7"));
        typed = !typed;
        open.picker.grab();  // lays out and paints what is shown
    }
}
BENCHMARK(keystrokeAtTheCap)->Unit(benchmark::kMillisecond);

void newListAtTheCap(benchmark::State& state) {
    OpenPicker open;
    const QList<SupervisorModel> list = supervisors();
    for (auto _ : state) {
        open.picker.setSupervisors(list);
        open.picker.grab();
    }
}
BENCHMARK(newListAtTheCap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::apply(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
