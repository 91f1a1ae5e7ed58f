/*
 * Brings the program from its command line to a running message loop. DoInitInstance checks the
 * kernel version first, then offers the file to a running instance, and only after that reads the
 * settings, whose values feed the globals, the edition and the session used by the later steps.
 * Start-up ends in the base class's InitInstance, which is reached only when each earlier step
 * succeeded. The splash runs on its own thread, which is joined before DoInitInstance returns. A
 * fault in the message loop comes back through OnLoopFault, which leaves a flag that Run turns
 * into the exit status.
 */
#include "app/ostrel_app.h"
#include "app/app_command_handlers.h"

#include "app/app_command_table.h"
#include "app/command_line_info.h"
#include "app/crash_recovery.h"
#include "app/crash_report_context.h"
#include "app/dde_command.h"
#include "app/edition.h"
#include "app/instance_channel.h"
#include "app/kernel_module_table.h"
#include "app/server_app_proxy.h"
#include "app/settings.h"
#include "app/splash_wnd.h"
#include "app/startup_seams.h"
#include "frame/frame_parts_proxy.h"
#include "kernel_api/commands/drawing_commands.h"
#include "kernel_api/global_container.h"
#include "kernel_api/module_settings.h"
#include "kernel_api/shell_dde_respond_window.h"
#include "kernel_api/zr_command_container.h"
#include "panels/info_tip.h"
#include "panels/sys_panel_proxy.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/thread.h"
#include "platform/core/user_interaction.h"
#include "resources/text_ids.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>

