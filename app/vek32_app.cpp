/*
 * Runs the application's life from framework start-up through document opening to shutdown.
 * InitInstance sets up the kernel services, creates the main frame and document manager, then
 * chooses between start page and shell command. CreateMainFrame fills the frame host with
 * callbacks, which is how the frame reaches the application. Opening by path, whether from the
 * command line, another instance or a pending DDE command, converges on OpenDocumentFile, which
 * sends a command to the main window and so needs one to exist. A pending DDE command is stored
 * before start-up, given its PDM handle by ConnectCartula and carried out as the last start-up
 * step.
 */
#include "app/vek32_app.h"

#include "app/app_command_ids.h"
#include "app/app_proxy_parts.h"
#include "app/automation_server.h"
#include "app/command_line_info.h"
#include "app/crash_recovery.h"
#include "app/crash_report_context.h"
#include "app/dde_command.h"
#include "app/delayed_actions.h"
#include "app/edition.h"
#include "app/instance_channel.h"
#include "app/pending_open.h"
#include "app/profile_page.h"
#include "app/program_globals.h"
#include "app/server_app_proxy.h"
#include "app/splash_wnd.h"
#include "app/start_decision.h"
#include "app/startup_seams.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/profiles.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "library/prototype_override.h"
#include "library/start_page_view.h"
#include "panels/birds_eye_view.h"
#include "panels/diagnostics_window.h"
#include "panels/macro_window.h"
#include "panels/property_window.h"
#include "panels/variables_window.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/window.h"

#include "platform/ui/recent_file_list.h"
#include "platform/ui/view.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <utility>

namespace {

constexpr char kHelpSection[] = "Help";
constexpr char kHelpPathEntry[] = "Path";
constexpr char kSetupHelpPath[] = "SetupHelpPath";
constexpr qsizetype kMaxSetupHelpPath = 255;
constexpr char kTraceVariable[] = "OSTREL_STRING_ID";
constexpr qsizetype kMaxTraceValue = 255;
constexpr char kCartulaEntry[] = "CARTULA";
constexpr char kCartulaVersionEntry[] = "CARTULA_VERSION";
// The PDM product versions before 12, in the order they are looked for.
constexpr std::array<unsigned, 3> kOldCartulaVersions{11, 10, 0x8000000B};
// Splits the two PDM connections in ConnectCartula: 11 goes to ZRCartulaAPI, 12 to Tessel. The
// version is compared as a signed int, so a value with its top bit set is negative and also counts
// as below 12.
constexpr int kFirstTesselVersion = 12;

// The window messages shared with the kernel; the second is the library browser's own.
bool RegisterWindowMessages() {
    // Pairs each message name with the global that receives its id. The ids have no usable value
    // until this has run, so InitInstance calls it before it creates windows.
    const std::array<std::pair<const char*, unsigned*>, 5> messages{{
        {"WM_ZRCOMMAND", &wm_ZRCommand},
        {"WM_WSVIEWCMD", &g_wmWSViewCmd},
        {"WM_ZRDROPFRAG", &wm_ZRDropFrag},
        {"WM_ZRSELCHANGED", &wm_ZRSelChanged},
        {"WM_ZRBEGINDRAGOBJECT", &wm_ZRBeginDragObject},
    }};
    for (const auto& [name, id] : messages) {
        *id = ui::registerMessage(QLatin1String(name));
        // The first failure ends the loop. Ids stored before it stay set, and start-up stops in
        // InitInstance.
        if (*id == 0)
            return false;
    }
    return true;
}

} // namespace

// The cast also gives null when the current application is of another class, so callers must check
// the result.
CVek32App* GetVek32App() {
    return dynamic_cast<CVek32App*>(platform::WinApp::Current());
}

CVek32App::CVek32App()
    : m_controlHeld([] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }),
      m_proxyParts(std::make_unique<AppProxyParts>(*this)), m_pDocManager(std::make_unique<CWSDocManager>()) {
    BuildMessageMap();
}

