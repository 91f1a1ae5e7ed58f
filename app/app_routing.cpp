// The application's message map: commands that neither the kernel's command container nor the
// main frame took end here.

#include "app/about_dlg.h"
#include "app/app_command_ids.h"
#include "app/crash_report_context.h"
#include "app/settings.h"
#include "app/snap_commands.h"
#include "app/vek32_app.h"
#include "app/zr_recent_file_list.h"
#include "frame/main_frame.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "library/embedded_html_view.h"
#include "library/help_window.h"
#include "library/tutor_dlg.h"
#include "panels/info_tip.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/framework_text_ids.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/recent_file_list.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QUuid>
#include <QWidget>

namespace {

// Both bounds of each range are inclusive, and BuildMessageMap registers the two ranges with the
// same pair of handlers.
constexpr unsigned kFirstAddOnRange = 15000, kLastAddOnRange = 16999;
// This range starts at 32001 because the application's own commands end at 32000; moving the start
// down would make both claim the same ids.
constexpr unsigned kSecondAddOnRange = 32001, kLastSecondAddOnRange = 34999;
constexpr unsigned kInfoTipToggle = 1863, kInfoTipNext = 1864, kInfoTipPrev = 1865, kInfoTipReload = 1866;
constexpr unsigned kFixedWindowSize = 1868;
constexpr unsigned kTutorials = 1206;
constexpr unsigned kAbout = 57664;
constexpr unsigned kShowSelection = 8002;
constexpr unsigned kHelp = 1601, kContextHelp = 57669, kHelpCommand = 57670;
constexpr unsigned kHelpContents = 1602, kHelpIndex = 57666;
constexpr unsigned kNoTutorialsText = 41960;

// Every bit of kFullAccess must be set, so a document that grants only some of them fails. The
// pointer is used untested; both callers check for a null document first.
bool HasFullAccess(const CVek32Doc* document) {
    return (document->GetAccessPermission() & CVek32Doc::kFullAccess) == CVek32Doc::kFullAccess;
}

} // namespace

// A name with a colon, slash or backslash already says where the file is and comes back unchanged.
// A bare name is looked for beside the program: "extra.chm" becomes a path in the program folder,
// "docs/extra.chm" stays as it is.
QString ResolveHelpFileName(const QString& name) {
    for (QChar c : {QLatin1Char(':'), QLatin1Char('/'), QLatin1Char('\\')})
        if (name.contains(c))
            return name;
    return platform::AppendProgramPath(name);
}

// The handlers capture this and look up the view, document and options when they run. The map can
// therefore be built before a frame or document exists, but it must not outlive the application
// object.
void CVek32App::BuildMessageMap() {
    ui::MessageMap& map = messageMap();
    // The result of OnOpenRecentFile is dropped here: the handler answers true even when the entry
    // could not be opened.
    map.onCommandEx(ui::kFirstRecentFile, ui::kLastRecentFile, [this](unsigned id) {
        OnOpenRecentFile(id);
        return true;
    });
    map.onUpdate(ui::kFirstRecentFile, ui::kLastRecentFile, [this](ui::CommandUpdate& u) {
        // A menu slot is live only when the list has been loaded and holds an entry for that id.
        u.enable(m_recentFiles && !m_recentFiles->EntryOfCommand(u.id()).isEmpty());
    });
    for (unsigned id : {kHelp, kContextHelp, kHelpCommand})
        map.onCommand(id, [this](unsigned) { OnHelp(); });
    for (unsigned id : {kHelpContents, kHelpIndex})
        map.onCommand(id, [this](unsigned) { OnHelpContents(); });
    map.onCommand(kFirstAppCommand, kLastAppCommand, [this](unsigned id) { OnAppCommand(id); });
    map.onUpdate(kFirstAppCommand, kLastAppCommand, [this](ui::CommandUpdate& u) { OnUpdateAppCommand(u); });
    // The application commands above come first and take 31000-32000.
    for (auto [first, last] : {std::pair{kFirstAddOnRange, kLastAddOnRange},
                               std::pair{kSecondAddOnRange, kLastSecondAddOnRange}}) {
        map.onCommand(first, last, [this](unsigned id) { OnAddOnRangeCommand(id); });
        map.onUpdate(first, last, [this](ui::CommandUpdate& u) { OnUpdateAddOnRangeCommand(u); });
    }
    for (unsigned command :
         {1270u, 1271u, 1272u, 1273u, 1274u, 1275u, 1276u, 1277u, 1813u, 1997u, 1794u, 1968u, 1969u, 1970u}) {
        // The result is dereferenced at once, so FindSnapCommand must know every id in the list
        // above; a new id needs its entry there first. The lambdas copy snap because this local
        // ends with the loop pass.
        const SnapCommand snap = *FindSnapCommand(command);
        // m_controlHeld is called when the command runs, not while the map is built, so the key's
        // state at that moment counts.
        map.onCommand(command,
                      [this, snap](unsigned) { m_snaps.Toggle(GetOptions(), snap, m_controlHeld()); });
        map.onUpdate(command, [this, snap](ui::CommandUpdate& u) {
            SnapToggles::UpdateSnap(GetOptions(), snap, HasActiveView(),
                                    SnapSettingsOf(ActiveRunningCommand()), u);
        });
    }
    map.onCommand(kAllSnapsCommand, [this](unsigned) { m_snaps.ToggleAll(GetOptions()); });
    map.onUpdate(kAllSnapsCommand, [this](ui::CommandUpdate& u) {
        m_snaps.UpdateAll(HasActiveView(), SnapSettingsOf(ActiveRunningCommand()), u);
    });
    // Running this command changes nothing; only its update handler has work to do.
    map.onCommand(kSnapStateCommand, [](unsigned) {});
    map.onUpdate(kSnapStateCommand, [this](ui::CommandUpdate& u) {
        SnapToggles::UpdateState(HasActiveView(), SnapSettingsOf(ActiveRunningCommand()), u);
    });
    map.onCommand(kInfoTipToggle, [](unsigned) { GetInfoTip().Toggle(); });
    map.onCommand(kInfoTipNext, [](unsigned) { GetInfoTip().NextTip(); });
    map.onCommand(kInfoTipPrev, [](unsigned) { GetInfoTip().PrevTip(); });
    map.onCommand(kInfoTipReload, [](unsigned) { GetInfoTip().LoadTips(); });
    map.onCommand(kFixedWindowSize, [this](unsigned) { OnFixedWindowSize(); });
    map.onCommand(kTutorials, [this](unsigned) { OnTutorials(); });
    map.onCommand(kAbout, [](unsigned) { ShowAboutDialog(); });
    // The views show the drawing's selection again.
    map.onCommand(kShowSelection, [this](unsigned) {
        if (CVek32Doc* document = GetActiveDocument())
            document->DisplaySelectorState(false, false);
    });
}

