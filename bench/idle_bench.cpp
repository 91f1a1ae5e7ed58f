// One idle pass of the application with several open drawings: the panel's control set, the
// view's notice and the autosave scan (autosave on, nothing due, as between saves).
#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/core/program_folder.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_IdlePass(benchmark::State& state) {
    CVek32App app;
    app.GetDocManager()->AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
    CMainFrame frame;
    if (!frame.Create()) {
        state.SkipWithError("no main frame");
        return;
    }
    ui::setMainWindow(&frame);
    GetOptions().SetInt(opt::AutoSaveOn, 1);
    // Ten minutes is far longer than the loop is expected to run, so the passes measure the scan
    // and not a save.
    GetOptions().SetInt(opt::AutoSaveMinutes, 10);
    QTemporaryDir dir;
    const QString sample = platform::AppendProgramPath(QStringLiteral("%1/Plan.grb").arg(kSamplesFolder));
    for (int i = 0; i < state.range(0); ++i) {
        const QString path = dir.filePath(QStringLiteral("Drawing%1.grb").arg(i));
        // Each drawing gets its own copy, so every open has a path of its own and the shipped
        // sample is left unchanged.
        QFile::copy(sample, path);
        if (auto* doc = dynamic_cast<CVek32Doc*>(app.GetDocManager()->OpenDocumentFile(path)))
            doc->GetDrawing().addPage(QStringLiteral("Added"), 100, 100); // modified, not yet due
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(app.OnIdle(0));
    // The added pages left the documents modified; clearing the flags lets them close with no
    // changes pending.
    for (ui::Document* d : app.GetDocManager()->GetDocuments())
        d->SetModifiedFlag(false);
    // Documents are closed and pending events handled while the frame, the application and the
    // temporary folder still exist, since all three are destroyed on return.
    app.GetDocManager()->CloseAllDocuments();
    QApplication::processEvents();
    ui::setMainWindow(nullptr);
}
BENCHMARK(BM_IdlePass)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
