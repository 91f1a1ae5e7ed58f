#include "app/app_command_handlers.h"

#include "app/app_command_ids.h"
#include "app/pending_open.h"
#include "app/startup_seams.h"
#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/window.h"

#include <utility>

namespace app_cmd {

int OnSupportRequest(long) {
    return 0;
}
namespace {
int ArrangeWindows(ui::MsgId arrangement, ui::WParam how = 0) {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->ArrangeWindows(arrangement, how) : 0;
}
} // namespace

int OnTileHorizontal(long) {
    return ArrangeWindows(ui::msg::MdiTile, ui::mditile::Horizontal);
}
int OnCascade(long) {
    return ArrangeWindows(ui::msg::MdiCascade);
}
int OnArrangeIcons(long) {
    return ArrangeWindows(ui::msg::MdiIconArrange);
}
int OnTileVertical(long) {
    return ArrangeWindows(ui::msg::MdiTile, ui::mditile::Vertical);
}
int OnAnnotationModule(long) {
    return 0;
}
int OnConstructionBase(long) {
    return 0;
}
int OnNew(long) {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    if (ui::DocTemplate* docTemplate = proxy ? proxy->GetDocTemplate() : nullptr)
        CVek32Doc::SaveAfterCreatingIfNeed(docTemplate->OpenDocumentFile({}, true));
    return 1;
}
int OnNewFromPrototypeKind1(long) {
    return 0;
}
int OnNewFromPrototype(long) {
    return 0;
}
int OnOpen(long) {
    CVek32App* app = GetVek32App();
    if (!app)
        return 1;
    const int helpContext = app->SetHelpContext(cmd::kOpenHelpContext, {});
    const bool pdmOpens = GetOptions().GetInt(opt::PdmMode) == 2 &&
                          (ZRCartulaAPI::Instance().IsOn() || Tessel().IsIntegrationOn());
    if (pdmOpens) {
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::msg::Command, cmd::ID_PDM_OPEN);
    } else {
        // A file chosen here belongs to no PDM document.
        ZRCartulaAPI::Instance().SetNextOpenHandle({}, {});
        if (CWSDocManager* manager = app->GetWSDocManager())
            manager->OpenFile();
    }
    app->SetHelpContext(helpContext, {});
    return 1;
}
int OnPendingOpen(long) {
    PendingOpenRequest* request = std::exchange(g_pPendingOpenRequest, nullptr);
    if (!request)
        return 0;
    if (GetPathFileExtension(request->path).compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        OpenImageFile(request->path, request->path);
        return 1;
    }
    CVek32App* app = GetVek32App();
    if (ui::DocManager* manager = app ? app->GetDocManager() : nullptr)
        request->result = manager->OpenDocumentFile(request->path);
    ZRCartulaAPI::Instance().SetNextOpenHandle({}, {});
    return 1;
}
int OnCustomize(long) {
    return 0;
}
int OnCheckLinksWithoutDocument(long) {
    return 0;
}
int OnApiHelp(long) {
    return 0;
}
int OnDocumentAccessWizard(long) {
    return 0;
}
int OnSharedVariables(long) {
    return 0;
}
int OnAddOnManager(long) {
    return 0;
}
int OnMacro(long) {
    return 0;
}
int OnFeaHelp(long) {
    return 0;
}
int OnDynamicsHelp(long) {
    return 0;
}
int OnLibraryWindow(long) {
    return 0;
}
int OnFolderWindow(long) {
    return 0;
}
int OnToggleOption149(long) {
    return 0;
}
int OnStartPage(long) {
    return 0;
}
int OnRestoreDefaultProfile(long) {
    return 0;
}
int OnCustomizeProfiles(long) {
    return 0;
}
int OnNewWindow(CVek32Doc* document) {
    new_window(document);
    return 1;
}
int OnCloseDocument(CVek32Doc* document) {
    if (!document)
        return 1;
    if (!document->SaveModified())
        return 0;
    document->OnCloseDocument();
    return 1;
}
int OnDrawingAnnotations(CVek32Doc*) {
    return 0;
}
int OnSaveAsPrototype(CVek32Doc*) {
    return 0;
}
int OnSaveAs(CVek32Doc* document) {
    document->DoSave({});
    return 1;
}
int OnSaveToPdm(CVek32Doc*) {
    return 0;
}
int OnSavePdmBound(CVek32Doc*) {
    return 0;
}
int OnSave(CVek32Doc* document) {
    document->DoFileSave();
    return 1;
}
int OnCheckLinks(CVek32Doc*) {
    return 0;
}
int OnPdmMaterial(CVek32Doc*) {
    return 0;
}
void OnUpdateSave(CVek32Doc* document, CCmdUI* ui) {
    ui->enable(!document->IsReadOnly());
}
void OnUpdateUnavailable(CCmdUI* ui) {
    ui->enable(false);
}
void OnUpdateUnavailableWithDocument(CVek32Doc*, CCmdUI* ui) {
    ui->enable(false);
}

} // namespace app_cmd
