/*
 * Collects the paths given with /L in one global list, in the order they are parsed, and hands the
 * other parameters to the framework's parser.
 */
#include "app/command_line_info.h"

#include <QFileInfo>

QStringList g_startupWorkspaceFiles;

void ZRCommandLineInfo::ParseParam(const QString& param, bool isFlag, bool isLast) {
    if (isFlag && param.startsWith('L')) {
        g_startupWorkspaceFiles.append(param.mid(1));
        // A file named before the switch is still opened when the switch comes last.
        ParseLast(isLast);
        return;
    }
    CommandLineInfo::ParseParam(param, isFlag, isLast);
}

bool ZRCommandLineInfo::IsSwitch(const QString& argument) const {
    return IsProgramSwitch(*this, argument);
}

bool IsProgramSwitch(const platform::CommandLineInfo& info, const QString& argument) {
    // The qualified call skips virtual dispatch; ZRCommandLineInfo::IsSwitch calls this function
    // and would otherwise recurse forever.
    return info.CommandLineInfo::IsSwitch(argument) ||
           (argument.startsWith(QLatin1String("/L")) && !QFileInfo::exists(argument));
}
