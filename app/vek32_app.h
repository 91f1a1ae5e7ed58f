#pragma once

#include "app/snap_commands.h"
#include "app/text_browsers.h"
#include "kernel_api/app_command.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/document_icon.h"
#include "platform/core/command_line.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_target.h"

#include <QIcon>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AppProxyParts;
class CMainFrame;
class CVek32Doc;
class CWSDocManager;
class CZRView;
class IApplicationCommand;
class InstanceChannel;
class ZRCmdMsg;
class ZRSnapSettings;
namespace ui {
struct Accelerator;
class CommandBars;
class CommandUpdate;
class DocManager;
class PropExchange;
struct Message;
class RecentFileList;
class DocTemplate;
class Document;
} // namespace ui

// Tool keys compared without regard to case.
struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

// The generic application class under OstrelApp: the framework start-up with the main window,
// opening documents by path, the pending shell command and the PDM connection.
class CVek32App : public platform::WinApp, public ui::CommandTarget {
public:
    static constexpr int kDefaultFixedWidth = 1024;
    static constexpr int kDefaultFixedHeight = 768;

    CVek32App();
    ~CVek32App() override;

    // The second half of start-up: framework, main window, session finish, first document.
    bool InitInstance() override;
    int ExitInstance() override;
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    // The frame resource of the edition: its menu and title.
    unsigned GetMainFrameResourceId() const;

    // Opens the file through command 1074; the document, or null when nothing was opened.
    virtual ui::Document* OpenDocumentFile(const QString& path);
    // Carries out a shell command: open, print or printto with a quoted path. False when it is
    // none of them or its file did not open.
    bool OnDDECommand(const QString& command);
    // The framework's shell command of the command line; false when start-up must end.
    bool ProcessShellCommand(const platform::CommandLineInfo& commandLine);

    void ConnectCartula();
    void InitMacroPane();

    ui::DocManager* GetDocManager() const { return m_pDocManager.get(); }
    // The document manager as the kernel's, null when it is of another kind.
    CWSDocManager* GetWSDocManager() const;
    // The main frame's key-to-command table, null without a main frame.
    const std::vector<ui::Accelerator>* GetMainFrameAccelTable() const;
    // The drawing template, null before there is one.
    ui::DocTemplate* GetDocTemplate() const;
    // A new drawing made from the prototype at `prototypePath`; null when none was made.
    CVek32Doc* NewDocumentFromPrototype(const QString& prototypePath);

    int FixedWidth() const { return m_fixedWidth; }
    int FixedHeight() const { return m_fixedHeight; }
    void SetFixedSize(int width, int height);

    // Each setter returns the previous value.
    unsigned GetDocTemplateId() const { return m_docTemplateId; }
    unsigned SetDocTemplateId(unsigned id);
    unsigned GetTitleStringId() const { return m_titleStringId; }
    unsigned SetTitleStringId(unsigned id);
    // Returns the previous context id.
    int SetHelpContext(int context, const QString& helpFile);
    int HelpContext() const { return m_helpContext; }
    const QString& HelpFilePath() const { return m_helpFilePath; }
    bool IsStarted() const { return m_started != 0; }

    // The names under which the shell's DDE conversation reaches the program.
    void SetDdeNames(const QString& application, const QString& topic);
    const QString& DdeApplication() const { return m_ddeApplication; }
    const QString& DdeTopic() const { return m_ddeTopic; }

    // Stores the raw command and the path it names (see ParseDdeCommand).
    void SetPendingDDECommand(const QString& command);
    const QString& PendingDDECommand() const { return m_pendingDDECommand; }
    const QString& PendingDDEPath() const { return m_pendingDDEPath; }
    CartulaHandle PendingDDEHandle() const { return m_pendingDDEHandle; }

    // Brings the main window to the foreground when there is one.
    virtual void ActivateMainWindow() {}

    // Crash flags: bit 0 an error report was made, bit 1 a restart is asked for, bit 2 saving is
    // skipped (after a confirmed close or a crash).
    static constexpr std::uint8_t kCrashErrorReported = 1, kCrashRestartRequested = 2, kCrashSkipSave = 4;
    bool HasCrashFlag(std::uint8_t flag) const { return (m_crashFlags & flag) != 0; }
    void SetCrashFlag(std::uint8_t flag) { m_crashFlags |= flag; }

    // The idle event: polled in the first idle pass; its callback runs once it is signalled.
    void SetIdleEvent(std::shared_ptr<std::atomic<bool>> event, std::function<void()> callback);
    void PollIdleEvent();
    void CloseIdleEvent();
    bool IsIdleEventFree() const { return m_idleEvent == nullptr; }

