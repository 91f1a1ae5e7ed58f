// A clip-art pane on a folder of 10,000 drawings: listing it (a row for each drawing, in order),
// and the window's event loop while all their thumbnails are made off its thread (the time to
// the last thumbnail and the longest gap between the ticks of a 10 ms timer).
#include "drawing_folder.h"
#include "library/ca_list_ctrl.h"
#include "library/clipart_view.h"
#include "platform/core/thread.h"
#include "platform/ui/frame_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDrawings = 10000;

// The folder of drawings, made once.
struct BigFolder {
    BigFolder() { WriteDrawings(dir.filePath("part%1.grb"), kDrawings); }
    QString Path() const { return QDir(dir.path()).absolutePath() + u'/'; }
    QTemporaryDir dir;
};

BigFolder& Folder() {
    static BigFolder folder;
    return folder;
}

// A folder pane of the style in a shown frame; its list is made and the folder listed when
// `fill` runs.
struct Pane {
    explicit Pane(int style) : view(Folder().Path()) {
        view.style = style;
        frame.createFrame("Bench");
        view.createChild(&frame, 11000, "STATIC");
        view.widget()->resize(400, 600);
        frame.widget()->resize(800, 600);
        frame.widget()->show();
        QApplication::processEvents();
    }
    ~Pane() { platform::BackgroundPool().waitForDone(); }
    bool Fill() { return view.CreateContent(nullptr) && view.listCtrl->count() == kDrawings; }
    ui::FrameWindow frame;
    CClipartView view;
};

void BM_FillAPaneOf10000Drawings(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        Pane pane(int(state.range(0)));
        QElapsedTimer clock;
        clock.start();
        if (!pane.Fill())
            state.SkipWithError("the pane did not list every drawing");
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        pane.view.listCtrl->CancelThumbnails();
    }
}
BENCHMARK(BM_FillAPaneOf10000Drawings)
    ->Arg(1)
    ->Arg(0)
    ->Arg(3) // the list style: every row as wide as the longest label
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ThumbnailsOf10000Drawings(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        Pane pane(int(state.range(0)));
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        if (!pane.Fill())
            state.SkipWithError("the pane did not list every drawing");
        const qint64 filled = clock.elapsed();
        last = filled;
        tick.start(10);
        while (pane.view.listCtrl->ThumbnailsPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const qint64 done = clock.elapsed();
        state.counters["fill_ms"] = double(filled);
        state.counters["last_thumbnail_ms"] = double(done);
        state.counters["longest_gap_ms"] = double(longest);
        state.SetIterationTime(double(done) / 1000);
    }
}
BENCHMARK(BM_ThumbnailsOf10000Drawings)
    ->Arg(1)
    ->Arg(0)
    ->Arg(3) // the list style: every row as wide as the longest label
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
