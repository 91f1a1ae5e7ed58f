/*
 * Carries out the application's own commands and decides which of them show enabled or checked.
 * The command table pairs these functions with command ids. An application handler fetches the
 * frame, the program object or the options for itself, while a document handler is given its
 * document. The work mostly goes on to dialogs, managers, the kernel or the PDM functions, and the
 * returned number says whether the command was handled. Commands for installed workspaces are
 * registered here in a loop instead.
 */
#include "app/app_command_handlers.h"

#include "app/addon_dialogs.h"
#include "app/app_command_ids.h"
#include "app/pdm_document_commands.h"
#include "app/pending_open.h"
#include "app/startup_seams.h"
#include "app/support_request.h"
#include "app/vek32_app.h"
#include "frame/image_documents.h"
#include "frame/main_frame.h"
#include "frame/tool_windows.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/base_construct_manager.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/shared_app_vars.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/template_folder.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_command_container.h"
#include "kernel_api/zr_options.h"
#include "library/annotations_dialog.h"
#include "library/choose_lib_dlg.h"
#include "library/clipart_view.h"
#include "library/dib_doc.h"
#include "library/draw_menu_wnd.h"
#include "library/help_window.h"
#include "library/library_ids.h"
#include "library/prototype_dialogs.h"
#include "library/prototype_override.h"
#include "library/start_page_view.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/program_folder.h"
#include "platform/core/shared_library.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/framework_text_ids.h"
#include "platform/ui/window.h"

#include <array>
#include <utility>

