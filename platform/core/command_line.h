#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What the framework's standard switches ask of the program. Switches begin with '/' or '-':
// /p file (print), /pt file printer driver port (print to), /dde, /Embedding, /Automation,
// /Register or /Regserver, /Unregister or /Unregserver; a first plain argument names a file to
// open. Unknown switches are ignored. An argument that begins with '/' is a path, not a switch,
// when it names an existing file or folder or has a further '/' (switch names have none).
class CommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing
    };

    virtual ~CommandLineInfo() = default;

    // One argument, without its switch prefix when `isFlag`.
    virtual void ParseParam(const QString& param, bool isFlag, bool isLast);
    // Whether the argument, as given, is a switch.
    virtual bool IsSwitch(const QString& argument) const;

    bool showSplash = true;
    bool runEmbedded = false;
    bool runAutomated = false;
    ShellCommand shellCommand = FileNew;
    QString fileName;
    QString printerName;
    QString driverName;
    QString portName;

protected:
    // After the last argument: a named file turns the plain new-file start into opening it.
    void ParseLast(bool isLast);

private:
    void ParseFlag(const QString& flag);
    void ParsePlain(const QString& param);
};

// Feeds the arguments (without the program name) to `info` one by one.
void ParseCommandLine(const QStringList& arguments, CommandLineInfo& info);

} // namespace platform
