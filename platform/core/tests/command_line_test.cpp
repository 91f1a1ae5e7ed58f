/*
 * Runs argument lists through ParseCommandLine and compares the resulting CommandLineInfo field by
 * field. One table covers the chosen command, file name and start flags, with switches led by
 * either a slash or a dash; a second test checks the extra arguments of the print-to switch. Each
 * case starts from a fresh CommandLineInfo, so the defaults are tested too.
 */
#include "platform/core/command_line.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ParseCommandLine, StandardSwitches) {
    using C = CommandLineInfo;
    QTemporaryDir dir;
    // The temporary folder's path is absolute and so begins with a slash, just as a switch may. It
    // must still be taken as a file name.
    const QString existing = dir.path();
    const struct {
        QStringList arguments;
        C::ShellCommand command;
        QString fileName;
        bool showSplash;
        bool embedded;
        bool automated;
    } cases[] = {
        {{}, C::FileNew, "", true, false, false},
        {{"a.grb"}, C::FileOpen, "a.grb", true, false, false},
        {{existing}, C::FileOpen, existing, true, false, false},
        {{"/p", "a.grb"}, C::FilePrint, "a.grb", true, false, false},
        {{"-pt", "a.grb", "printer", "driver", "port"}, C::FilePrintTo, "a.grb", true, false, false},
        {{"/dde"}, C::FileDDE, "", false, false, false},
        {{"/Embedding"}, C::FileNew, "", false, true, false},
        {{"-automation"}, C::FileNew, "", false, false, true},
        {{"/regserver"}, C::AppRegister, "", true, false, false},
        {{"/Unregister"}, C::AppUnregister, "", true, false, false},
        {{"/unknown", "b.grb"}, C::FileOpen, "b.grb", true, false, false},
        // An absolute path of a missing file is still a path, so that opening it can say why not.
        {{"/no/such/drawing.grb"}, C::FileOpen, "/no/such/drawing.grb", true, false, false},
    };
    // The joined arguments label each failure, since the cases have no names. An unknown switch is
    // skipped without hiding what follows: "/unknown b.grb" still opens "b.grb".
    for (const auto& c : cases) {
        CommandLineInfo info;
        ParseCommandLine(c.arguments, info);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.shellCommand, c.command) << label;
        EXPECT_EQ(info.fileName, c.fileName) << label;
        EXPECT_EQ(info.showSplash, c.showSplash) << label;
        EXPECT_EQ(info.runEmbedded, c.embedded) << label;
        EXPECT_EQ(info.runAutomated, c.automated) << label;
    }
}

// The four arguments after the switch are taken by position: file, printer, driver, port. The
// table above checks only the file of these.
TEST(ParseCommandLine, PrintToTakesPrinterDriverAndPort) {
    CommandLineInfo info;
    ParseCommandLine({"/pt", "a.grb", "printer", "driver", "port"}, info);
    EXPECT_EQ(info.printerName, "printer");
    EXPECT_EQ(info.driverName, "driver");
    EXPECT_EQ(info.portName, "port");
}

} // namespace
} // namespace platform
