// A refill of the diagnostics list with 10,000 errors, flat and grouped by element (five errors
// per element), as a drawing's regeneration asks for it.
#include "kernel_api/documents/vek32_doc.h"
#include "panels/diagnostics_window.h"
#include "platform/ui/frame_window.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kErrors = 10000;

void BM_RefillErrors(benchmark::State& state) {
    const bool grouped = state.range(0) != 0;
    ui::MdiFrameWindow frame;
    frame.createFrame(QStringLiteral("Bench"));
    CErrorWnd pane;
    pane.createChild(&frame, 1005, QStringLiteral("STATIC"));
    CVek32Doc document;
    ContainerErrors container(&document);
    for (int key = 1; key <= kErrors; ++key) {
        errorData error;
        error.message = QStringLiteral("Error %1").arg(key);
        error.elementName = QStringLiteral("Line %1").arg(key / 5);
        error.kind = key % 3;
        error.elements = {static_cast<ZRObjectID>(key / 5 + 1), static_cast<ZRObjectID>(key)};
        container.Errors().emplace(key, std::move(error));
    }
    CZRDiagnosticsWindowControl control(&container);
    control.CreateReport(&pane);
    // The report and its grouping are set up before the loop, so the time covers refills alone.
    control.SetGroupByElement(grouped);
    for (auto _ : state) {
        control.Refill();
        benchmark::DoNotOptimize(control.rowCount());
    }
    state.SetLabel(grouped ? "grouped" : "flat");
    // Counts errors rather than rows, so the flat and grouped rates can be compared directly.
    state.SetItemsProcessed(state.iterations() * kErrors);
}
BENCHMARK(BM_RefillErrors)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
