// Making the system panel with the machine's fonts; its layer list on a drawing of 1000 layers.
// A full rebuild of the system panel for its largest built-in set, as a running command asks for
// it, and for a kernel list of thirty controls, on a shown main window. Between rebuilds, outside
// the timing, one pass of a real event loop deletes what the last rebuild let go and lays the bar
// out, as the program's loop does; without it each rebuild would run on the leftovers of all before.
#include "kernel_api/documents/vek32_doc.h"
#include "panels/sys_panel_controls.h"
#include "panels/sys_panel_set_table.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/ui/frame_window.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct PanelWindow {
    PanelWindow() {
        frame.createFrame(QStringLiteral("Bench"));
        panel = CreateSysPanelToolbar(*frame.initCommandBars(nullptr), QStringLiteral("System panel"));
        ui::setMainWindow(&frame);
        frame.widget()->show();
        RunEventLoopPass();
    }
    ~PanelWindow() { ui::setMainWindow(nullptr); }
    ui::MdiFrameWindow frame;
    CSysPanelToolbar* panel = nullptr;

    // One pass of the event loop: it delivers what is posted, deferred deletes too.
    static void RunEventLoopPass() { QApplication::processEvents(); }
};

// Runs the rebuild once per iteration and times it alone.
template <class Rebuild> void TimeRebuilds(benchmark::State& state, Rebuild&& rebuild) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(rebuild());
        state.PauseTiming();
        PanelWindow::RunEventLoopPass();
        state.ResumeTiming();
    }
}

int LargestSet() {
    const auto largest =
        std::max_element(SysPanelSetTable.begin(), SysPanelSetTable.end(), [](auto& a, auto& b) {
            return SysPanelSetIds(a).size() < SysPanelSetIds(b).size();
        });
    return largest->set;
}

void BM_RebuildLargestSet(benchmark::State& state) {
    PanelWindow window;
    const int set = LargestSet();
    TimeRebuilds(state, [&] { return window.panel->ShowSet(set, true); });
    state.SetLabel("set " + std::to_string(set));
}
BENCHMARK(BM_RebuildLargestSet)->Unit(benchmark::kMicrosecond);

void BM_RebuildKernelList(benchmark::State& state) {
    PanelWindow window;
    std::vector<SysPanelControlDef> list;
    for (int id : {911, 904, 903, 905, 906, 907, 909, 908, 915, 914, 956, 958, 961, 963, 960, 917, 918, 980})
        list.push_back({id, 0, 0});
    for (int id = 964; list.size() < kMaxSysPanelControls; ++id)
        list.push_back({id, 4132, 6556});
    TimeRebuilds(state, [&] { return window.panel->SetControls(list); });
}
BENCHMARK(BM_RebuildKernelList)->Unit(benchmark::kMicrosecond);

// Making the panel: every control, the font list with the machine's fonts among them.
void BM_MakePanel(benchmark::State& state) {
    ui::MdiFrameWindow frame;
    frame.createFrame(QStringLiteral("Bench"));
    ui::CommandBars* bars = frame.initCommandBars(nullptr);
    for (auto _ : state) {
        CSysPanelToolbar panel(bars);
        benchmark::DoNotOptimize(panel.FindRegisteredControl(syspanel::CtlFont));
    }
    state.SetLabel(std::to_string(SystemFontNames().size()) + " system fonts");
}
BENCHMARK(BM_MakePanel)->Unit(benchmark::kMillisecond);

// A command starting on a drawing of 1000 layers: the layer list refilled and measured.
void BM_LayerListOf1000Layers(benchmark::State& state) {
    PanelWindow window;
    DrawingContent content;
    for (int i = 0; i < 1000; ++i)
        content.layers.push_back({i, QStringLiteral("Layer number %1").arg(i), i % 256,
                                  i % 3 ? 0u : unsigned(DrawingLayer::OwnColour), 0});
    CVek32Doc document;
    document.GetDrawing() = Drawing(content);
    auto* layers = static_cast<CLayersComboBox*>(window.panel->FindRegisteredControl(syspanel::CtlLayers));
    int layer = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(layers->SetData(&document, layer++ % 1000));
}
BENCHMARK(BM_LayerListOf1000Layers)->Unit(benchmark::kMicrosecond);

} // namespace