    // Idle processing, autosave and the active document.
    // Where autosave takes the time from and how it waits; tests give their own.
    struct AutoSaveEnvironment {
        std::function<std::int64_t()> seconds;      // time of day, for the documents' change times
        std::function<std::int64_t()> milliseconds; // a steady clock, for the dialog's hold
        std::function<void(std::int64_t)> wait;     // milliseconds
        std::function<bool()> beforeCommit;         // between writing a drawing and replacing its file
    };
    static constexpr std::int64_t kAutoSaveHoldMs = 1000;
    void SetAutoSaveEnvironment(AutoSaveEnvironment environment);
    // The framework's idle pass; true to be called again with a higher count.
    bool OnIdle(long count);
    void AutoSaveDocuments();
    // Ends the running commands of the document (null: the active one) and resets the command's
    // part of the user interface.
    void CancelAllCommands(CVek32Doc* document);
    void CancelCurrentCommand(CVek32Doc* document);
    CVek32Doc* GetActiveDocument() const { return m_pActiveDocument; }
    void SetActiveDocument(CVek32Doc* document);
    // The diagnostics window shows the document's errors, its report made on first showing.
    void ShowDiagnostics(CVek32Doc* document);
    // The result of the last document; false without documents.
    bool BlockPaintAllDocuments(bool block);
    void RepaintDocuments();

    // Shutdown: the save question for every modified document (true: go on closing); the close,
    // save-all and close-all commands; the application's part of the exit sequence.
    bool SaveAllModified();
    void SaveAllDocuments();
    bool CloseAllDocumentsAfterAsking();
    void ExitApplicationPart();

    // Message routing: recent files, help, keys, tutorials, the window size and the add-on ranges.
    // The installed workspaces 1144-1154 are the command container's.
    bool OnOpenRecentFile(unsigned id);
    void LoadRecentFiles(int size);
    ui::RecentFileList* RecentFiles() const { return m_recentFiles.get(); }
    void WinHelpInternal(unsigned long long data, unsigned command);
    void ShowHelpTopic(int id);
    void OnHelp();
    void OnHelpContents();
    // The help file when neither the profile nor the installation names one.
    static QString DefaultHelpFile();
    // Key presses of the message loop before any window sees them; true when taken.
    bool PreTranslateMessage(const ui::Message& m);
    // An exception a window procedure let out: WM_CREATE and WM_PAINT get the framework's
    // handling; any other goes on, through our own window procedures only, to the loop's guard.
    ui::LResult ProcessWndProcException(std::exception_ptr fault, const ui::Message& m);
    // The text browsers the kernel runs through the application proxy. Running one first makes
    // sure the template explorer has a last file: the program folder's dictionary.
    bool RunTextBrowser(int browser, const QString& argument);
    bool RunTextBrowserByHotKey(unsigned key, int keyFlags, const QString& argument, const QString& text);
    int SetTextBrowsersEditMode(int value);
    int GetTextBrowserMenuTexts(QStringList& texts) const;
    CTextBowserArray& TextBrowsers() { return m_textBrowsers; }
    // The add-ons installed on the machine and those registered for the user, into the kernel's
    // add-on managers; always true.
    bool LoadInstalledApplications();
    // The loop's guard: reports the fault that ends the run.
    virtual void OnLoopFault(const QString& what);
    QString GetTutorialsFolder() const;
    bool DocumentProtectionDisabled() const;
    void OnTutorials();
    void OnFixedWindowSize();
    void OnAddOnRangeCommand(unsigned id);
    void OnUpdateAddOnRangeCommand(ui::CommandUpdate& update);
    const SnapToggles& Snaps() const { return m_snaps; }
    // Whether Control is held; tests give their own.
    void SetControlKeyState(std::function<bool()> held) { m_controlHeld = std::move(held); }

    // Add-on application commands: entry i has the command id 17000 + i.
    static constexpr unsigned kFirstAppCommand = 17000;
    static constexpr unsigned kLastAppCommand = 32000;
    static constexpr std::size_t kMaxAppCommands = kLastAppCommand - kFirstAppCommand + 1;
    IApplicationCommand* GetAppCommand(unsigned id) const;
    // Takes the command; its id, or 0 when there is none or no room. An equal command keeps its id.
    unsigned AddAppCommand(IApplicationCommand* command, bool update);
    unsigned FindManagedAppCommand(const QUuid& addOn, int number) const;
    void OnAppCommand(unsigned id);
    void OnUpdateAppCommand(ui::CommandUpdate& update);
    bool IsToolCreated(const QString& key) const;
    void SetToolCreated(const QString& key);
    void DeleteAppCommands();
    // Both lists and the commands' icons, in the layout's "Application" section, while the
    // command bars are saved or loaded; loading gives the bars' buttons the ids of this run.
    void DoPropExchangeAppCommands(ui::PropExchange& exchange);
    std::size_t AppCommandCount() const { return m_appCommands.size(); }

