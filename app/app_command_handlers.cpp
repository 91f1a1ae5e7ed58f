#include "app/app_command_handlers.h"

namespace app_cmd {

int OnSupportRequest(long) {
    return 0;
}
int OnSaveAll(long) {
    return 0;
}
int OnExit(long) {
    return 0;
}
int OnTileHorizontal(long) {
    return 0;
}
int OnCascade(long) {
    return 0;
}
int OnArrangeIcons(long) {
    return 0;
}
int OnTileVertical(long) {
    return 0;
}
int OnCloseAll(long) {
    return 0;
}
int OnAnnotationModule(long) {
    return 0;
}
int OnConstructionBase(long) {
    return 0;
}
int OnNew(long) {
    return 0;
}
int OnNewFromPrototypeKind1(long) {
    return 0;
}
int OnNewFromPrototype(long) {
    return 0;
}
int OnOpen(long) {
    return 0;
}
int OnPendingOpen(long) {
    return 0;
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
int OnNewWindow(CVek32Doc*) {
    return 0;
}
int OnCloseDocument(CVek32Doc*) {
    return 0;
}
int OnDrawingAnnotations(CVek32Doc*) {
    return 0;
}
int OnSaveAsPrototype(CVek32Doc*) {
    return 0;
}
int OnSaveAs(CVek32Doc*) {
    return 0;
}
int OnSaveToPdm(CVek32Doc*) {
    return 0;
}
int OnSavePdmBound(CVek32Doc*) {
    return 0;
}
int OnSave(CVek32Doc*) {
    return 0;
}
int OnCheckLinks(CVek32Doc*) {
    return 0;
}
int OnPdmMaterial(CVek32Doc*) {
    return 0;
}
void OnUpdateConstructionBase(CCmdUI*) {}
void OnUpdateDocumentAccessWizard(CCmdUI*) {}
void OnUpdateHasWorkspace(CCmdUI*) {}
void OnUpdateToggleOption149(CCmdUI*) {}
void OnUpdateSwitchProfile(CCmdUI*) {}
void OnUpdateSaveToPdm(CVek32Doc*, CCmdUI*) {}
void OnUpdateSavePdmBound(CVek32Doc*, CCmdUI*) {}
void OnUpdateSave(CVek32Doc*, CCmdUI*) {}
void OnUpdatePdmMaterial(CVek32Doc*, CCmdUI*) {}

} // namespace app_cmd
