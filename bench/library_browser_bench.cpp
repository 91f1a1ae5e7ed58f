// The library browser on a library of 10,000 drawings: opening the library node in the tree (the
// folder is listed and a node made for each drawing), showing it in the content list, and the
// window's event loop while the tree's icons, or the list's thumbnails and a drawing preview, are
// made off its thread (the longest gap between the ticks of a 10 ms timer).
#include "drawing_folder.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/ws_splitter_wnd.h"
#include "library/ws_tree_ctrl.h"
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

namespace {

constexpr int kDrawings = 10000;

// A workspace "W" with the library "Parts" on a folder of drawings, made once.
struct BigLibrary {
    BigLibrary() {
        QDir(dir.path()).mkpath("parts");
        WriteDrawings(dir.filePath("parts/M%1.grb"), kDrawings);
        QFile kws(dir.filePath("w.kws"));
        if (kws.open(QIODevice::WriteOnly))
            kws.write("OSTREL-KWS\nversion 1\nworkspace \"W\" \"\" \"\" \"\"\nlibrary \"Parts\" \"parts\"\n"
                      "end-of-workspace\n");
    }
    QTemporaryDir dir;
};

BigLibrary& Library() {
    static BigLibrary library;
    return library;
}

struct Pane {
    explicit Pane(unsigned flags = CWSViewParam::ShowTree, bool preview = false) {
        auto* workspace = new CWorkSpace;
        workspace->Attach(Library().dir.filePath("w.kws"));
        group.AddWorkSpace(workspace, true);
        options.flags = flags;
        options.previewShown = preview;
        options.previewLayout = 2;
        frame.createFrame("Bench");
        menu.createChild(&frame, 1004, "STATIC");
        menu.widget()->resize(300, 600);
        menu.SetWorkspaceGroup(&group, &options);
        frame.widget()->resize(800, 600);
        frame.widget()->show();
        QApplication::processEvents();
    }
    ~Pane() { platform::BackgroundPool().waitForDone(); }
    CWSGTreeCtrl& Tree() { return *menu.Tree(); }
    CWSGListCtrl& List() { return menu.Splitter()->treeListPane->List(); }
    // Opens the workspace and its library; the library node.
    ui::TreeItem OpenLibrary() {
        ui::TreeItem workspace = Tree().children(nullptr).front();
        Tree().expand(workspace, true);
        ui::TreeItem library = Tree().children(workspace).front();
        Tree().expand(library, true);
        return library;
    }
    CWSGroup group;
    CWSViewParam options;
    ui::FrameWindow frame;
    CDrawMenuWnd menu;
};

void BM_OpenALibraryOf10000Drawings(benchmark::State& state) {
    Library();
    Pane pane;
    for (auto _ : state) {
        pane.Tree().Rebuild(false);
        const ui::TreeItem library = pane.OpenLibrary();
        if (int(pane.Tree().children(library).size()) != kDrawings)
            state.SkipWithError("the library did not list every drawing");
    }
}
BENCHMARK(BM_OpenALibraryOf10000Drawings)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs the loop until `done`, then 200 ms more for the last answers to be shown; the longest gap
// between two ticks of a 10 ms timer and the time until done.
template <class Done> std::pair<qint64, qint64> LongestGapUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(10);
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 finished = clock.elapsed();
    while (clock.elapsed() - finished < 200)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return {longest, finished};
}

void BM_EventLoopWhileTheIconsAreDrawn(benchmark::State& state) {
    Library();
    for (auto _ : state) {
        Pane pane;
        pane.OpenLibrary();
        const auto [longest, drawn] = LongestGapUntil([&] { return !pane.Tree().ThumbnailsPending(); });
        state.counters["longest_gap_ms"] = double(longest);
        state.counters["all_icons_ms"] = double(drawn);
    }
}
BENCHMARK(BM_EventLoopWhileTheIconsAreDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListALibraryOf10000Drawings(benchmark::State& state) {
    Library();
    Pane pane(1); // large icons
    for (auto _ : state) {
        pane.Tree().Rebuild(false);
        ui::TreeItem workspace = pane.Tree().children(nullptr).front();
        pane.Tree().expand(workspace, true);
        pane.List().ShowFolder(pane.Tree().children(workspace).front(), false);
        if (pane.List().count() != kDrawings + 1)
            state.SkipWithError("the list did not show every drawing");
    }
}
BENCHMARK(BM_ListALibraryOf10000Drawings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EventLoopWhileThumbnailsAndAPreviewAreMade(benchmark::State& state) {
    Library();
    for (auto _ : state) {
        Pane pane(1, true);
        ui::TreeItem workspace = pane.Tree().children(nullptr).front();
        pane.Tree().expand(workspace, true);
        pane.List().ShowFolder(pane.Tree().children(workspace).front(), false);
        auto* preview = dynamic_cast<CWSDrawingPV*>(pane.menu.Splitter()->previewPane.get());
        if (!preview) {
            state.SkipWithError("no preview");
            return;
        }
        preview->SetFile(Library().dir.filePath("parts/M5000.grb"), true);
        const auto [longest, made] =
            LongestGapUntil([&] { return !pane.List().ThumbnailsPending() && !preview->IsLoading(); });
        state.counters["longest_gap_ms"] = double(longest);
        state.counters["all_thumbnails_ms"] = double(made);
    }
}
BENCHMARK(BM_EventLoopWhileThumbnailsAndAPreviewAreMade)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