    // The icon list: an icon's index never changes once given.
    int AddIcon(const QIcon& icon);
    int AddResourceIcon(unsigned id);
    QIcon GetIcon(int index) const;
    // The icon itself, null outside the list; valid until the list grows.
    const QIcon* IconAt(int index) const;
    std::size_t IconCount() const { return m_icons.size(); }
    // The index of the document's own small icon, loaded once from its file; -1 for none.
    int GetDocumentIconIndex(const EmbeddedPath& path);
    // A new icon for a cached document, or (no icon, or none in the list yet) a reload next time.
    void ReplaceDocumentIcon(const EmbeddedPath& path, const QIcon* icon);

    // The command states the kernel reports: bit 0 enabled, bit 1 checked.
    bool GetCommandState(unsigned id, bool& enabled, bool& checked) const;
    void SetCommandState(unsigned id, bool enabled, bool checked);
    void ResetCommandState(unsigned id);

private:
    void BuildMessageMap();
    CZRView* ActiveView() const;
    bool HasActiveView() const;
    ZRCmdMsg* ActiveRunningCommand() const;
    static ZRSnapSettings* SnapSettingsOf(ZRCmdMsg* command);
    void ShowRecentFilesInMenu();
    void SaveAppCommands(ui::PropExchange& exchange, ui::CommandBars* bars) const;
    void LoadAppCommands(ui::PropExchange& exchange, ui::CommandBars* bars);
    bool CreateMainFrame();
    void LoadIcons();
    void SetHelpPath();
    void ListenForOtherInstances();
    void CarryOutPendingDDECommand();

    // Icons by index, and the icon index of each document path.
    std::vector<QIcon> m_icons;
    struct DocumentIcon {
        int slot = -1;    // its place in the icon list
        int current = -1; // what was last returned
        bool reload = false;
    };
    std::map<EmbeddedPath, DocumentIcon> m_documentIcons;
    std::map<QString, bool, CaseInsensitiveLess> m_createdTools;
    std::vector<std::unique_ptr<IApplicationCommand>> m_appCommands;
    SnapToggles m_snaps;
    CTextBowserArray m_textBrowsers;
    std::function<bool()> m_controlHeld;
    std::unique_ptr<ui::RecentFileList> m_recentFiles;
    CVek32Doc* m_pActiveDocument = nullptr;
    // 0 until start-up has disabled the panel for the first time.
    std::int32_t m_started = 0;
    std::int32_t m_helpContext = 1;
    QString m_helpFile;
    QString m_helpFilePath; // the framework's help file
    std::shared_ptr<std::atomic<bool>> m_idleEvent;
    std::function<void()> m_idleCallback;
    unsigned m_docTemplateId = 0;
    unsigned m_titleStringId = 0;
    std::map<unsigned, unsigned> m_commandStates;
    std::uint8_t m_crashFlags = 0;
    int m_fixedWidth = kDefaultFixedWidth;
    int m_fixedHeight = kDefaultFixedHeight;
    QString m_ddeApplication;
    QString m_ddeTopic;
    QString m_pendingDDECommand;
    QString m_pendingDDEPath;
    CartulaHandle m_pendingDDEHandle;
    bool m_cartulaProfileRead = false;

    AutoSaveEnvironment m_autoSave;
    std::unique_ptr<AppProxyParts> m_proxyParts;
    std::unique_ptr<ui::DocManager> m_pDocManager;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<InstanceChannel> m_instanceChannel;
};

// Whether autosave saves a document now: modified, writable, with a file or an embedding link,
// and changed at least the interval ago.
bool IsAutoSaveDue(bool modified, bool readOnly, bool hasPath, unsigned embeddedLinkId,
                   std::int64_t firstModify, std::int64_t now, std::int64_t intervalSeconds);

// The icons the list starts with, the document template's at index 82.
std::vector<unsigned> StartupIconIds(unsigned docTemplateId);

// A help file name without a folder is the program folder's.
QString ResolveHelpFileName(const QString& name);

// The application object as CVek32App, null when there is none.
CVek32App* GetVek32App();
