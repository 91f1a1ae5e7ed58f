#pragma once
// The kernel's add-on managers: the native one with its list of add-on applications, and the
// managed one behind its proxy. Until add-on applications are installed from their description
// files, both lists are empty.

#include "platform/ui/message.h"

#include <QString>

#include <cstdint>
#include <vector>

class ApplicationCommand;
class CVek32Doc;
namespace ui {
class CommandUpdate;
class Window;
struct HandlerQuery;
} // namespace ui

// One add-on application of the native manager.
class CZRApplication {
public:
    explicit CZRApplication(QString key) : m_key(std::move(key)) {}
    virtual ~CZRApplication() = default;

    const QString& GetKey() const { return m_key; }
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

private:
    QString m_key;
};

class CZRApplicationManager {
public:
    static CZRApplicationManager& Instance();

    void LoadInstalledApplications() {}
    // The start pass before the main window exists (true) or after it (false).
    void StartApplications(bool /*beforeMainWindow*/) {}

    // The add-on of that key (compared exactly), or null.
    CZRApplication* GetApplication(const QString& key) const;
    // The records stay their add-on's; the list may hold empty entries.
    void AddApplication(CZRApplication* application) { m_applications.push_back(application); }
    void RemoveApplication(const CZRApplication* application);
    const std::vector<CZRApplication*>& Applications() const { return m_applications; }

private:
    std::vector<CZRApplication*> m_applications;
};

// The managed add-on manager, its operations by slot.
class ApplicationManagerProxy {
public:
    virtual ~ApplicationManagerProxy() = default;
    virtual void StartApplications(bool /*beforeMainWindow*/) {} // 2
    virtual void CreateTools() {}                                // 3
    virtual void OnFrameClosing() {}                             // 5
    // The add-ons' commands: running one, and its update (disabled without the add-on).
    virtual void RunCommand(ApplicationCommand&, CVek32Doc*) {}                             // 20
    virtual void UpdateCommand(ApplicationCommand&, CVek32Doc*, ui::CommandUpdate& update); // 21
    // A managed add-on's floating window of that id, made in the parent; null when none.
    virtual ui::Window* CreateFloatingWindow(const QString&, int, ui::Window*) { return nullptr; } // 56
    // A managed add-on window's input, offered to its add-on first; true takes it.
    virtual bool PreTranslateMessage(const ui::Message&, const QString&, int) { return false; } // 59
};

namespace ApplicationManager {
void LoadInstalledApplications();
// Never null: the managed manager, or one without add-ons.
ApplicationManagerProxy* Proxy();
// A managed manager of the session's own (null: the one without add-ons again).
void InstallProxy(ApplicationManagerProxy* proxy);
} // namespace ApplicationManager
