#pragma once

#include "platform/core/command_line.h"

#include <QStringList>

// Workspace files named on the command line with /L<path>; the main frame attaches them when it
// creates its panes.
extern QStringList g_startupWorkspaceFiles;

// The framework's command line plus the switch L (a capital L, then a workspace file path).
class ZRCommandLineInfo : public platform::CommandLineInfo {
public:
    void ParseParam(const QString& param, bool isFlag, bool isLast) override;
    bool IsSwitch(const QString& argument) const override;
};

// The program's switches: the framework's, and "/L", which carries a path, slashes and all.
bool IsProgramSwitch(const platform::CommandLineInfo& info, const QString& argument);

// The framework's own reading of the command line (nothing queued), with the program's switches.
class FrameworkCommandLineInfo : public platform::CommandLineInfo {
public:
    bool IsSwitch(const QString& argument) const override { return IsProgramSwitch(*this, argument); }
};
