#pragma once

#include "kernel_api/zr_command.h"

#include <QStringList>

// Handlers of the application command table. Each returns 1 when it handled the command and 0 when
// it declined; until its command is built, a handler declines and its row's update handler
// disables the command.
class ZRCommandContainer;
namespace ui {
class CommandBar;
}

namespace app_cmd {

// Application handlers (the command's long argument).
int OnSupportRequest(long);
int OnSaveAll(long);
int OnExit(long);
int OnTileHorizontal(long);
int OnCascade(long);
int OnArrangeIcons(long);
int OnTileVertical(long);
int OnCloseAll(long);
int OnAnnotationModule(long);
int OnConstructionBase(long);
int OnNew(long);
int OnNewFromPrototypeKind1(long);
int OnNewFromPrototype(long);
int OnOpen(long);
int OnPendingOpen(long);
int OnCustomize(long);
int OnCheckLinksWithoutDocument(long);
int OnApiHelp(long);
int OnDocumentAccessWizard(long);
void OnUpdateDocumentAccessWizard(CCmdUI* ui);
void OnUpdateAnnotationModule(CCmdUI* ui);
int OnSharedVariables(long);
int OnAddOnManager(long);
int OnMacro(long);
int OnFeaHelp(long);
int OnDynamicsHelp(long);
int OnLibraryWindow(long);
int OnFolderWindow(long);
int OnToggleOption149(long);
int OnStartPage(long);
// Profiles: reset every setting to its default; the profiles page; switch to the saved profile
// of that index (0-9) of the list, true when every setting loaded.
int OnRestoreDefaultProfile(long);
int OnCustomizeProfiles(long);
int SwitchToProfile(int index);
// The switch commands show the saved profiles by name; 1190 fills the bar it sits on.
void OnUpdateSwitchProfile(CCmdUI* ui);
// Puts the ten switch commands on the bar after 1190, shows those of the profiles by name and
// starts a group at 1060 when there are any.
void FillSwitchCommands(ui::CommandBar& bar, const QStringList& profiles);

// Sends the command `id` to the library browser's command window.
template <unsigned id> int ForwardToLibraryBrowser(long);
// Switches to user profile `number` (1-10).
template <unsigned number> int OnSwitchProfile(long);

// Document handlers.
int OnNewWindow(CVek32Doc*);
int OnCloseDocument(CVek32Doc*);
int OnDrawingAnnotations(CVek32Doc*);
int OnSaveAsPrototype(CVek32Doc*);
int OnSaveAs(CVek32Doc*);
int OnSaveToPdm(CVek32Doc*);
int OnSavePdmBound(CVek32Doc*);
int OnSave(CVek32Doc*);
int OnCheckLinks(CVek32Doc*);
int OnPdmMaterial(CVek32Doc*);

// Update handlers.
void OnUpdateSave(CVek32Doc*, CCmdUI*);
void OnUpdateToggleOption149(CCmdUI*);
void OnUpdateConstructionBase(CCmdUI*);
// Enabled while the workspace group has a workspace.
void OnUpdateWorkspacesOpen(CCmdUI*);
// A command whose dialog, pane or service the program does not have yet shows disabled.
void OnUpdateUnavailable(CCmdUI*);
void OnUpdateUnavailableWithDocument(CVek32Doc*, CCmdUI*);
void OnUpdateSaveToPdm(CVek32Doc*, CCmdUI*);
void OnUpdatePdmMaterial(CVek32Doc*, CCmdUI*);

// Sends the command to the drawing menu's workspace tree when the pane has one; 1.
int SendToLibraryBrowser(unsigned id);
template <unsigned id> int ForwardToLibraryBrowser(long) {
    return SendToLibraryBrowser(id);
}

// Commands 1144-1154: attach the installed workspace of that place in the list.
int OnInstalledWorkspace(unsigned id);
// A menu entry of an installed workspace is enabled while one of that exact name is installed.
void OnUpdateInstalledWorkspace(CCmdUI* ui);
void RegisterInstalledWorkspaceCommands(ZRCommandContainer& container);
template <unsigned number> int OnSwitchProfile(long) {
    return SwitchToProfile(int(number) - 1);
}

} // namespace app_cmd