namespace {

constexpr char kErrorRestoreSection[] = "ErrorRestore";
constexpr char kRestartEntry[] = "Restart";

// The wait cursor for a scope, also when an exception passes.
class WaitCursor {
public:
    // Without a QApplication there is no cursor to change. The answer is kept so that the
    // destructor pops exactly what this constructor pushed, since Qt keeps override cursors on a
    // stack.
    WaitCursor() : m_shown(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (m_shown)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

// The shell command that hands the command line's file to a running instance.
QString HandOverCommand(const ZRCommandLineInfo& commandLine) {
    using Info = platform::CommandLineInfo;
    // Embedded and automated starts keep their file to themselves, and a start without a file has
    // nothing to pass on: these give an empty string.
    if (commandLine.runEmbedded || commandLine.runAutomated || commandLine.fileName.isEmpty())
        return {};
    const DdeVerb verb = commandLine.shellCommand == Info::FileOpen      ? DdeVerb::Open
                         : commandLine.shellCommand == Info::FilePrint   ? DdeVerb::Print
                         : commandLine.shellCommand == Info::FilePrintTo ? DdeVerb::PrintTo
                                                                         : DdeVerb::None;
    // The path is made absolute because the running instance may have another current folder.
    return MakeDdeCommand(verb, QFileInfo(commandLine.fileName).absoluteFilePath());
}

// Ends the splash on every way out of start-up once it was started, and waits for its thread:
// after a failed start the program object outlives the application the thread still talks to.
class SplashEnd {
public:
    explicit SplashEnd(std::unique_ptr<platform::Thread>& thread) : m_thread(thread) {}
    ~SplashEnd() {
        // The splash is told to end before the join; the other way round, the join could wait for
        // a thread nobody has asked to stop.
        EndSplash();
        if (m_thread)
            m_thread->Join();
    }

private:
    // A reference to the owner's pointer, because the guard is made before the thread: it must see
    // what StartSplash stores later.
    std::unique_ptr<platform::Thread>& m_thread;
};

} // namespace

bool IsSplashDue(const ZRCommandLineInfo& commandLine, int showCommand) {
    using platform::WinApp;
    // An embedded start ignores the window state: with showSplash set, Hide gives true when
    // runEmbedded is set and false otherwise.
    const bool minimisedOrHidden = showCommand == WinApp::Hide || showCommand == WinApp::ShowMinimized ||
                                   showCommand == WinApp::Minimize || showCommand == WinApp::ShowMinNoActive;
    return commandLine.showSplash && (commandLine.runEmbedded || !minimisedOrHidden);
}

OstrelApp::OstrelApp() : m_proxy(std::make_unique<ServerAppProxy>(this)) {}

OstrelApp::~OstrelApp() = default;

bool OstrelApp::InitInstance() {
    return RunGuarded(
        "OstrelApp::InitInstance", [this] { return DoInitInstance(); }, false);
}

bool OstrelApp::DoInitInstance() {
    QString caption = platform::LoadText(res::IDS_APP_TITLE);
    const QString programFolder = platform::ProgramFolder();

    if (!CheckModuleVersion(kKernelLibrary, programFolder)) {
        platform::ShowMessageBox(kKernelVersionError, caption, platform::MessageButtons::Ok,
                                 platform::MessageIcon::Error);
        return false;
    }

    ZRCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // Done before any setting is read, so a start that only hands its file over leaves the globals
    // below untouched.
    if (HandToRunningInstance(commandLine))
        return false;

    const QString settingsFile = GetModuleSettingsFilePath();
    const StartupSettings settings =
        ReadStartupSettings(platform::IniFile(settingsFile), FixedWidth(), FixedHeight());
    g_companyName = settings.company;
    g_registryName = settings.registryName;
    GetInfoTip().LoadSettings(settingsFile);
    SetFixedSize(settings.fixedWidth, settings.fixedHeight);
    g_tutorFile = settings.tutor;
    g_tutorHtmFile = settings.tutorHtm;
    g_videoPlayer = settings.videoPlayer;
    g_sessionLanguage = settings.language;
    // The command bars carry their own texts: there is no toolkit resource file to point at.

    GlobalContainer& session = GlobalContainer::Instance();
    session.InitSessionLocale(g_sessionLanguage, settings.IsMetric());

    const EditionRow& edition = FindEdition(settings.config);
    // A row that is not stored leaves g_editionCode as it was, yet its own code still goes to
    // LoadKernelModules and RegisterAppCommands below.
    if (edition.stored)
        g_editionCode = edition.code;
    if (edition.titleId != edition::kUnchanged)
        SetTitleStringId(edition.titleId);
    if (edition.templateId != edition::kUnchanged)
        SetDocTemplateId(edition.templateId);

    SetRegistryKey(g_companyName);
    SetProfileName(g_registryName);
    ReportProfileProblem(caption);
    StartRecoveryJournal(caption);

    SetDdeNames(kDdeApplication, kDdeTopic);
    if (commandLine.shellCommand == platform::CommandLineInfo::FileDDE)
        SetPendingDDECommand(ShellDDERespondWindow::GetShellCommand());

    const bool splashDue = IsSplashDue(commandLine, ShowCommandOfStart());

    GetServerAppProxyTargets().panels = &GetSysPanelProxy();
    GetServerAppProxyTargets().frameParts = &GetFramePartsProxy();
    // The session gets a bare pointer: m_proxy keeps the ownership, so the proxy lives as long as
    // this object. Its targets are filled in beforehand.
    session.RegisterAppProxy(m_proxy.get());
    session.m_bBeside3D = 0;
    // Set before PreInitSession, and only ever raised here: an edition without 3D leaves the value
    // it finds.
    if (edition.is3D)
        session.m_b3D = 1;
    if (!session.PreInitSession(true))
        return false;

    // From here on messages carry the edition's title if its id has a text; otherwise the general
    // title loaded at the top stays.
    if (platform::HasText(GetTitleStringId()))
        caption = platform::LoadText(GetTitleStringId());

    // Declared before the thread is started, so that every return below passes through its
    // destructor.
    SplashEnd splashEnd(m_splashThread);
    if (splashDue)
        StartSplash();
    // The controls follow the desktop's style by themselves: no switch to a modern look is needed.

    if (!LoadKernelModules(edition.code, caption, programFolder).succeeded)
        return false;
    CSplashWnd::Pump();
    RegisterAppCommands(edition.code);
    app_cmd::RegisterInstalledWorkspaceCommands(GetGlobalCommandContainer());
    RegisterDrawingCommands(GetGlobalCommandContainer());
    CSplashWnd::Pump();

    // The comma pumps the splash between the two calls and drops the pump's value. When
    // PostInitSession fails, neither the pump nor the base class start-up runs.
    const bool result = session.PostInitSession() && (CSplashWnd::Pump(), CVek32App::InitInstance());
    // Ends the splash before the main window may be activated. SplashEnd calls EndSplash once more
    // on return, so a second call has to be harmless.
    EndSplash();
    if (result && !splashDue && GetProfileInt(kErrorRestoreSection, kRestartEntry, 0) != 0)
        ActivateMainWindow();
    return result;
}

void OstrelApp::ReportProfileProblem(const QString& caption) {
    const platform::RegistryHive& hive = platform::CurrentUserHive();
    QString text;
    // A file set aside takes precedence over an unreadable one, so at most one box appears; with
    // neither, the text stays empty and nothing is shown.
    if (const QString aside = hive.SetAsidePath(); !aside.isEmpty())
        text = platform::LoadText(res::IDS_PROFILE_SET_ASIDE).arg(aside);
    else if (hive.IsUnreadable())
        text = platform::LoadText(res::IDS_PROFILE_UNREADABLE).arg(hive.FilePath());
    if (!text.isEmpty())
        platform::ShowMessageBox(text, caption, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

void OstrelApp::StartSplash() {
    // Opened before the thread is created, so the thread cannot run ahead of it.
    CSplashWnd::OpenEvent();
    m_splashThread = std::make_unique<platform::Thread>([this] { return SplashThreadProc(this); });
}

bool OstrelApp::HandToRunningInstance(const ZRCommandLineInfo& commandLine) {
    // A path the channel cannot carry (a quote in it, say) is opened by this start itself.
    const QString command = HandOverCommand(commandLine);
    // The check comes first, so a malformed command is never sent and m_handedOver becomes false.
    // The leading :: picks the free function; without it the member would be looked up instead.
    m_handedOver = IsWellFormedDdeCommand(command) && ::HandToRunningInstance(command) == HandOver::Done;
    return m_handedOver;
}

int OstrelApp::Run() {
    m_loopFaulted = false;
    const int code = QCoreApplication::exec();
    // The flag outranks the loop's own code, so whatever exec() returns, a fault is still visible
    // in the exit status.
    return m_loopFaulted ? kFaultExitCode : code;
}

void OstrelApp::OnLoopFault(const QString& what) {
    ReportRunEndingFault("OstrelApp::Run", what);
    m_loopFaulted = true;
    QCoreApplication::exit(kFaultExitCode);
}

ui::Document* OstrelApp::OpenDocumentFile(const QString& path) {
    // Declared first so that it spans the two preparations as well as the open itself.
    WaitCursor wait;
    InitMacroPane();
    ConnectCartula();
    return CVek32App::OpenDocumentFile(path);
}
