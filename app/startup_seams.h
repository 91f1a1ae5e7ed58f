#pragma once

#include <QString>

// Start-up calls into parts of the program that come later; each does the least that keeps
// start-up whole until its part is built.

// The info-tip strip reads its section of the settings file.
void LoadInfoTipSettings(const QString& settingsFile);

// The splash window's thread: shows the splash until EndSplash.
unsigned SplashThreadProc(void* application);
// Sets the splash's end event; later calls do nothing more.
void EndSplash();

// A fault caught by the guard around start-up goes to the crash reporter.
void ReportStartupFault(const char* what);
