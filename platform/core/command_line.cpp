/*
 * Turns a program's arguments into the fields of a CommandLineInfo. ParseCommandLine asks IsSwitch
 * about each argument, strips the prefix character from a switch and passes the result on through
 * the virtual ParseParam, so a derived class can take switches of its own. The fields carry state
 * from one argument to the next, so what a plain argument means depends on the switches before it.
 */
#include "platform/core/command_line.h"

#include <QFileInfo>

namespace platform {

namespace {

bool Is(const QString& flag, const char* name) {
    return flag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

void CommandLineInfo::ParseParam(const QString& param, bool isFlag, bool isLast) {
    if (isFlag)
        ParseFlag(param);
    else
        ParsePlain(param);
    ParseLast(isLast);
}

void CommandLineInfo::ParseFlag(const QString& flag) {
    // The two print switches compare with case, the others without: "P" matches nothing and is
    // ignored. A later command switch replaces an earlier one.
    if (flag == "pt") {
        shellCommand = FilePrintTo;
    } else if (flag == "p") {
        shellCommand = FilePrint;
    } else if (Is(flag, "Register") || Is(flag, "Regserver")) {
        shellCommand = AppRegister;
    } else if (Is(flag, "Unregister") || Is(flag, "Unregserver")) {
        shellCommand = AppUnregister;
    } else if (Is(flag, "dde")) {
        showSplash = false;
        shellCommand = FileDDE;
    } else if (Is(flag, "Embedding")) {
        showSplash = false;
        runEmbedded = true;
    } else if (Is(flag, "Automation")) {
        showSplash = false;
        runAutomated = true;
    }
}

void CommandLineInfo::ParsePlain(const QString& param) {
    // Beyond the file, a plain argument is kept only if /pt came before it: "/pt a.txt one two"
    // gives file a.txt, printer one and driver two.
    if (fileName.isEmpty())
        fileName = param;
    else if (shellCommand == FilePrintTo && printerName.isEmpty())
        printerName = param;
    else if (shellCommand == FilePrintTo && driverName.isEmpty())
        driverName = param;
    else if (shellCommand == FilePrintTo && portName.isEmpty())
        portName = param;
}

void CommandLineInfo::ParseLast(bool isLast) {
    // Only FileNew gives way, so a file named with /p or /dde keeps that command.
    if (isLast && shellCommand == FileNew && !fileName.isEmpty())
        shellCommand = FileOpen;
}

bool CommandLineInfo::IsSwitch(const QString& argument) const {
    if (argument.startsWith('-'))
        return true;
    // On this system a leading slash also starts an absolute path, also of a file that is not
    // there yet (which then gets its message instead of being taken for a switch).
    return argument.startsWith('/') && argument.indexOf('/', 1) < 0 && !QFileInfo::exists(argument);
}

void ParseCommandLine(const QStringList& arguments, CommandLineInfo& info) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool isFlag = info.IsSwitch(argument);
        info.ParseParam(isFlag ? argument.mid(1) : argument, isFlag, i + 1 == arguments.size());
    }
}

} // namespace platform
