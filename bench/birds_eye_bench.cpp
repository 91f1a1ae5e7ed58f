// The overview pane's repaint of a page with 100,000 elements, as it happens at each new active
// view: the two views of two such drawings take turns.
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "panels/birds_eye_view.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kElements = 100000;

DrawingContent PageOfLines() {
    DrawingContent content;
    DrawingPage page{QStringLiteral("Sheet"), 420, 297, {}};
    for (int i = 0; i < kElements; ++i) {
        // Lines start in rows of 400: i = 401 gives x = 11, y = 9. The last row is 249, so the
        // largest end point is (414, 260), inside the 420 by 297 sheet.
        const double x = (i % 400) + 10, y = (i / 400 % 280) + 8;
        page.elements.push_back({static_cast<ElementId>(i + 1), {}, DrawingLine{{x, y}, {x + 5, y + 3}}});
    }
    content.pages.push_back(std::move(page));
    // The elements hold the ids 1 to 100,000, so the next free one is 100,001.
    content.nextId = kElements + 1;
    return content;
}

void BM_RepaintOverviewAtANewView(benchmark::State& state) {
    ui::MdiFrameWindow frame;
    frame.createFrame(QStringLiteral("Bench"));
    ZRBEV pane;
    pane.createChild(&frame, 1003, QStringLiteral("STATIC"));
    pane.send(ui::msg::Create);
    pane.widget()->resize(240, 180);
    frame.mainWidget()->show();
    pane.widget()->show();
    QApplication::processEvents(); // the window is shown on screen
    CVek32Doc first, second;
    first.GetDrawing() = Drawing(PageOfLines());
    second.GetDrawing() = Drawing(PageOfLines());
    CZRView firstView(&first), secondView(&second);
    bool turn = false;
    for (auto _ : state) {
        // Taking turns makes each call name a different view from the one before, starting with
        // the second.
        pane.View().OnActiveViewChanged(turn ? &firstView : &secondView);
        turn = !turn;
    }
    // Locals are destroyed in reverse order, so both views and documents go before the pane. It is
    // told that no view is active while they still exist.
    pane.View().OnActiveViewChanged(nullptr);
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_RepaintOverviewAtANewView)->Unit(benchmark::kMillisecond);

} // namespace
