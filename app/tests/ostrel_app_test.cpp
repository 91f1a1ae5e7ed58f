#include "app/ostrel_app.h"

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
    EXPECT_EQ(session.SessionPhase(), GlobalContainer::Phase::PostInitialised);
    EXPECT_EQ(session.Application(), app.Proxy());
    EXPECT_EQ(session.SessionLanguage(), "Rus");
    EXPECT_EQ(app.RegistryKey(), "Quenmark");
    EXPECT_EQ(app.ProfileName(), "Ostrel CAD");
    EXPECT_EQ(app.GetTitleStringId(), 0u);
    EXPECT_EQ(app.FixedWidth(), 1024);
    EXPECT_EQ(g_editionCode, 0u);
    // Every module is loaded, so the edition answers from them: the full 3D module.
    EXPECT_EQ(GetEditionCode(), 8u);
    EXPECT_EQ(GetGlobalCommandContainer().Count(), 58u);
    EXPECT_NE(GetGlobalCommandContainer().FindCommand(1001), nullptr);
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