// The toolkit's globals are plain pointers to objects owned here, so they must be withdrawn before
// the members are destroyed. Each pointer is compared first, which leaves alone one that another
// application object has installed since.
CVek32App::~CVek32App() {
    if (ui::applicationTarget() == this)
        ui::setApplicationTarget(nullptr);
    if (ui::recentFileList() == m_recentFiles.get())
        ui::setRecentFileList(nullptr);
    if (ui::applicationDocManager() == m_pDocManager.get())
        ui::setApplicationDocManager(nullptr);
    // These two handlers are lambdas that capture this. They cannot be compared with what was
    // installed, so they are cleared unconditionally.
    ui::setApplicationPreTranslate({});
    ui::setWndProcExceptionHandler({});
    if (GetServerAppProxyTargets().appParts == m_proxyParts.get())
        GetServerAppProxyTargets().appParts = nullptr;
}

// The order of the steps matters: message ids and options come before the windows, the frame
// before the steps that dereference m_pMainFrame, and the session finish before documents open.
// Returning false ends start-up, and the unique_ptr members release what was built so far.
bool CVek32App::InitInstance() {
    if (!platform::WinApp::InitInstance())
        return false;
    if (!RegisterWindowMessages())
        return false;
    // Also for an application made without the program's globals (tests): the classes saved
    // layouts and archives name.
    AddProgramRuntimeClasses();
    RegisterProfilePage();
    FrameworkCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // Holds IsStarted at false while the frame is being built, because the frame can ask for it
    // through the host callback.
    m_started = 0;

    LoadAddOnApplications();
    LoadTextBrowsers();
    // Add-ons start in two passes: this one runs before the main frame exists, the one with false
    // after the frame, document manager and automation server are in place.
    StartAddOnApplications(true);
    MarkOptionsAddOn();
    LoadIcons();
    SetHelpPath();
    // Qt widgets need no switch to host other controls.
    InitializeWorkspaceGroup();
    // A set variable overrides the current trace setting in both directions: exactly "1" turns
    // tracing on, and another value such as "0" or "10" turns it off. An unset variable leaves the
    // setting as it was.
    if (qEnvironmentVariableIsSet(kTraceVariable))
        g_bTraceMessages = qEnvironmentVariable(kTraceVariable).left(kMaxTraceValue) == "1";

    // Held locally until the frame exists, so a failed CreateMainFrame destroys it on return.
    // Ownership passes to the document manager in AddDocTemplate.
    auto docTemplate = std::make_unique<CZRDocTemplate>(GetDocTemplateId());
    GetServerAppProxyTargets().appParts = m_proxyParts.get();
    // The target and both handlers are installed before the frame is created, so that messages
    // arising during its creation already reach them.
    ui::setApplicationTarget(this);
    ui::setApplicationPreTranslate([this](const ui::Message& m) { return PreTranslateMessage(m); });
    ui::setWndProcExceptionHandler(
        [this](std::exception_ptr fault, const ui::Message& m) { return ProcessWndProcException(fault, m); });
    if (!CreateMainFrame())
        return false;
    // The constructor makes the first manager, but ExitInstance releases it. This covers an object
    // that is started again afterwards.
    if (!m_pDocManager)
        m_pDocManager = std::make_unique<CWSDocManager>();
    m_pDocManager->AddDocTemplate(std::move(docTemplate));
    ui::setApplicationDocManager(m_pDocManager.get());
    // A file chosen in the manager's chooser opens as any other: the open command's road.
    if (CWSDocManager* manager = GetWSDocManager())
        manager->SetOpenRoad([this](const QString& path) { return OpenDocumentFile(path); });
    UpdateInstalledLibrariesMenu(*m_pMainFrame);
    RegisterAutomationServer();
    ui::acceptDrops(*m_pMainFrame, m_pMainFrame.get());
    ZRRegisterShellFileTypes(GetDocTemplateId(), true);
    CZRComMan_Is3D::GetIs3D()->OnStartup();
    CloseIdleEvent();
    StartAddOnApplications(false);
    CreateOriginalMenuControls(*m_pMainFrame);
    SetHelpContext(1, {});
    // No command runs yet: the automatic menu is empty and the panel shows its empty set, disabled.
    automenu(0);
    if (OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application()) {
        proxy->ShowSyspanelSet(0);
        proxy->DisableSyspanelControls();
    }
    m_started = 1;
    InitMacroPane();
    if (!GlobalContainer::Instance().FinishInitSession())
        return false;
    // The size of the list is an option, so this waits until the session has finished
    // initialising.
    LoadRecentFiles(GetOptions().GetInt(opt::RecentFileCount));
    ConnectCartula();
    LoadUserCommands(*m_pMainFrame);
    if (platform::HasText(GetTitleStringId())) {
        const QString title = platform::LoadText(GetTitleStringId());
        m_pMainFrame->setFrameTitle(title);
        SetAppName(title);
    }
    m_pMainFrame->ShowDrawingMenuWorkspace();

    // A run started for embedding or automation ends here with success: it shows no start page,
    // runs no shell command, does not call ShowMainWindow and does not listen for other instances.
    if (commandLine.runEmbedded || commandLine.runAutomated) {
        m_started = 1;
        m_pMainFrame->recalcLayout();
        return true;
    }
    UpdateAutomationRegistration();
    GetOptions().LoadState();
    // RestoreDocumentsAfterCrash is called here as an argument, so the restoring happens whatever
    // the shell command is, and its result takes part in the decision.
    const StartAction action =
        DecideStartAction(GetOptions().GetInt(opt::ShowStartPage), GetOptions().GetInt(opt::PdmMode),
                          commandLine.shellCommand, RestoreDocumentsAfterCrash());
    // The start page takes precedence: when both flags are set, the shell command is not run.
    if (action.showStartPage) {
        ShowStartPage();
    } else if (action.runShellCommand) {
        // Works on a copy so that the decided command replaces the parsed one while the file name
        // is kept.
        platform::CommandLineInfo shell = commandLine;
        shell.shellCommand = action.shellCommand;
        // False also comes from the register and unregister commands, which end the run here
        // before the window is shown.
        if (!ProcessShellCommand(shell))
            return false;
    }
    m_pMainFrame->ShowMainWindow();
    // Listening begins once the frame, template and session are ready, since a received command
    // opens a document straight away.
    ListenForOtherInstances();
    CarryOutPendingDDECommand();
    return true;
}

