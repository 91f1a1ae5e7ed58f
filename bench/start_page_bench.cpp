// The start page as the program opens it at start-up: a full recent-file list and 200 prototypes
// in the template folder (10 sub-folders of 20). Measures ShowStartPage until it returns and the
// page is shown, and closes the page between runs (the window-thread cost the user waits for;
// the prototypes' pictures follow off the window's thread).
#include "drawing_folder.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/zr_options.h"
#include "library/start_page_view.h"
#include "platform/core/thread.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/recent_file_list.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFolders = 10, kPerFolder = 20;

struct Setting {
    Setting() {
        const QString root = QDir(dir.path()).absolutePath() + u'/';
        WriteDrawings(root + QStringLiteral("root%1.grb"), kPerFolder);
        for (int f = 1; f < kFolders; ++f) {
            const QString folder = root + QStringLiteral("Folder%1/").arg(f);
            QDir().mkpath(folder);
            WriteDrawings(folder + QStringLiteral("proto%1.grb"), kPerFolder);
        }
        GetOptions().SetTemplateFolder(0, root);
        frame.createFrame(QStringLiteral("Ostrel"));
        frame.show();
        ui::setMainWindow(&frame);
        manager.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        ui::setApplicationDocManager(&manager);
        for (int i = 0; i < recent.Size(); ++i)
            recent.Add(root + QStringLiteral("recent%1.grb").arg(i));
        ui::setRecentFileList(&recent);
    }
    ~Setting() {
        manager.CloseAllDocuments();
        ui::setRecentFileList(nullptr);
        ui::setApplicationDocManager(nullptr);
        ui::setMainWindow(nullptr);
    }
    QTemporaryDir dir;
    ui::MdiFrameWindow frame;
    CWSDocManager manager;
    ui::RecentFileList recent{ui::kMaxRecentFiles};
};

void BM_ShowStartPage(benchmark::State& state) {
    Setting setting;
    for (auto _ : state) {
        ShowStartPage();
        QApplication::processEvents();
        state.PauseTiming();
        for (ui::Document* page : StartPageTemplate()->GetDocuments())
            page->OnCloseDocument();
        platform::BackgroundPool().waitForDone();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["recent"] = setting.recent.Entries().size();
    state.counters["prototypes"] = kFolders * kPerFolder;
}
BENCHMARK(BM_ShowStartPage)->Unit(benchmark::kMillisecond);

} // namespace