// ---- Active objects

CZRView* CVek32App::ActiveView() const {
    // The view is asked of the frame on each call and not kept, so two calls may give different
    // views. Null before there is a main frame.
    return m_pMainFrame ? m_pMainFrame->FindActiveObjects().view : nullptr;
}

bool CVek32App::HasActiveView() const {
    return ActiveView() != nullptr;
}

ZRCmdMsg* CVek32App::ActiveRunningCommand() const {
    // Null without an active view. SnapSettingsOf accepts that null and passes it on, so the
    // update handlers chain the two without a test of their own.
    CZRView* view = ActiveView();
    return view ? view->GetCommand() : nullptr;
}

ZRSnapSettings* CVek32App::SnapSettingsOf(ZRCmdMsg* command) {
    return command ? command->GetSnapSettings() : nullptr;
}

// ---- Recent files

bool CVek32App::OnOpenRecentFile(unsigned id) {
    if (!m_recentFiles)
        return false;
    // An empty entry means the slot of this id is unused.
    const QString entry = m_recentFiles->EntryOfCommand(id);
    if (entry.isEmpty())
        return false;
    // An entry is either a plain file path or a PDM document's record. Only the second kind
    // parses; the first is opened by its path directly.
    const std::optional<PdmRecentEntry> pdm = ParsePdmRecentEntry(entry);
    if (!pdm) {
        if (OpenDocumentFile(entry))
            return true;
        // A file that no longer opens leaves the list, as the framework's own list does.
        m_recentFiles->Remove(int(id - ui::kFirstRecentFile));
        return false;
    }
    // Text that is no GUID yields a null id and stops here. Unlike a plain file, a PDM entry that
    // fails at this or a later step stays in the list.
    const QUuid guid = QUuid::fromString(pdm->identity);
    if (guid.isNull())
        return false;
    ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    const CartulaHandle handle = api.FindHandleByGuid(guid, 0);
    if (!handle.object)
        return false;
    QString path;
    if (!api.GetFileOfHandle(handle, path, 0))
        return false;
    // The handle is set right before the open and cleared right after it, whether or not the open
    // succeeded, so that it cannot carry over to a later, unrelated one.
    api.SetNextOpenHandle(handle, path);
    const bool opened = OpenDocumentFile(path) != nullptr;
    api.SetNextOpenHandle({}, {});
    return opened;
}

