#pragma once
// The kernel's add-on managers: the native one with its list of add-on applications, and the
// managed one behind its proxy. Each keeps one record per add-on, loads its library (see
// addon_library.h), starts it and creates its tools.

#include "platform/core/shared_library.h"
#include "platform/ui/message.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class ApplicationCommand;
class CVek32Doc;
namespace ui {
class CommandUpdate;
class Window;
struct HandlerQuery;
} // namespace ui

// One add-on: its identity, its library and how it starts.
class CZRBaseApplication {
public:
    CZRBaseApplication(QString key, QString name, QString description, QString dllName);
    virtual ~CZRBaseApplication() = default;
    CZRBaseApplication(const CZRBaseApplication&) = delete;
    CZRBaseApplication& operator=(const CZRBaseApplication&) = delete;

    virtual void ZeroInit();
    virtual bool IsManaged() const = 0;
    virtual bool IsStarted() const { return m_started; }
    // Loads the library and runs its start entry; false (with the reason kept, and
    // m_bStartFailed set) when it does not start. A started add-on is not started again.
    virtual bool Start();
    // The add-on's toolbars and menu commands; once per run, for a started add-on.
    virtual void CreateTools();
    // The reason of the last failed start; empty when there was none.
    virtual QString GetErrorMessage() const { return m_error; }

    const QString& GetKey() const { return m_key; }
    const QString& GetName() const { return m_name; }
    const QString& GetDllName() const { return m_dllName; }
    void SetDllName(const QString& path) { m_dllName = path; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& text) { m_description = text; }
    // The record as a section of the applications INI file; false when it could not be written.
    bool SaveInINI(const QString& path) const;

    std::uint8_t m_bBeforeAll = 0;   // started in the pass before the main window
    std::uint8_t m_bAutoStart = 0;   // started at program start
    std::uint8_t m_bStartFailed = 0; // the last start failed
    std::uint8_t m_b3D = 0;
    std::uint8_t m_bFromIni = 0;   // registered from the applications INI file
    std::uint8_t m_bInstalled = 0; // registered from the machine-wide installation key

protected:
    // The library's entry of that name, null when it is not loaded or has none.
    void* Entry(const char* name) const { return m_library.Symbol(name); }

private:
    bool Fail(const QString& reason);

    QString m_key;
    QString m_name;
    QString m_description;
    QString m_dllName;
    QString m_error;
    platform::SharedLibrary m_library;
    bool m_started = false;
    bool m_toolsCreated = false;
};

// One add-on application of the native manager.
class CZRApplication : public CZRBaseApplication {
public:
    explicit CZRApplication(QString key, QString name = {}, QString description = {}, QString dllName = {})
        : CZRBaseApplication(std::move(key), std::move(name), std::move(description), std::move(dllName)) {}

    bool IsManaged() const override { return false; }
    // A first look at the main frame's messages, commands and updates; true takes them.
    virtual bool OnWndMsgAddon(const ui::Message&, ui::LResult&) { return false; }
    virtual bool OnCmdMsgAddon(unsigned, int, ui::CommandUpdate*, ui::HandlerQuery*) { return false; }
    // The add-on's own command ranges, routed to it by the program.
    virtual bool IsCommandInRange(unsigned) const { return false; }
    virtual void OnCommand(CVek32Doc*, unsigned) {}
    virtual void OnUpdateCommand(CVek32Doc*, ui::CommandUpdate&) {}
    // The add-on's floating window of that id, made in the parent; null when it has none.
    virtual ui::Window* CreateFloatingWindow(int /*windowId*/, ui::Window* /*parent*/) { return nullptr; }

    // The byte the program sets on the options add-on's record.
    std::uint8_t m_bOptionsAddOn = 0;
};

// One add-on of the managed manager; its commands run through its library's command entries.
class CZRManagedApplication : public CZRBaseApplication {
public:
    using CZRBaseApplication::CZRBaseApplication;
    bool IsManaged() const override { return true; }
    // False when the add-on is not started or has no command entry.
    bool RunCommand(int number);
    // Bit 0 enabled, bit 1 checked; 0 when not started, 1 when started without a state entry.
    int CommandState(int number) const;
};

// The record a description file's sections give, of the managed kind or not; null when no section
// describes one of that kind (a key and a library are needed).
std::unique_ptr<CZRBaseApplication> AddOnFromDescription(const QStringList& sections, const QString& path,
                                                         bool managed);