// The host callbacks are filled in before the frame is constructed, because its creation already
// uses them, for instance to make the tool panes. Most capture this and read the state at the time
// of the call, so a later change of, say, the template id is seen.
bool CVek32App::CreateMainFrame() {
    FrameHost& host = GetFrameHost();
    host.RequestedShowCommand = [this] { return ShowCommandOfStart(); };
    host.EditionCode = [] { return GetEditionCode(); };
    host.MainFrameResourceId = [this] { return GetMainFrameResourceId(); };
    host.IsStarted = [this] { return IsStarted(); };
    host.SaveAllModified = [this] { return SaveAllModified(); };
    host.CancelAllCommands = [this](CVek32Doc* document) { CancelAllCommands(document); };
    host.SetSkipSaveAll = [this] { SetCrashFlag(kCrashSkipSave); };
    host.GenerateDumpFileAndReportError = [](const FrameFault& fault) {
        GenerateDumpFileAppContext context;
        return GenerateDumpFileAndReportError({fault.where, fault.what}, context);
    };
    host.ActiveDocument = [this] { return GetActiveDocument(); };
    host.OnIdle = [this](long count) { return OnIdle(count); };
    host.NotifyMainWindowShown = [] { CSplashWnd::NotifyMainWindowShown(); };
    host.SaveProfiles = [] {
        ZRSaveProfileState();
        OstrelProfileManager::SaveState();
    };
    host.OpenDocumentFile = [this](const QString& path) { OpenDocumentFile(path); };
    host.DocumentManager = [this] { return GetDocManager(); };
    host.DocTemplateId = [this] { return GetDocTemplateId(); };
    host.StartupWorkspaceFiles = [] { return g_startupWorkspaceFiles; };
    host.SaveChangedWorkspace = [] {
        if (CWorkSpace* workspace = GetAttachedActiveWorkSpace(); workspace && workspace->IsModified())
            workspace->Save();
    };
    ui::setIdleHandler([this](long count) { return OnIdle(count); });
    host.SetHelpContext = [this](unsigned context) { SetHelpContext(int(context), {}); };
    // An id without a class of its own still gets a plain window, so the caller receives a window
    // for whatever id it passes.
    host.CreateToolPaneWindow = [](unsigned paneId) -> std::unique_ptr<ui::Window> {
        if (paneId == frameid::PaneBirdsEye)
            return std::make_unique<ZRBEV>();
        if (paneId == frameid::PaneErrors)
            return std::make_unique<CErrorWnd>();
        if (paneId == frameid::PaneProperties)
            return std::make_unique<CPropWnd>();
        if (paneId == frameid::PaneMacro)
            return std::make_unique<CMacroWnd>();
        if (paneId == frameid::PaneVariables)
            return std::make_unique<CVariablesWnd>();
        return std::make_unique<ui::Window>();
    };
    host.ProcessDelayedAction = [](ui::WParam number) { return ui::LResult{ProcessDelayedAction(number)}; };
    host.ExchangeApplicationLayout = [this](ui::PropExchange& section) {
        DoPropExchangeAppCommands(section);
    };
    host.HelpCommand = [this] { OnHelp(); };
    host.HelpFinder = [this] { OnHelpContents(); };
    host.GetCommandState = [this](unsigned id, bool& enabled, bool& checked) {
        return GetCommandState(id, enabled, checked);
    };
    // Windows need the window system: a run without a QApplication has no main window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // The panes keep their settings as they are made: one write of the profile for all.
    const platform::RegistryBatch oneWrite(platform::CurrentUserHive());
    m_pMainFrame = std::make_unique<CMainFrame>();
    // A failed creation releases the frame again, so MainFrame() stays null and the toolkit is not
    // given a main window that does not work.
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        return false;
    }
    ui::setMainWindow(m_pMainFrame.get());
    return true;
}

