// The recovery copy of the largest sample drawing after a change: the time the window's thread
// spends at idle (taking the content and handing it to the writer), and the whole copy with its
// write to disk and the journal.
#include "kernel_api/diagnostics/crash_journal.h"
#include "kernel_api/diagnostics/recovery_copies.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "platform/core/program_folder.h"
#include "platform/ui/frame_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString LargestSample() {
    const QDir samples(platform::AppendProgramPath(QString::fromLatin1(kSamplesFolder)));
    // QDir::Size sorts the largest first, so the front entry is the one wanted. With no samples
    // the path is empty, and the benchmarks then skip on a null document.
    const QFileInfoList files = samples.entryInfoList({"*.grb"}, QDir::Files, QDir::Size);
    return files.isEmpty() ? QString() : files.front().absoluteFilePath();
}

// Holds an open document with the journal running around it. The members are destroyed in reverse
// order after the destructor body, so the temporary folder outlasts the manager and the frame.
struct OpenDrawing {
    OpenDrawing() {
        frame.createFrame("Bench");
        ui::setMainWindow(&frame);
        manager.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        CrashJournal::Instance().Start(dir.filePath("Recovery"), "Bench");
        const QString path = dir.filePath("Largest.grb");
        // The benchmark opens and changes a copy in its own folder, which leaves the sample as it
        // was.
        QFile::copy(LargestSample(), path);
        // The cast gives null when the opening fails or yields another document type, so callers
        // check doc before use.
        doc = dynamic_cast<CVek32Doc*>(manager.OpenDocumentFile(path));
    }
    ~OpenDrawing() {
        manager.CloseAllDocuments();
        // Writes still under way must end before the journal is finished and the folder holding
        // the copies is removed.
        CZRRecoveryCopies::Instance().WaitForWrites();
        CrashJournal::Instance().Finish();
        ui::setMainWindow(nullptr);
    }
    // The counter gives the variable a new value on each call (1, then 2), so every update meets a
    // changed drawing.
    void Change() { doc->GetDrawing().setVariable("bench", double(++changes)); }

    QTemporaryDir dir;
    ui::MdiFrameWindow frame;
    CWSDocManager manager;
    CVek32Doc* doc = nullptr;
    int changes = 0;
};

void BM_RecoveryCopyWindowThread(benchmark::State& state) {
    OpenDrawing open;
    if (!open.doc) {
        state.SkipWithError("no sample drawing");
        return;
    }
    const std::vector<CVek32Doc*> drawings{open.doc};
    for (auto _ : state) {
        state.PauseTiming();
        // Waiting here, with the clock stopped, keeps the previous iteration's write from
        // overlapping the update being timed.
        CZRRecoveryCopies::Instance().WaitForWrites();
        open.Change();
        state.ResumeTiming();
        CZRRecoveryCopies::Instance().Update(drawings);
    }
}
BENCHMARK(BM_RecoveryCopyWindowThread);

void BM_RecoveryCopyOnDisk(benchmark::State& state) {
    OpenDrawing open;
    if (!open.doc) {
        state.SkipWithError("no sample drawing");
        return;
    }
    const std::vector<CVek32Doc*> drawings{open.doc};
    for (auto _ : state) {
        open.Change();
        CZRRecoveryCopies::Instance().Update(drawings);
        // The wait is inside the timing here, so the iteration lasts until the writer is done, not
        // just until the content is handed over.
        CZRRecoveryCopies::Instance().WaitForWrites();
    }
}
BENCHMARK(BM_RecoveryCopyOnDisk);

} // namespace
