// The cost of one command id through the main frame's whole routing chain.

#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/zr_command_container.h"

#include <benchmark/benchmark.h>

namespace {

// A command that does almost nothing, so the time measured is nearly all routing. Run ignores its
// arguments, counts the call and returns 1 through the comma operator.
class CountingCommand : public ZRDocumentCommand {
public:
    CountingCommand() : ZRDocumentCommand(1, nullptr, nullptr) { m_bKeepsRunningCommands = 1; }
    int Run(CVek32Doc*, long) override { return ++runs, 1; }
    long runs = 0;
};

void BM_RouteDocumentCommand(benchmark::State& state) {
    CMainFrame frame;
    frame.Create();
    CVek32Doc doc;
    ui::MdiChildWindow child;
    CZRView view(&doc, true);
    child.create(&frame, "Drawing1");
    view.createChild(&child, 1, "View");
    // The active view and the activated child give the frame a current document for the command to
    // reach.
    child.setActiveView(&view);
    frame.activateChild(&child);
    constexpr unsigned id = 4100;
    // The container takes ownership of the command, under the same id that the loop sends.
    GetGlobalCommandContainer().RegisterCommand(std::make_unique<CountingCommand>(), id);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.send(ui::msg::Command, id, 0));
}
BENCHMARK(BM_RouteDocumentCommand);

// The frame has no child window or document here, and this benchmark registers no command for
// 4999.
void BM_RouteUnknownCommand(benchmark::State& state) {
    CMainFrame frame;
    frame.Create();
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.send(ui::msg::Command, 4999, 0));
}
BENCHMARK(BM_RouteUnknownCommand);

} // namespace
