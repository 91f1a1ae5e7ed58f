#pragma once

#include <QString>

// The framework start-up's calls into parts of the program that come later; each does the least
// that keeps start-up whole until its part is built.

class CMainFrame;

// Add-on applications: loading the installed ones, the start passes before and after the main
// window exists, and the options add-on's flag.
void LoadAddOnApplications();
void StartAddOnApplications(bool beforeMainWindow);
void MarkOptionsAddOn();
// Text browsers listed in "TextBrowsers.ini".
void LoadTextBrowsers();
// Each text browser writes its settings at exit.
void SaveTextBrowserSettings();
// The kernel's workspace group.
void InitializeWorkspaceGroup();
// The desktop's file types of the drawing template.
void ZRRegisterShellFileTypes(unsigned docTemplateId, bool compatibility);
// The main frame's menu of installed workspaces and the menu bar's original controls.
void UpdateInstalledLibrariesMenu(CMainFrame& frame);
void CreateOriginalMenuControls(CMainFrame& frame);
// The kernel's macro manager and the macro pane's window for it.
void InitializeMacroManagerInstance();
bool MacroManagerExists();
void CreateMacroWindow(CMainFrame& frame);
// User commands from the profile key "UserCommands".
void LoadUserCommands(CMainFrame& frame);
// The profile section of the kernel options' current profile.
QString CurrentOptionsSection();
