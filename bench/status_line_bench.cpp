// One progress step of the status line on a shown main window, as the kernel calls it during a
// long operation: most steps inside the rate limit, and steps that each pass it and paint the
// bar (a clock that moves a whole window per step).
#include "frame/status_line.h"
#include "platform/ui/frame_window.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

struct ProgressWindow {
    ProgressWindow() {
        frame.createFrame(QStringLiteral("Bench"));
        line.create(&frame, 59393);
        line.SetupPanes(1024);
        frame.widget()->resize(1024, 600);
        frame.widget()->show();
        QApplication::processEvents();
        line.BeginProgress();
        line.SetProgressRange(1000);
        line.SetProgressStep(1);
    }
    ~ProgressWindow() { line.EndProgress(); }
    ui::FrameWindow frame;
    CStatusLine line;
};

void BM_StepProgress(benchmark::State& state) {
    ProgressWindow window;
    for (auto _ : state)
        window.line.StepProgress();
}
BENCHMARK(BM_StepProgress);

void BM_StepProgressEachPainted(benchmark::State& state) {
    ProgressWindow window;
    std::uint32_t now = 0;
    window.line.SetClock([&now] { return now += StatusRateLimit::kWindowMs; });
    for (auto _ : state)
        window.line.StepProgress();
}
BENCHMARK(BM_StepProgressEachPainted)->Unit(benchmark::kMicrosecond);

} // namespace
