// The drawing menu's tree on a library of 10,000 drawings: opening the library node (the folder
// is listed and a node made for each drawing), and the window's event loop while the drawings'
// icons are drawn off its thread (the longest gap between the ticks of a 10 ms timer).
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/ws_tree_ctrl.h"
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
        const QByteArray drawing = "OSTREL-GRB\nversion 1\nnext-id 3\nvariables 0\npages 1\n"
                                   "page \"Sheet 1\" 297 210 2\nline 1 0 0 0 10 10 200 150\n"
                                   "circle 2 0 0 0 150 100 40\nend\n";
        for (int i = 0; i < kDrawings; ++i) {
            QFile file(dir.filePath(QString("parts/M%1.grb").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(drawing);
        }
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
    Pane() {
        auto* workspace = new CWorkSpace;
        workspace->Attach(Library().dir.filePath("w.kws"));
        group.AddWorkSpace(workspace, true);
        options.flags = 0;
        frame.createFrame("Bench");
        menu.createChild(&frame, 1004, "STATIC");
        menu.SetWorkspaceGroup(&group, &options);
        frame.widget()->resize(800, 600);
        frame.widget()->show();
        QApplication::processEvents();
    }
    ~Pane() { QThreadPool::globalInstance()->waitForDone(); }
    CWSGTreeCtrl& Tree() { return *menu.Tree(); }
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

void BM_EventLoopWhileTheIconsAreDrawn(benchmark::State& state) {
    Library();
    for (auto _ : state) {
        Pane pane;
        pane.OpenLibrary();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(10);
        // Until every icon is drawn, then long enough for the last ones to be shown.
        while (QThreadPool::globalInstance()->activeThreadCount() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const qint64 drawn = clock.elapsed();
        while (clock.elapsed() - drawn < 200)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        state.counters["longest_gap_ms"] = double(longest);
        state.counters["all_icons_ms"] = double(clock.elapsed());
    }
}
BENCHMARK(BM_EventLoopWhileTheIconsAreDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