// Looks in the user's profile first and then at the path left by the installation under
// SOFTWARE\RegistryKey\ProfileName. A path found there is copied to the profile, so the next start
// no longer reads the machine key.
void CVek32App::SetHelpPath() {
    QString helpPath = GetProfileString(kHelpSection, kHelpPathEntry);
    if (helpPath.isEmpty()) {
        const QString machineKey = QStringLiteral("SOFTWARE\\%1\\%2").arg(RegistryKey(), ProfileName());
        const auto setup = platform::LocalMachineHive().Value(machineKey, kSetupHelpPath);
        // A value of another registry type is ignored, and a longer string is cut to 255
        // characters.
        if (setup && std::holds_alternative<QString>(*setup))
            helpPath = std::get<QString>(*setup).left(kMaxSetupHelpPath);
        if (!helpPath.isEmpty())
            WriteProfileString(kHelpSection, kHelpPathEntry, helpPath);
    }
    // An unusable path, including an empty one, leaves both PATH and m_helpFilePath untouched.
    const HelpPathUse use = UseHelpPath(helpPath);
    if (!use.usable)
        return;
    // Changes the environment of this process and of those it starts later, not the user's own
    // settings.
    qputenv("PATH", PathWithHelpFolder(qEnvironmentVariable("PATH"), helpPath).toLocal8Bit());
    m_helpFilePath = use.helpFile;
}

// The callback ignores the result of the command, so the window comes forward even when the other
// instance named no file or the file did not open.
void CVek32App::ListenForOtherInstances() {
    m_instanceChannel = std::make_unique<InstanceChannel>([this](const QString& command) {
        OnDDECommand(command);
        ActivateMainWindow();
    });
    m_instanceChannel->Listen();
}

// Uses what SetPendingDDECommand stored and ConnectCartula completed, so both must have run
// before. Without a pending command it does nothing.
void CVek32App::CarryOutPendingDDECommand() {
    if (m_pendingDDECommand.isEmpty())
        return;
    ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    // The handle must be handed over before the open, which is when it is used. It is withdrawn at
    // the end so that a later, unrelated open does not inherit it.
    if (m_pendingDDEHandle.object)
        api.SetNextOpenHandle(m_pendingDDEHandle, m_pendingDDEPath);
    OnDDECommand(m_pendingDDECommand);
    // Cleared only after the call, because OnDDECommand receives this very string by reference.
    m_pendingDDECommand.clear();
    m_pendingDDEPath.clear();
    m_pendingDDEHandle = {};
    api.SetNextOpenHandle({}, {});
}

