/*
 * Passes start-up's steps on to the add-on managers, the application object, the main frame and
 * the kernel.
 */
#include "app/startup_seams.h"

#include "app/start_decision.h"
#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/macro_manager_window.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "panels/macro_window.h"

void LoadAddOnApplications() {
    CZRApplicationManager::Instance().LoadInstalledApplications();
    ApplicationManager::LoadInstalledApplications();
    // Without an application object the two managers have still loaded theirs.
    if (CVek32App* app = GetVek32App())
        app->LoadInstalledApplications();
}
void StartAddOnApplications(bool beforeMainWindow) {
    CZRApplicationManager::Instance().StartApplications(beforeMainWindow);
    ApplicationManager::Proxy()->StartApplications(beforeMainWindow);
}
void MarkOptionsAddOn() {
    // The record is looked up by key, so this has an effect only once the options add-on is
    // registered.
    if (CZRApplication* options = CZRApplicationManager::Instance().GetApplication(QStringLiteral("ZROPT")))
        options->m_bOptionsAddOn = 1;
}
void LoadTextBrowsers() {
    if (CVek32App* app = GetVek32App())
        app->TextBrowsers().Load();
}
void SaveTextBrowserSettings() {
    if (CVek32App* app = GetVek32App())
        app->TextBrowsers().WriteProfile();
}
void InitializeWorkspaceGroup() {
    WSViewParam().Load();
    WSGroup().Initialize();
}
// Desktop file types are the installer's to register, not every start's.
void ZRRegisterShellFileTypes(unsigned, bool) {}
void UpdateInstalledLibrariesMenu(CMainFrame& frame) {
    frame.UpdateInstalledLibrariesMenu();
}
// What the customisation goes back to, and what a saved layout compares the menu bar with.
void CreateOriginalMenuControls(CMainFrame& frame) {
    // A frame without command bars, or bars without a menu bar, records nothing.
    if (ui::CommandBar* menu = frame.commandBars() ? frame.commandBars()->menuBar() : nullptr)
        menu->recordInitialControls();
}
void InitializeMacroManagerInstance() {
    // Only the address is handed over, so the manager must be static to outlive this call. One
    // that is already set stays in use.
    static CZRMacroManager manager;
    if (!MacroManagerInstance())
        SetMacroManagerInstance(&manager);
}
bool MacroManagerExists() {
    return MacroManagerInstance() != nullptr;
}
void CreateMacroWindow(CMainFrame& frame) {
    // The cast gives null for a missing pane as well as for one of another class, and then no
    // window is made.
    if (auto* macros = dynamic_cast<CMacroWnd*>(frame.GetMacroWnd()))
        macros->CreateMacroWindow();
}
void LoadUserCommands(CMainFrame& frame) {
    frame.LoadUserCommands(QString::fromLatin1(kUserCommandsSection));
}
QString CurrentOptionsSection() {
    return GetOptions().GetCurrentSectionName();
}
