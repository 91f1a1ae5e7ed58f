#include "app/ostrel_app.h"

#include "app/command_line_info.h"
#include "app/edition.h"
#include "app/server_app_proxy.h"
#include "kernel_api/global_container.h"
#include "kernel_api/zr_command_container.h"
#include "platform/core/user_interaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Start-up in this process: the test program's folder holds the kernel and its modules, and has
// no settings file, so the fallback edition runs.
TEST(OstrelApp, StartsWithDefaultsWithoutAsking) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    OstrelApp app;
    ASSERT_TRUE(app.InitInstance());

    EXPECT_TRUE(static_cast<platform::ScriptedUserInteraction&>(scope.Service()).Asked().empty());
    GlobalContainer& session = GlobalContainer::Instance();
    EXPECT_EQ(session.SessionPhase(), GlobalContainer::Phase::Finished);
    EXPECT_EQ(session.Application(), app.Proxy());
    EXPECT_EQ(session.SessionLanguage(), "Rus");
    EXPECT_EQ(app.RegistryKey(), "Quenmark");
    EXPECT_EQ(app.ProfileName(), "Ostrel CAD");
    EXPECT_EQ(app.GetTitleStringId(), 0u);
    EXPECT_EQ(app.FixedWidth(), 1024);
    EXPECT_EQ(g_editionCode, 0u);
    // Every module is loaded, so the edition answers from them: the full 3D module.
    EXPECT_EQ(GetEditionCode(), 8u);
    // The edition's 58 application commands, the 11 installed-workspace commands and the kernel's
    // five drawing commands (line, circle, properties, snap options, delete).
    EXPECT_EQ(GetGlobalCommandContainer().Count(), 74u);
    EXPECT_NE(GetGlobalCommandContainer().FindCommand(1001), nullptr);
}

TEST(IsSplashDue, OnlyForAPlainVisibleStart) {
    using platform::WinApp;
    const struct {
        QStringList arguments;
        int showCommand;
        bool due;
    } cases[] = {
        {{}, WinApp::ShowNormal, true},
        {{}, WinApp::ShowMaximized, true},
        {{}, WinApp::Hide, false},
        {{}, WinApp::ShowMinimized, false},
        {{}, WinApp::Minimize, false},
        {{}, WinApp::ShowMinNoActive, false},
        {{"/Embedding"}, WinApp::ShowNormal, false},
        {{"/Automation"}, WinApp::ShowNormal, false},
        {{"a.grb"}, WinApp::ShowNormal, true},
    };
    for (const auto& c : cases) {
        ZRCommandLineInfo commandLine;
        platform::ParseCommandLine(c.arguments, commandLine);
        EXPECT_EQ(IsSplashDue(commandLine, c.showCommand), c.due) << c.arguments.join(' ').toStdString();
    }
}

// After a crash restart that start-up did not get to, the main window comes to the front.
class RecordingApp : public OstrelApp {
public:
    void ActivateMainWindow() override { ++activations; }
    int activations = 0;
};

TEST(OstrelApp, RestartWithoutSplashBringsTheMainWindowForward) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    RecordingApp app;
    app.SetRegistryKey("Quenmark");
    app.SetProfileName("Ostrel CAD");
    ASSERT_TRUE(app.WriteProfileInt("ErrorRestore", "Restart", 1));
    app.SetArguments({"/Embedding"});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.activations, 1);
}

TEST(OstrelApp, SessionThatWillNotOpenEndsStartUpSilently) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    ASSERT_TRUE(GlobalContainer::Instance().PreInitSession(true)); // already open
    OstrelApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(static_cast<platform::ScriptedUserInteraction&>(scope.Service()).Asked().empty());
    EXPECT_EQ(GetGlobalCommandContainer().Count(), 0u);
}

} // namespace
