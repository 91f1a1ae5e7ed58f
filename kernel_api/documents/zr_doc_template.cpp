/*
 * Supplies the factories that build a drawing document, its child frame and its tab view, and
 * opens further windows through the template a document belongs to. A file picked in the chooser
 * goes through the installed road, or through the manager's own open when none is set.
 */
#include "kernel_api/documents/zr_doc_template.h"

#include "kernel_api/documents/document_message_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/framework_text_ids.h"

#include <QFileInfo>

CZRDocTemplate::CZRDocTemplate(unsigned resourceId)
    : ui::DocTemplate(
          resourceId, ZRGetMessage(msgid::UntitledDrawing), [] { return std::make_unique<CVek32Doc>(); },
          [] { return std::make_unique<CChildFrame>(); },
          [](ui::Document* document) {
              // The cast gives null for a document of another class, and the view is then built
              // without a document.
              return std::make_unique<CZRTabView>(dynamic_cast<CVek32Doc*>(document));
          }) {}

bool CZRDocTemplate::OpensFramesMaximized() const {
    return GlobalContainer::Instance().MdiMaximized();
}

ui::DocChildFrame* new_window(CVek32Doc* document) {
    ui::DocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    return docTemplate ? docTemplate->CreateNewFrame(document) : nullptr;
}

QString OpenFileStartFolder(const QString& activeDrawingPath) {
    if (!activeDrawingPath.isEmpty())
        return QFileInfo(activeDrawingPath).absolutePath();
    return platform::AppendProgramPath(QString::fromLatin1(kSamplesFolder));
}

ui::Document* CWSDocManager::OpenFile() {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    // Without a program object or an active drawing the path stays empty, which makes the chooser
    // start in the samples folder.
    const CVek32Doc* active = proxy ? proxy->GetActiveDocument() : nullptr;
    const QString path = platform::CurrentUserInteraction().ChooseFile(
        {nullptr, platform::LoadText(ui::text::OpenCaption),
         OpenFileStartFolder(active ? active->GetPathName() : QString()),
         ZRGetMessage(msgid::DrawingFilter)});
    if (path.isEmpty())
        return nullptr;
    return m_openRoad ? m_openRoad(path) : OpenDocumentFile(path);
}

bool CChildFrame::OnCloseCommand() {
    // A view of another class, or one without a document, has no command to end here, and the
    // close is still allowed.
    if (auto* view = dynamic_cast<CZRView*>(GetView()); view && view->GetDocument())
        view->GetDocument()->DeleteCommand(true, view);
    return true;
}
