/*
 * Checks how two command line classes treat the /L switch when platform::ParseCommandLine feeds
 * them arguments. ZRCommandLineInfo appends the path glued to the switch to the global
 * g_startupWorkspaceFiles, while FrameworkCommandLineInfo accepts the switch and queues nothing.
 * The list outlives a parse, so it is cleared before each one.
 */
#include "app/command_line_info.h"

#include <gtest/gtest.h>

namespace {

TEST(ZRCommandLineInfo, SwitchLQueuesWorkspaceFiles) {
    // The switch is case-sensitive, and a bare /L queues an empty name. The last row shows that a
    // leading slash alone does not make a switch: an absolute path is still a drawing to open.
    const struct {
        QStringList arguments;
        QStringList queued;
        platform::CommandLineInfo::ShellCommand command;
    } cases[] = {
        {{"/Lws.kws"}, {"ws.kws"}, platform::CommandLineInfo::FileNew},
        {{"-Lws.kws"}, {"ws.kws"}, platform::CommandLineInfo::FileNew},
        {{"/L"}, {""}, platform::CommandLineInfo::FileNew},
        {{"/L/home/user/a b.kws"}, {"/home/user/a b.kws"}, platform::CommandLineInfo::FileNew},
        {{"/lws.kws"}, {}, platform::CommandLineInfo::FileNew},
        {{"/Lone.kws", "/Ltwo.kws"}, {"one.kws", "two.kws"}, platform::CommandLineInfo::FileNew},
        // A drawing named before the switch is still opened.
        {{"a.grb", "/Lws.kws"}, {"ws.kws"}, platform::CommandLineInfo::FileOpen},
        {{"/Lws.kws", "a.grb"}, {"ws.kws"}, platform::CommandLineInfo::FileOpen},
        {{"/home/u/missing.grb"}, {}, platform::CommandLineInfo::FileOpen},
    };
    for (const auto& c : cases) {
        g_startupWorkspaceFiles.clear();
        ZRCommandLineInfo info;
        platform::ParseCommandLine(c.arguments, info);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(g_startupWorkspaceFiles, c.queued) << label;
        EXPECT_EQ(info.shellCommand, c.command) << label;
    }
}

TEST(FrameworkCommandLineInfo, TakesTheWorkspaceSwitchForASwitchAndQueuesNothing) {
    g_startupWorkspaceFiles.clear();
    FrameworkCommandLineInfo info;
    platform::ParseCommandLine({"/L/home/u/ws.kws"}, info);
    EXPECT_EQ(info.shellCommand, platform::CommandLineInfo::FileNew);
    EXPECT_TRUE(info.fileName.isEmpty());
    EXPECT_TRUE(g_startupWorkspaceFiles.isEmpty());
}

} // namespace