void CVek32App::LoadRecentFiles(int size) {
    // The framework's list, read from the profile, is replaced by the application's own, which
    // also holds PDM documents.
    ui::RecentFileList framework(size);
    // The profile must be read before the next line, which builds the application's list from what
    // was read.
    framework.ReadList();
    // The framework list is a local that ends with this method, so the new list must not hold on
    // to it.
    m_recentFiles = std::make_unique<CZRRecentFileList>(framework);
    m_recentFiles->SetOnChanged([this] { ShowRecentFilesInMenu(); });
    // This passes a bare pointer while m_recentFiles keeps ownership. Code that replaces or resets
    // the member must also set this pointer again.
    ui::setRecentFileList(m_recentFiles.get());
    ShowRecentFilesInMenu();
}

// Does nothing until the list, the frame, its command bars and the menu bar all exist, so it may
// be called at any point of the start.
void CVek32App::ShowRecentFilesInMenu() {
    if (!m_recentFiles || !m_pMainFrame || !m_pMainFrame->commandBars())
        return;
    ui::CommandBar* menu = m_pMainFrame->commandBars()->menuBar();
    if (!menu)
        return;
    // The menu is updated before the control is looked up below, so the hook is placed on the menu
    // as it now stands.
    m_recentFiles->UpdateMenu(*menu);
    // Built again each time the menu opens, so a PDM document gone since leaves it.
    if (ui::Control* first = menu->findControl(ui::kFirstRecentFile, true))
        first->parent()->setBeforeShow([this] { ShowRecentFilesInMenu(); });
}

// ---- Text browsers

namespace {

// Gives the profile a default only where the value is empty, so a file chosen earlier is kept.
// Both ways of running a text browser call this first.
void EnsureTemplateExplorerFile() {
    platform::WinApp* app = platform::WinApp::Current();
    if (app && app->GetProfileString(QStringLiteral("TemplatExplorer"), QStringLiteral("LastOpenFileName"))
                   .isEmpty())
        app->WriteProfileString(QStringLiteral("TemplatExplorer"), QStringLiteral("LastOpenFileName"),
                                platform::AppendProgramPath(QStringLiteral("ZRDict.mdb")));
}

} // namespace

bool CVek32App::RunTextBrowser(int browser, const QString& argument) {
    EnsureTemplateExplorerFile();
    return m_textBrowsers.Run(browser, argument, QString());
}

bool CVek32App::RunTextBrowserByHotKey(unsigned key, int keyFlags, const QString& argument,
                                       const QString& text) {
    // A negative index means that no browser has this key; the method then returns before the
    // profile is touched.
    const int browser = m_textBrowsers.FindByHotKey(key, keyFlags);
    if (browser < 0)
        return false;
    EnsureTemplateExplorerFile();
    return m_textBrowsers.Run(browser, argument, text);
}

// The answer is the number of browsers, not the previous mode.
int CVek32App::SetTextBrowsersEditMode(int value) {
    m_textBrowsers.SetEdit(value);
    return m_textBrowsers.GetCount();
}

int CVek32App::GetTextBrowserMenuTexts(QStringList& texts) const {
    m_textBrowsers.GetMenuTexts(texts);
    return m_textBrowsers.GetCount();
}

// ---- Faults in window procedures

ui::LResult CVek32App::ProcessWndProcException(std::exception_ptr fault, const ui::Message& m) {
    // Faults while a window is created or painted are left to the framework's default handling, at
    // whatever depth they occur.
    if (m.id == ui::msg::Create || m.id == ui::msg::Paint)
        return ui::defaultWndProcException(fault, m);
    // Thrown on through the window procedures that sent this message; the outermost hands it to
    // the loop's guard, as unwinding through the toolkit's frames is not safe.
    if (ui::windowProcedureDepth() > 1)
        std::rethrow_exception(fault);
    // Only the outermost window procedure gets this far. An exception_ptr can be read only by
    // throwing it again, hence the local try; anything not derived from std::exception keeps this
    // text.
    QString what = QStringLiteral("unknown exception");
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    OnLoopFault(what);
    return 0;
}

void CVek32App::OnLoopFault(const QString& what) {
    ReportRunEndingFault("CVek32App", what);
}

// ---- Help

