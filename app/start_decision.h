#pragma once
// Decisions of the framework start-up, as pure functions of what start-up has found.

#include "platform/core/command_line.h"

#include <QString>

// What the end of start-up does instead of, or with, the shell command.
struct StartAction {
    bool showStartPage = false;
    bool runShellCommand = false;
    // The shell command to run: a plain new-file start becomes nothing (no empty drawing).
    platform::CommandLineInfo::ShellCommand shellCommand = platform::CommandLineInfo::FileNothing;
};

// What crash recovery did to the two decisions.
struct RecoveryOutcome {
    bool restarted = false;   // this run is the restart after a crash
    bool restoredAny = false; // a document came back
};

// The start page needs its option, a plain new-file start, no restart or restored document and a
// PDM mode other than 2; otherwise the shell command runs unless recovery took over.
StartAction DecideStartAction(int startPageOption, int pdmMode,
                              platform::CommandLineInfo::ShellCommand command, RecoveryOutcome recovery);

// Where the help files are: a folder on drive a: or b: is kept in the profile but not used.
struct HelpPathUse {
    bool usable = false;
    QString helpFile; // the folder followed by "/ostrel.chm"
};
HelpPathUse UseHelpPath(const QString& helpPath);
// PATH with the help folder appended.
QString PathWithHelpFolder(const QString& path, const QString& helpFolder);
