#pragma once
// What the main frame asks of the application and of the add-ons. The application fills these
// when it makes the frame; each has a harmless default, so the frame works on its own in tests.

#include "platform/ui/command_target.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

#include <QString>

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CVek32Doc;
namespace ui {
class DocManager;
class PropExchange;
} // namespace ui

// The context of one fault inside the frame's routing, for the crash reporter.
struct FrameFault {
    QString where; // the routing operation
    QString what;  // what was thrown
};

struct FrameHost {
    std::function<void(CVek32Doc*)> CancelAllCommands = [](CVek32Doc*) {};
    std::function<bool()> SaveAllModified = [] { return true; };
    std::function<void(unsigned)> SetHelpContext = [](unsigned) {};
    // The document the kernel last reported active.
    std::function<CVek32Doc*()> ActiveDocument = [] { return static_cast<CVek32Doc*>(nullptr); };
    // The application's command-state store: true when it knows the id.
    std::function<bool(unsigned, bool& enabled, bool& checked)> GetCommandState = [](unsigned, bool&, bool&) {
        return false;
    };
    std::function<bool(long)> OnIdle = [](long) { return false; };
    // Marks the application so that later saves of all documents pass at once.
    std::function<void()> SetSkipSaveAll = [] {};
    std::function<bool()> IsStarted = [] { return true; };
    std::function<unsigned()> MainFrameResourceId = [] { return 2u; };
    std::function<unsigned()> EditionCode = [] { return 0u; };
    // The full-screen width of the primary display in pixels (large icons above 1280).
    std::function<int()> PrimaryScreenWidth;
    std::function<int()> RequestedShowCommand = [] { return 1; };
    std::function<void()> NotifyMainWindowShown = [] {};
    // The application's help and the help's table of contents; empty while the program has no
    // help, and their commands show disabled.
    std::function<void()> HelpCommand;
    std::function<void()> HelpFinder;
    std::function<ui::LResult(ui::WParam)> ProcessDelayedAction = [](ui::WParam) { return ui::LResult{0}; };
    // Close steps the frame cannot do itself: the workspace, the kernel profiles and the dialog
    // cache.
    std::function<void()> SaveChangedWorkspace = [] {};
    std::function<void()> SaveProfiles = [] {};
    // The workspace files the command line named (switch L), attached when the panes are made.
    std::function<QStringList()> StartupWorkspaceFiles = [] { return QStringList(); };
    // The application's open of a document by its path, as a chosen file opens.
    std::function<void(const QString&)> OpenDocumentFile = [](const QString&) {};
    // The application's document manager (the picture template joins its templates); null: none.
    std::function<ui::DocManager*()> DocumentManager = [] { return static_cast<ui::DocManager*>(nullptr); };
    // The document-template resource id (the drawings' and the pictures' frames).
    std::function<unsigned()> DocTemplateId = [] { return 0u; };
    std::function<void()> OnFrameClosing = [] {};
    std::function<void(bool)> EnableMacroManager = [](bool) {};
    // The application's own part of the window layout, saved and loaded with the command bars.
    std::function<void(ui::PropExchange&)> ExchangeApplicationLayout = [](ui::PropExchange&) {};
    // Hands a fault to the crash reporter; true when execution may go on.
    std::function<bool(const FrameFault&)> GenerateDumpFileAndReportError = [](const FrameFault&) {
        return true;
    };
    // The window object of a command panel's pane (bird's-eye view 1003, diagnostics 1005,
    // property 1007, macro 1010, variables 1017), no window made yet; a plain window until the
    // panel is there.
    std::function<std::unique_ptr<ui::Window>(unsigned paneId)> CreateToolPaneWindow = [](unsigned) {
        return std::make_unique<ui::Window>();
    };
};

FrameHost& GetFrameHost();