// The channel goes first so that no command from another instance arrives during the teardown.
// Documents are closed while the frame still exists, and the frame is released before the
// application's own part and the framework finish.
int CVek32App::ExitInstance() {
    // Documents and the frame's windows go while Qt still runs.
    m_instanceChannel.reset();
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments();
    // The toolkit's pointer is withdrawn before the manager is destroyed, otherwise it would
    // dangle.
    if (ui::applicationDocManager() == m_pDocManager.get())
        ui::setApplicationDocManager(nullptr);
    m_pDocManager.reset();
    m_pMainFrame.reset();
    ExitApplicationPart();
    return platform::WinApp::ExitInstance();
}

unsigned CVek32App::GetMainFrameResourceId() const {
    switch (GetEditionCode()) {
    case 256:
        return 9;
    case 512:
        return 10;
    case 1024:
        return 11;
    default:
        break;
    }
    // Other edition codes depend on whether the 3D part is present: 1 with it, 2 without.
    return CZRComMan_Is3D::GetIs3D()->IsPresent() ? 1 : 2;
}

// The request lives on this stack frame and the scope publishes it for the command's handler,
// which leaves the document in result. The send must therefore be synchronous: a posted message
// would arrive after the request is gone.
ui::Document* CVek32App::OpenDocumentFile(const QString& path) {
    PendingOpenRequest request{path};
    PendingOpenScope published(request);
    OstrelSafeSendMessage(ui::mainWindow(), ui::msg::Command, cmd::ID_PENDING_OPEN);
    return request.result;
}

// The text is parsed into a verb and a path. Verbs other than None are treated alike, and a known
// verb without a path fails before anything is opened.
bool CVek32App::OnDDECommand(const QString& command) {
    const DdeCommand parsed = ParseDdeCommand(command);
    if (parsed.verb == DdeVerb::None || parsed.path.isEmpty())
        return false;
    // The program does not print: a print command shows the drawing, ready to print from.
    return OpenDocumentFile(parsed.path) != nullptr;
}

bool CVek32App::ProcessShellCommand(const platform::CommandLineInfo& commandLine) {
    using Info = platform::CommandLineInfo;
    switch (commandLine.shellCommand) {
    case Info::FileNew:
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::msg::Command, cmd::ID_FILE_NEW);
        // True means that there was a window to take the command, not that a drawing was made. The
        // open cases below do report whether a document resulted.
        return ui::mainWindow() != nullptr;
    case Info::FileOpen:
    case Info::FilePrint:
    case Info::FilePrintTo:
        return OpenDocumentFile(commandLine.fileName) != nullptr;
    case Info::AppRegister:
    case Info::AppUnregister:
        // Registering is the whole run.
        UpdateAutomationRegistration();
        return false;
    case Info::FileDDE:
    case Info::FileNothing:
        return true;
    }
    return true;
}

// Settles the PDM mode and version, connects to the matching product and tells the kernel proxy
// the outcome, including a failed one. It may be called again: the profile is consulted on the
// first call only.
void CVek32App::ConnectCartula() {
    ZROptions& options = GetOptions();
    // The exchange stands first in the condition, so the flag is set even when the mode is already
    // nonzero and the profile is skipped. Later calls thus cannot overwrite a mode that was
    // switched to 0 meanwhile.
    if (!std::exchange(m_cartulaProfileRead, true) && options.GetInt(opt::PdmMode) == 0) {
        const QString section = CurrentOptionsSection();
        if (GetProfileInt(section, kCartulaEntry, 0) != 0) {
            options.SetInt(opt::PdmMode, GetProfileInt(section, kCartulaEntry, options.GetInt(opt::PdmMode)));
            // The present option serves as the default, so a profile without a version entry
            // leaves the version unchanged.
            options.SetInt(opt::PdmVersion,
                           GetProfileInt(section, kCartulaVersionEntry, options.GetInt(opt::PdmVersion)));
        }
    }
    ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    bool connected = false;
    if (options.GetInt(opt::PdmMode) != 0) {
        const int version = options.GetInt(opt::PdmVersion);
        if (version < kFirstTesselVersion) {
            // The stored version only selects this branch. With 10 stored and a folder found for
            // 11, the loop stops at 11. It ends at the first folder even if Load fails.
            for (unsigned old : kOldCartulaVersions)
                if (!api.GetProgramFolder(old).isEmpty()) {
                    connected = api.Load();
                    break;
                }
        } else if (!ZRPdmApiProxy::GetProgramFolder(version).isEmpty()) {
            connected = Tessel().Connect();
        }
    }
    // Resolves the pending path once a connection exists. The handle is kept in the member and
    // cleared from the API, so that opens before CarryOutPendingDDECommand do not pick it up.
    if (connected && !m_pendingDDECommand.isEmpty() && !m_pendingDDEHandle.object) {
        m_pendingDDEHandle = api.GetHandleOfFile(m_pendingDDEPath);
        api.SetNextOpenHandle({}, {});
    }
    if (OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application())
        proxy->SetCartulaMode(connected);
}

