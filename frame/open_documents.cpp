// The drawings open at the close, listed in the profile's "OpenDocuments" section and opened
// again at the next start.
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "platform/core/win_app.h"
#include "platform/ui/doc_template.h"

#include <QApplication>
#include <QCursor>

namespace {

const QString kOpenDocuments = QStringLiteral("OpenDocuments");
const QString kCount = QStringLiteral("Count");

// Index 0 gives "Document0"; saving and reopening both build their entry names here.
QString DocumentEntry(int index) {
    return QStringLiteral("Document%1").arg(index);
}

bool Reopening() {
    return GetOptions().GetInt(opt::ReopenDocuments) != 0;
}

} // namespace

// With the option off the list stays empty and a count of 0 is written, so an older list is not
// opened later.
void CMainFrame::SaveOpenDocuments() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    QStringList paths;
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    if (ui::DocTemplate* drawings = application && Reopening() ? application->GetDocTemplate() : nullptr)
        for (ui::Document* document : drawings->GetDocuments())
            if (auto* drawing = dynamic_cast<CVek32Doc*>(document);
                drawing && !drawing->GetPathName().isEmpty())
                paths << drawing->GetPathName();
    // The count bounds what is read back: after 5 paths and then 2, the entries from "Document2"
    // on may remain but are ignored.
    app->WriteProfileInt(kOpenDocuments, kCount, static_cast<int>(paths.size()));
    for (int i = 0; i < paths.size(); ++i)
        app->WriteProfileString(kOpenDocuments, DocumentEntry(i), paths[i]);
}

void CMainFrame::ReopenDocuments() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    // Read before the reset below, which would otherwise lose it.
    const int count = Reopening() ? app->GetProfileInt(kOpenDocuments, kCount, 0) : 0;
    // Reset before anything opens: a start that crashes while reopening does not repeat it.
    app->WriteProfileInt(kOpenDocuments, kCount, 0);
    if (count <= 0)
        return;
    // Set after the early return, so each override is paired with the restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < count; ++i)
        if (const QString path = app->GetProfileString(kOpenDocuments, DocumentEntry(i), QString());
            !path.isEmpty())
            GetFrameHost().OpenDocumentFile(path);
    QApplication::restoreOverrideCursor();
}