namespace app_cmd {

namespace {
QString AppCaption() {
    const platform::WinApp* app = platform::WinApp::Current();
    return app ? app->AppName() : QString();
}
} // namespace

int OnSupportRequest(long) {
    SendTechnicalSupportRequest();
    return 1;
}
namespace {
// Passes the arrangement message to the main frame and returns its answer, or 0 when there is no
// frame. Only tiling gives `how`, the direction; cascading and arranging icons leave it at 0.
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
    const ZRKernelModule* annotate = GlobalContainer::Instance().AnnotateModule();
    return annotate ? annotate->RunCommand() : 0;
}
// Switches the mode over, but does nothing while it is locked, which still counts as handled. When
// the mode is on, the option is set to 0 before it is switched off; when it is off, the option is
// left alone and only the mode is switched on.
int OnConstructionBase(long) {
    if (!BaseConstructManager::Unlocked())
        return 1;
    if (BaseConstructManager::Enabled())
        GetOptions().SetInt(opt::ConstructionBaseMode, 0);
    BaseConstructManager::Enable(!BaseConstructManager::Enabled());
    return 1;
}
void OnUpdateConstructionBase(CCmdUI* ui) {
    ui->enable(BaseConstructManager::Unlocked());
    ui->setCheck(BaseConstructManager::Enabled() ? 1 : 0);
}
// Opens the application's document template with an empty path and hands the result to
// SaveAfterCreatingIfNeed. With no proxy or no template nothing is created, and the command still
// counts as handled.
int OnNew(long) {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    if (ui::DocTemplate* docTemplate = proxy ? proxy->GetDocTemplate() : nullptr)
        CVek32Doc::SaveAfterCreatingIfNeed(docTemplate->OpenDocumentFile({}, true));
    return 1;
}
int OnNewFromPrototypeKind1(long) {
    // The guard puts the previous prototype back, also when the creation throws.
    CPrototypeOverride prototype(GetOptions().GetPrototypeName(1));
    // The result is computed before `prototype` is destroyed, so the whole of OnNew runs with the
    // override in place.
    return OnNew(0);
}
int OnNewFromPrototype(long) {
    CNewFromDlg dialog(nullptr, [](const QString& path) {
        CVek32App* app = GetVek32App();
        return app && app->NewDocumentFromPrototype(path) != nullptr;
    });
    dialog.Run();
    return 1;
}
int OnOpen(long) {
    CVek32App* app = GetVek32App();
    if (!app)
        return 1;
    // The previous help context is kept here and put back after either branch, so no return may be
    // added between the two calls.
    const int helpContext = app->SetHelpContext(cmd::kOpenHelpContext, {});
    // Both conditions are needed: with PdmMode 2 but neither integration on, or with an
    // integration on and another mode, the manager's ordinary OpenFile runs.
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
    // The global is emptied as it is read, so a request is served once and a second command finds
    // nothing and declines. The request is not deleted here: the opened document is written into
    // its `result` for whoever set it up.
    PendingOpenRequest* request = std::exchange(g_pPendingOpenRequest, nullptr);
    if (!request)
        return 0;
    if (GetPathFileExtension(request->path).compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        request->result = OpenImageFile(request->path, request->path, nullptr, true);
        return 1;
    }
    CVek32App* app = GetVek32App();
    if (ui::DocManager* manager = app ? app->GetDocManager() : nullptr)
        request->result = manager->OpenDocumentFile(request->path);
    ZRCartulaAPI::Instance().SetNextOpenHandle({}, {});
    return 1;
}
int OnCustomize(long) {
    if (auto* engine = dynamic_cast<CFrameToolsEngine*>(ui::mainWindow())) {
        engine->ShowCustomizeDialog();
        if (CZRTabToolBar* bar = engine->MainBar())
            bar->UpdateTabShortcuts();
    }
    return 1;
}
int OnCheckLinksWithoutDocument(long) {
    return 0;
}
int OnApiHelp(long) {
    if (!ShowHelpWindow(platform::AppendProgramPath(QStringLiteral("ostrelapi.chm")), help::Finder, 0))
        platform::ShowMessageBox(platform::LoadText(ui::text::FailedToLaunchHelp), AppCaption(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return 1;
}
int OnDocumentAccessWizard(long) {
    CVek32App* app = GetVek32App();
    if (!app || app->DocumentProtectionDisabled())
        return 0;
    const platform::SharedLibrary library =
        platform::SharedLibrary::Load(platform::AppendProgramPath(QStringLiteral("ZRDocAccess.so")));
    using Wizard = int (*)(void* owner);
    // Nothing checks the symbol's type: the cast must match the exported function, which takes the
    // owner as a plain pointer and returns an int.
    const auto wizard = reinterpret_cast<Wizard>(library.Symbol("ShowDocAccessWizard"));
    if (!wizard) {
        platform::ShowMessageBox(QStringLiteral("Cannot load module ZRDocAccess.dll"), AppCaption(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return 0;
    }
    GlobalContainer::Instance().RestoreSessionLanguage();
    CMainFrame* frame = app->MainFrame();
    return wizard(frame ? static_cast<void*>(frame->widget()) : nullptr);
}
void OnUpdateDocumentAccessWizard(CCmdUI* ui) {
    CVek32App* app = GetVek32App();
    ui->enable(app && !app->DocumentProtectionDisabled());
}
void OnUpdateAnnotationModule(CCmdUI* ui) {
    const ZRKernelModule* annotate = GlobalContainer::Instance().AnnotateModule();
    ui->enable(annotate && annotate->IsPresent());
}
int OnSharedVariables(long) {
    CVek32App* app = GetVek32App();
    const int helpContext = app ? app->SetHelpContext(cmd::kSharedVariablesHelpContext, {}) : 0;
    CSharedAppVars::RunEditDlg();
    if (app)
        app->SetHelpContext(helpContext, {});
    return 1;
}
int OnAddOnManager(long) {
    if (!GlobalContainer::Instance().EditModule())
        return 0;
    CVek32App* app = GetVek32App();
    // Running commands are cancelled before the dialog opens, and only once it is certain that the
    // edit module exists.
    if (app)
        app->CancelAllCommands(nullptr);
    const int helpContext = app ? app->SetHelpContext(addondlg::kHelpContext, {}) : 0;
    ui::Window* main = ui::mainWindow();
    CZRAppDlg(main ? main->widget() : nullptr).Run();
    if (app)
        app->SetHelpContext(helpContext, {});
    return 1;
}
// Declines, as do the two help handlers after it; their table rows carry OnUpdateUnavailable,
// which shows the commands disabled.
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
    CChooseLibDlg dialog(nullptr);
    // OK without a choice opens nothing.
    if (dialog.Run() && dialog.m_pLibrary)
        OpenLibraryWindow(dialog.m_pLibrary, nullptr, nullptr);
    return 1;
}
int OnFolderWindow(long) {
    OpenFolderWindow();
    return 1;
}
// Anything other than 0 counts as on: a stored 0 becomes 1, while 1 or 5 becomes 0. The check mark
// follows the same rule.
int OnToggleOption149(long) {
    ZROptions& options = GetOptions();
    options.SetInt(opt::PanelToggle149, options.GetInt(opt::PanelToggle149) == 0 ? 1 : 0);
    return 1;
}
int OnStartPage(long) {
    ShowStartPage();
    return 1;
}
int OnNewWindow(CVek32Doc* document) {
    new_window(document);
    return 1;
}
int OnCloseDocument(CVek32Doc* document) {
    if (!document)
        return 1;
    // False from SaveModified stops the closing, and the document stays open.
    if (!document->SaveModified())
        return 0;
    document->OnCloseDocument();
    return 1;
}
int OnDrawingAnnotations(CVek32Doc* document) {
    return RunAnnotationsCommand(document);
}
int OnSaveAsPrototype(CVek32Doc* document) {
    CVek32App* app = GetVek32App();
    const int helpContext = app ? app->SetHelpContext(cmd::kSaveAsPrototypeHelpContext, {}) : 0;
    CSaveAsPrototypeDlg dialog(nullptr);
    const bool chosen = dialog.Run() == int(platform::DialogResult::Ok);
    // Put back before the result is looked at, so a cancelled dialog restores the help context
    // too.
    if (app)
        app->SetHelpContext(helpContext, {});
    if (!chosen)
        return 0;
    QString path = dialog.m_strTargetPath;
    if (path.isEmpty()) // the user would not overwrite the prototype there
        return 1;
    // The copy leaves the drawing's own file as it was, and so its state of being modified.
    const bool wasModified = document->IsModified();
    // The flag is raised for the save whatever the state was, and the remembered state comes back
    // after it: an unmodified drawing ends unmodified.
    document->SetModifiedFlag();
    if (IsPathInProgramFolder(path)) {
        // The shipped prototypes are not the user's to change: the prototype goes to the user's copy.
        const QString oldFolder = GetOptions().GetTemplateFolder(0);
        // The template folder is read once before and once after the copying, because the copying
        // is expected to change it; the path is then moved from the first folder to the second. If
        // the copying fails, the path stays as chosen.
        if (CopyTemplateFolderToUser())
            path = MovePathToFolder(path, oldFolder, GetOptions().GetTemplateFolder(0));
    }
    document->OnSaveDocument(path);
    document->SetModifiedFlag(wasModified);
    return 1;
}
int OnSaveAs(CVek32Doc* document) {
    return SaveAsWithPdm(document);
}
int OnSaveToPdm(CVek32Doc* document) {
    return SaveIntoRepository(document);
}
int OnSavePdmBound(CVek32Doc* document) {
    return SaveWithPdm(document);
}
void OnUpdateSaveToPdm(CVek32Doc* document, CCmdUI* ui) {
    ui->enable(CanSaveIntoRepository(document));
}
void OnUpdatePdmMaterial(CVek32Doc* document, CCmdUI* ui) {
    ui->enable(CanTakeMaterial(document));
}
int OnSave(CVek32Doc* document) {
    document->DoFileSave();
    return 1;
}
int OnCheckLinks(CVek32Doc* document) {
    document->CheckLinks();
    return 1;
}
int OnPdmMaterial(CVek32Doc* document) {
    return TakeMaterialFromCatalogue(document);
}
void OnUpdateSave(CVek32Doc* document, CCmdUI* ui) {
    ui->enable(!document->IsReadOnly());
}
void OnUpdateWorkspacesOpen(CCmdUI* ui) {
    ui->enable(WSGroup().GetWorkSpaceNum() > 0);
}
void OnUpdateToggleOption149(CCmdUI* ui) {
    ui->setCheck(GetOptions().GetInt(opt::PanelToggle149) != 0 ? 1 : 0);
}
void OnUpdateUnavailable(CCmdUI* ui) {
    ui->enable(false);
}
void OnUpdateUnavailableWithDocument(CVek32Doc*, CCmdUI* ui) {
    ui->enable(false);
}

int SendToLibraryBrowser(unsigned id) {
    if (CDrawMenuWnd* menu = GetDrawingMenuWnd(); menu && menu->HasTree())
        menu->Tree()->send(ui::msg::Command, id, 0);
    return 1;
}

int OnInstalledWorkspace(unsigned id) {
    QStringList names, paths;
    CWSGroup& group = WSGroup();
    // The list is fetched again at each call, so the id is a place in the present list, and
    // `paths` must run parallel to `names`.
    group.GetInstalledWorkSpaces(names, paths);
    // With FirstInstalled at 1144, id 1146 is place 2. If the names are A, B, A, place 2 leads
    // back to the first A and so to the first path.
    const qsizetype index = qsizetype(id) - wscmd::FirstInstalled;
    if (index < 0 || index >= names.size())
        return 0;
    // The first of that exact name; one open already is not attached a second time.
    if (!group.AttachFile(paths[names.indexOf(names[index])], true))
        return 1;
    if (CDrawMenuWnd* menu = GetDrawingMenuWnd(); menu && g_wmWSViewCmd)
        menu->send(g_wmWSViewCmd, wsview::WorkspacesChanged, 0);
    return 1;
}

void OnUpdateInstalledWorkspace(CCmdUI* ui) {
    // Toolbar buttons are left as they are, since only a menu entry is tested by its text.
    if (!ui || !ui->inMenu)
        return;
    QStringList names, paths;
    WSGroup().GetInstalledWorkSpaces(names, paths);
    // The comparison respects case, so an entry "Steel" is not enabled by an installed "steel".
    ui->enable(names.contains(ui->currentText));
}

namespace {
// A handler is a plain function pointer and gets no command id, so each id needs a function of its
// own. The pack expansion makes one lambda without captures per place; the third, with n = 2, runs
// OnInstalledWorkspace(FirstInstalled + 2).
template <std::size_t... n>
constexpr std::array<ZRAppHandler, sizeof...(n)> InstalledHandlers(std::index_sequence<n...>) {
    return {[](long) { return OnInstalledWorkspace(wscmd::FirstInstalled + unsigned(n)); }...};
}
} // namespace

void RegisterInstalledWorkspaceCommands(ZRCommandContainer& container) {
    constexpr auto handlers = InstalledHandlers(std::make_index_sequence<wscmd::MaxInstalled>());
    // Place i is registered under FirstInstalled + i, the same id that handler i has built in; the
    // two must stay in step.
    for (unsigned i = 0; i < handlers.size(); ++i)
        container.RegisterCommand(std::make_unique<ZRSystemCommand>(wscmd::FirstInstalled + i, handlers[i],
                                                                    OnUpdateInstalledWorkspace),
                                  wscmd::FirstInstalled + i);
}

} // namespace app_cmd