void CVek32App::InitMacroPane() {
    if (!m_pMainFrame)
        return;
    InitializeMacroManagerInstance();
    // Tested after the initialisation because that may leave no manager, in which case no macro
    // window is made.
    if (MacroManagerExists())
        CreateMacroWindow(*m_pMainFrame);
}

// The member is held as the toolkit's base type, so this yields null for a manager of another kind
// as well as for none, such as after ExitInstance.
CWSDocManager* CVek32App::GetWSDocManager() const {
    return dynamic_cast<CWSDocManager*>(m_pDocManager.get());
}

// Points into the command bars' own table and makes no copy, so do not keep the pointer beyond the
// life of the main frame.
const std::vector<ui::Accelerator>* CVek32App::GetMainFrameAccelTable() const {
    ui::CommandBars* bars = m_pMainFrame ? m_pMainFrame->commandBars() : nullptr;
    return bars ? &bars->shortcuts().accelerators() : nullptr;
}

ui::DocTemplate* CVek32App::GetDocTemplate() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplate() : nullptr;
}

CVek32Doc* CVek32App::NewDocumentFromPrototype(const QString& prototypePath) {
    // The leading :: is needed: without it the lookup would stop at this member, which takes a
    // single argument.
    return ::NewDocumentFromPrototype(GetDocTemplate(), prototypePath);
}

// Both outputs are written in every case, to false when no state is stored. The result tells a
// stored disabled state from none. A stored 3 gives enabled and checked, 2 gives checked but
// disabled.
bool CVek32App::GetCommandState(unsigned id, bool& enabled, bool& checked) const {
    const auto it = m_commandStates.find(id);
    enabled = it != m_commandStates.end() && (it->second & 1) != 0;
    checked = it != m_commandStates.end() && (it->second & 2) != 0;
    return it != m_commandStates.end();
}

void CVek32App::SetCommandState(unsigned id, bool enabled, bool checked) {
    m_commandStates[id] = (checked ? 2u : 0u) | (enabled ? 1u : 0u);
}

// After this GetCommandState returns false for the id, unlike a stored state of 0, for which it
// returns true with both outputs false.
void CVek32App::ResetCommandState(unsigned id) {
    m_commandStates.erase(id);
}

void CVek32App::SetFixedSize(int width, int height) {
    m_fixedWidth = width;
    m_fixedHeight = height;
}

// InitInstance creates the template with this id, so a change after that does not alter the
// existing template.
unsigned CVek32App::SetDocTemplateId(unsigned id) {
    return std::exchange(m_docTemplateId, id);
}

// The title is loaded once during InitInstance; an id set later does not change the frame's title
// by itself.
unsigned CVek32App::SetTitleStringId(unsigned id) {
    return std::exchange(m_titleStringId, id);
}

// Replaces the help file too, but returns only the old context. A caller that wants to restore
// both must keep the file name itself.
int CVek32App::SetHelpContext(int context, const QString& helpFile) {
    m_helpFile = helpFile;
    return std::exchange(m_helpContext, context);
}

void CVek32App::SetDdeNames(const QString& application, const QString& topic) {
    m_ddeApplication = application;
    m_ddeTopic = topic;
}

// Path and handle are reset first so that neither survives from an earlier command. An empty
// command therefore clears the whole pending state, and the handle stays empty until
// ConnectCartula looks it up.
void CVek32App::SetPendingDDECommand(const QString& command) {
    m_pendingDDEPath.clear();
    m_pendingDDEHandle = {};
    m_pendingDDECommand = command;
    if (!command.isEmpty())
        m_pendingDDEPath = ParseDdeCommand(command).path;
}