// Where the applications INI file is: the registered program's answer.
QString ApplicationsIniPath();
// The records of that kind in the applications INI file, each with m_bFromIni set.
std::vector<std::unique_ptr<CZRBaseApplication>> ApplicationsOfIni(const QString& path, bool managed);
// A start pass over records: before the main window (true) the auto-started ones marked "before
// all"; after it the other auto-started ones, then the tools of every started one.
void StartPass(const std::vector<CZRBaseApplication*>& records, bool beforeMainWindow);

class CZRApplicationManager {
public:
    static CZRApplicationManager& Instance();
    ~CZRApplicationManager();

    // The native records of the applications INI file.
    void LoadInstalledApplications();
    // The start pass before the main window exists (true) or after it (false).
    void StartApplications(bool beforeMainWindow);

    // The add-on of that key (compared exactly), or null.
    CZRApplication* GetApplication(const QString& key) const;
    // The record is the manager's from then on; the list may hold empty entries.
    void AddApplication(CZRApplication* application) { m_applications.push_back(application); }
    // Drops and deletes the record of that key.
    void RemoveApplication(const QString& key);
    // Hands the record back to its caller without deleting it.
    void RemoveApplication(const CZRApplication* application);
    // A new record from a description file's sections, or null; the caller owns it.
    CZRApplication* GetAddonFromINI(const QStringList& sections, const QString& path) const;
    const std::vector<CZRApplication*>& Applications() const { return m_applications; }
    int GetCount() const { return int(m_applications.size()); }
    CZRApplication* GetAt(int index) const {
        return index >= 0 && index < GetCount() ? m_applications[std::size_t(index)] : nullptr;
    }

private:
    std::vector<CZRApplication*> m_applications;
};

// The managed add-on manager, its operations by slot. This base has no add-ons.
class ApplicationManagerProxy {
public:
    virtual ~ApplicationManagerProxy() = default;
    virtual void StartApplications(bool /*beforeMainWindow*/) {}                            // 2
    virtual void CreateTools() {}                                                           // 3
    virtual void OnFrameClosing() {}                                                        // 5
    virtual CZRManagedApplication* GetApplicationAt(int) const { return nullptr; }          // 8
    virtual CZRManagedApplication* GetApplication(const QString&) const { return nullptr; } // 9
    // A new record from a description file's sections, or null; the caller owns it.
    virtual CZRManagedApplication* GetAddonFromINI(const QStringList&, const QString&) const { // 10
        return nullptr;
    }
    virtual int GetApplicationCount() const { return 0; } // 11
    // The record is the manager's from then on.
    virtual void AddApplication(CZRManagedApplication* application) { delete application; } // 12
    // Drops and deletes the record of that key.
    virtual void RemoveApplication(const QString&) {} // 13
    // The add-ons' commands: running one, and its update (disabled without the add-on).
    virtual void RunCommand(ApplicationCommand&, CVek32Doc*) {}                             // 20
    virtual void UpdateCommand(ApplicationCommand&, CVek32Doc*, ui::CommandUpdate& update); // 21
    // A managed add-on's floating window of that id, made in the parent; null when none.
    virtual ui::Window* CreateFloatingWindow(const QString&, int, ui::Window*) { return nullptr; } // 56
    // A managed add-on window's input, offered to its add-on first; true takes it.
    virtual bool PreTranslateMessage(const ui::Message&, const QString&, int) { return false; } // 59
};

// The managed manager of the session: records of the managed kind.
class ManagedApplicationManager : public ApplicationManagerProxy {
public:
    ~ManagedApplicationManager() override;
    void LoadInstalledApplications();
    void StartApplications(bool beforeMainWindow) override;
    CZRManagedApplication* GetApplicationAt(int index) const override;
    CZRManagedApplication* GetApplication(const QString& key) const override;
    CZRManagedApplication* GetAddonFromINI(const QStringList& sections, const QString& path) const override;
    int GetApplicationCount() const override { return int(m_applications.size()); }
    void AddApplication(CZRManagedApplication* application) override;
    void RemoveApplication(const QString& key) override;
    void RunCommand(ApplicationCommand& command, CVek32Doc* document) override;
    void UpdateCommand(ApplicationCommand& command, CVek32Doc* document, ui::CommandUpdate& update) override;

private:
    std::vector<std::unique_ptr<CZRManagedApplication>> m_applications;
};

namespace ApplicationManager {
// The managed records of the applications INI file, into the session's managed manager.
void LoadInstalledApplications();
// Never null: the manager a test installed, or the session's own.
ApplicationManagerProxy* Proxy();
// A managed manager of the caller's (null: the session's own again).
void InstallProxy(ApplicationManagerProxy* proxy);
} // namespace ApplicationManager