void CVek32App::WinHelpInternal(unsigned long long data, unsigned command) {
    QWidget* mainWidget = m_pMainFrame ? m_pMainFrame->widget() : nullptr;
    // With no document open and the main window enabled, the request is replaced by topic 1, even
    // one for the index. A disabled main window, as under a modal dialog, keeps the caller's
    // topic.
    if (!GetActiveDocument() && mainWidget && mainWidget->isEnabled()) {
        data = 1;
        command = help::Context;
    }
    const QString file = m_helpFilePath.isEmpty() ? DefaultHelpFile() : m_helpFilePath;
    if (!ShowHelpWindow(file, command, data))
        platform::ShowMessageBox(platform::LoadText(ui::text::FailedToLaunchHelp), AppName(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

void CVek32App::ShowHelpTopic(int id) {
    WinHelpInternal(static_cast<unsigned long long>(id), help::Context);
}

// The active view's help context wins over m_helpContext unless it is 0, which counts as none.
void CVek32App::OnHelp() {
    int id = m_helpContext;
    if (CZRView* view = ActiveView(); view && view->GetViewHelpContext() != 0)
        id = int(view->GetViewHelpContext());
    if (m_helpFile.isEmpty()) {
        WinHelpInternal(static_cast<unsigned long long>(id), help::Context);
        return;
    }
    // WinHelpInternal takes its file from m_helpFilePath, so the special file is put there for one
    // call and the earlier path is restored after it.
    const QString previous = std::exchange(m_helpFilePath, ResolveHelpFileName(m_helpFile));
    WinHelpInternal(static_cast<unsigned long long>(id), help::Context);
    m_helpFilePath = previous;
}

void CVek32App::OnHelpContents() {
    WinHelpInternal(0, help::Index);
}

QString CVek32App::DefaultHelpFile() {
    return platform::AppendProgramPath(QStringLiteral("Help/ostrel.chm"));
}

// ---- Keys

bool CVek32App::PreTranslateMessage(const ui::Message& m) {
    if (m.id != ui::msg::KeyDown)
        return false;
    // A modifier pressed alone is not recorded: the codes from Shift through Menu are skipped. The
    // kernel call below still gets them.
    if (m.wParam < ui::key::Shift || m.wParam > ui::key::Menu)
        if (CVek32Doc* document = GetActiveDocument())
            document->PushAction(1, m.wParam, 0, 0, 0);
    return ZRCartulaAPI::Instance().PreTranslateMessage(m);
}

// ---- Tutorials and the window size

QString CVek32App::GetTutorialsFolder() const {
    // The leading colons select the global function; without them the method would call itself
    // without end.
    return ::GetTutorialsFolder();
}

bool CVek32App::DocumentProtectionDisabled() const {
    const QString key = QStringLiteral("SOFTWARE\\%1\\%2").arg(RegistryKey(), ProfileName());
    // The value must exist, be an integer and equal 1. A missing value, the text "1" or the number
    // 2 all leave protection on. The type is tested before std::get, which throws on a mismatch.
    const auto value = platform::LocalMachineHive().Value(key, QStringLiteral("DisableDocumentProtection"));
    return value && std::holds_alternative<int>(*value) && std::get<int>(*value) == 1;
}

void CVek32App::OnTutorials() {
    const QString folder = GetTutorialsFolder();
    if (folder.isEmpty()) {
        platform::ShowMessageBox(platform::LoadText(kNoTutorialsText), AppName());
        return;
    }
    const QString helpFile = g_tutorFile.isEmpty() ? QStringLiteral("ZRTutor.chm") : g_tutorFile;
    // A page in g_tutorHtmFile wins over the help file. The folder is joined without a separator
    // and so must end with one. With both globals empty and the folder "T/", the start is
    // "mk:@MSITStore:T/ZRTutor.chm".
    const QString start = g_tutorHtmFile.isEmpty() ? QStringLiteral("mk:@MSITStore:") + folder + helpFile
                                                   : folder + g_tutorHtmFile;
    CTutorDlg::ShowTutor(start);
}

void CVek32App::OnFixedWindowSize() {
    QWidget* w = m_pMainFrame ? m_pMainFrame->widget() : nullptr;
    if (!w)
        return;
    // The window leaves its maximized or minimized state first, so that the size applies to the
    // normal window.
    w->showNormal();
    w->resize(m_fixedWidth, m_fixedHeight);
    w->update();
}

// ---- Add-on ranges

void CVek32App::OnAddOnRangeCommand(unsigned id) {
    CVek32Doc* document = GetActiveDocument();
    // Without a document the command still goes through, with a null document for the add-on.
    // OnUpdateAddOnRangeCommand uses the same test, so what is enabled and what runs agree; change
    // both together.
    if (document && !HasFullAccess(document))
        return;
    // The loop does not stop at the first match: every add-on whose range holds the id gets the
    // command.
    for (CZRApplication* application : CZRApplicationManager::Instance().Applications())
        if (application && application->IsCommandInRange(id))
            application->OnCommand(document, id);
}

void CVek32App::OnUpdateAddOnRangeCommand(ui::CommandUpdate& update) {
    CVek32Doc* document = GetActiveDocument();
    // Stays false when the document lacks full access or no add-on claims the id, and the command
    // is then disabled. Otherwise the add-on alone decides its state.
    bool taken = false;
    if (!document || HasFullAccess(document))
        for (CZRApplication* application : CZRApplicationManager::Instance().Applications())
            if (application && application->IsCommandInRange(update.id())) {
                application->OnUpdateCommand(document, update);
                taken = true;
            }
    // No add-on owns the id: nothing would run.
    if (!taken)
        update.enable(false);
}
