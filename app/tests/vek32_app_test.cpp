#include "app/vek32_app.h"

#include "app/app_command_ids.h"
#include "app/dde_command.h"
#include "app/edition.h"
#include "app/pending_open.h"
#include "app/start_decision.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "platform/ui/frame_window.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Info = platform::CommandLineInfo;

// The start page and the shell command are never both expected, and after a restart or a restored
// document neither is. Where the start page stays away on a plain start, the shell command still
// runs but as FileNothing, so no empty drawing appears.
TEST(StartDecision, StartPageOrShellCommand) {
    const struct {
        const char* label;
        int option289;
        int pdmMode;
        Info::ShellCommand command;
        RecoveryOutcome recovery;
        bool startPage;
        bool shell;
        Info::ShellCommand run;
    } cases[] = {
        {"plain start, option on", 1, 0, Info::FileNew, {}, true, false, Info::FileNothing},
        {"plain start, option off: no empty drawing",
         0,
         0,
         Info::FileNew,
         {},
         false,
         true,
         Info::FileNothing},
        {"a file never shows the start page", 1, 0, Info::FileOpen, {}, false, true, Info::FileOpen},
        {"restart suppresses both", 1, 0, Info::FileOpen, {true, false}, false, false, Info::FileOpen},
        {"a restored document suppresses both",
         1,
         0,
         Info::FileNew,
         {false, true},
         false,
         false,
         Info::FileNothing},
        {"PDM mode 2 has no start page", 1, 2, Info::FileNew, {}, false, true, Info::FileNothing},
        {"PDM mode 1 keeps it", 1, 1, Info::FileNew, {}, true, false, Info::FileNothing},
        {"printing runs the shell command", 1, 0, Info::FilePrint, {}, false, true, Info::FilePrint},
    };
    for (const auto& c : cases) {
        const StartAction action = DecideStartAction(c.option289, c.pdmMode, c.command, c.recovery);
        EXPECT_EQ(action.showStartPage, c.startPage) << c.label;
        EXPECT_EQ(action.runShellCommand, c.shell) << c.label;
        // The command is compared only when it is to run; in the other rows the run column has no
        // effect.
        if (c.shell)
            EXPECT_EQ(action.shellCommand, c.run) << c.label;
    }
}

// Drives a: and b: are refused in either letter case, with or without a slash after the colon,
// while c: is accepted. An unusable path must also leave the help file empty.
TEST(StartDecision, HelpPathRules) {
    const struct {
        const char* path;
        bool usable;
        const char* helpFile;
    } cases[] = {
        {"/opt/ostrel/help", true, "/opt/ostrel/help/ostrel.chm"},
        {"", false, ""},
        {"a:/help", false, ""},
        {"A:/help", false, ""},
        {"b:help", false, ""},
        {"B:/", false, ""},
        {"c:/help", true, "c:/help/ostrel.chm"},
    };
    for (const auto& c : cases) {
        const HelpPathUse use = UseHelpPath(c.path);
        EXPECT_EQ(use.usable, c.usable) << c.path;
        EXPECT_EQ(use.helpFile, QString(c.helpFile)) << c.path;
    }
    EXPECT_EQ(PathWithHelpFolder("/usr/bin", "/opt/help"), "/usr/bin:/opt/help");
    // An empty search path must not produce a leading colon, which would add an empty entry in
    // front of the help folder.
    EXPECT_EQ(PathWithHelpFolder("", "/opt/help"), "/opt/help");
}

// The name starts after the last slash, backslash or colon, so "C:file.grb" gives "file.grb" and
// mixed separators work. The extension is taken from the name alone: the dot in the folder "v1.2"
// does not count. Letter case is kept.
TEST(PathHelpers, FileNameAndExtension) {
    const struct {
        const char* path;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:file.grb", "file.grb", "grb"},
        {"dir/a.grb", "a.grb", "grb"},
        {"C:\\work\\b.BMP", "b.BMP", "BMP"},
        {"/home/u/v1.2/drawing", "drawing", ""},
        {"x", "x", ""},
        {"/a/b\\c.txt", "c.txt", "txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathFileName(c.path), QString(c.name)) << c.path;
        EXPECT_EQ(GetPathFileExtension(c.path), QString(c.extension)) << c.path;
    }
}

// The resource id of the main frame follows the edition, then the 3D module.
class ThreeDModule : public ZRKernelModule {
public:
    explicit ThreeDModule(bool present) : m_present(present) {}
    bool IsPresent() const override { return m_present; }
    int Kind() const override { return 2; }

private:
    bool m_present;
};

TEST(Vek32App, FrameResourceByEdition) {
    CVek32App app;
    const struct {
        unsigned edition;
        bool threeD;
        unsigned resource;
    } cases[] = {
        {edition::kEdH, false, 9}, {edition::kEdI, true, 10}, {edition::kEdHAdministrator, false, 11},
        {edition::kEdD, true, 1},  {edition::kEdA, false, 2}, {0, true, 1},
    };
    for (const auto& c : cases) {
        // The edition is a global that the application reads when asked, so one application object
        // serves the whole table.
        g_editionCode = c.edition;
        ThreeDModule module(c.threeD);
        GlobalContainer::Instance().AttachModule(ZRModuleSlot::ThreeD, &module);
        if (c.edition != 0)
            EXPECT_EQ(app.GetMainFrameResourceId(), c.resource) << c.edition;
        // The container was given the address of a module that lives for one pass only, so it must
        // be detached before the pass ends.
        GlobalContainer::Instance().DetachModule(ZRModuleSlot::ThreeD);
    }
    // Puts the global back to the value without an edition, so that later tests don't inherit the
    // last row.
    g_editionCode = 0;
}

TEST(Vek32App, PendingShellCommandKeepsItsPath) {
    CVek32App app;
    app.SetPendingDDECommand(R"([print("/home/u/plan.grb")])");
    EXPECT_EQ(app.PendingDDECommand(), R"([print("/home/u/plan.grb")])");
    EXPECT_EQ(app.PendingDDEPath(), "/home/u/plan.grb");
    // Without the closing quote no path can be cut out. The path must then be empty and not the
    // one left from the print command before.
    app.SetPendingDDECommand(R"([open("/no/closing)");
    EXPECT_TRUE(app.PendingDDEPath().isEmpty());
    // A command without an argument is kept as text but has no path.
    app.SetPendingDDECommand("[new()]");
    EXPECT_EQ(app.PendingDDECommand(), "[new()]");
    EXPECT_TRUE(app.PendingDDEPath().isEmpty());
    app.SetPendingDDECommand({});
    EXPECT_TRUE(app.PendingDDECommand().isEmpty());
}

// A PDM product that records which versions were looked for.
class RecordingCartula : public ZRCartulaAPI {
public:
    // Finds a folder for exactly the installed version and notes each version asked for. The list
    // is mutable because the lookups are const.
    QString GetProgramFolder(unsigned version) const override {
        probed.push_back(version);
        return version == installed ? QStringLiteral("/opt/cartula") : QString();
    }
    bool Load() override { return loads; }
    // Writes to the same list as the other lookup, so a test sees both kinds of probe in one
    // order. A folder is found only when the requested and the installed version are both at least
    // 12.
    QString GetPdmApiProgramFolder(int version) const override {
        probed.push_back(unsigned(version));
        return version >= 12 && installed >= 12 ? QStringLiteral("/opt/cartula12") : QString();
    }
    bool ConnectTessel() override { return loads; }
    // Points at a member of this object, so a test can recognise the handle by its address.
    CartulaHandle GetHandleOfFile(const QString&) const override { return {const_cast<int*>(&handleTarget)}; }

    unsigned installed = 0;
    bool loads = true;
    mutable std::vector<unsigned> probed;
    int handleTarget = 0;
};

class CartulaModeProxy : public OstrelServerAppProxy {
public:
    bool SetCartulaMode(bool on) override {
        told.push_back(on);
        return true;
    }
    std::vector<bool> told;
};

// Up to version 11 the lookups go 11, 10, 0x8000000B and stop at the first folder found, whatever
// version the option holds: with option 5 and version 10 installed, the list is 11, 10. From 12 on
// only the requested version is tried. A folder whose product does not load ends the search too,
// without going on to older versions.
TEST(Vek32App, ConnectCartulaProbesTheVersionsInOrder) {
    const struct {
        const char* label;
        int mode;
        int version;
        unsigned installed;
        bool loads;
        std::vector<unsigned> probed;
        bool connected;
    } cases[] = {
        {"PDM off: nothing is looked for", 0, 11, 11, true, {}, false},
        {"version 11 installed", 1, 11, 11, true, {11}, true},
        {"version 10 after 11", 1, 5, 10, true, {11, 10}, true},
        {"the top-bit version last", 1, -1, 0x8000000B, true, {11, 10, 0x8000000B}, true},
        {"none installed", 2, 11, 0, true, {11, 10, 0x8000000B}, false},
        {"found but does not load", 1, 11, 11, false, {11}, false},
        {"version 12 through the API proxy", 2, 12, 12, true, {12}, true},
        {"version 13 not installed", 2, 13, 0, true, {13}, false},
    };
    QTemporaryDir config;
    // Sends settings written under the configuration folder to a temporary one, so the user's own
    // are neither read nor changed.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    CartulaModeProxy proxy;
    GlobalContainer::Instance().RegisterAppProxy(&proxy);
    for (const auto& c : cases) {
        auto cartula = std::make_unique<RecordingCartula>();
        cartula->installed = c.installed;
        cartula->loads = c.loads;
        // Taken before the move, because the pointer is empty afterwards. The object is reached
        // through this reference until the next Install.
        RecordingCartula& api = *cartula;
        ZRCartulaAPI::Install(std::move(cartula));
        GetOptions().SetInt(opt::PdmMode, c.mode);
        GetOptions().SetInt(opt::PdmVersion, c.version);
        proxy.told.clear();
        CVek32App app;
        app.ConnectCartula();
        EXPECT_EQ(api.probed, c.probed) << c.label;
        // A vector of one element: the proxy must be told exactly once per connection attempt,
        // also when PDM is off or nothing was found.
        EXPECT_EQ(proxy.told, std::vector<bool>{c.connected}) << c.label;
    }
    // The API and the proxy are removed while the local proxy still exists.
    ZRCartulaAPI::Install(nullptr);
    GlobalContainer::Instance().ResetAppProxy();
    GetOptions().SetInt(opt::PdmMode, 0);
}

// The options start at 0 and the profile holds 1 and 11, so the values seen after connecting can
// only come from the profile.
TEST(Vek32App, ConnectCartulaReadsTheProfileOnceAndTakesThePendingFilesHandle) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    auto cartula = std::make_unique<RecordingCartula>();
    cartula->installed = 11;
    RecordingCartula& api = *cartula;
    ZRCartulaAPI::Install(std::move(cartula));
    GetOptions().SetInt(opt::PdmMode, 0);
    GetOptions().SetInt(opt::PdmVersion, 0);

    CVek32App app;
    app.SetRegistryKey("Quenmark");
    app.SetProfileName("Ostrel CAD");
    // A failed write would make the later expectations meaningless, so it ends the test.
    ASSERT_TRUE(app.WriteProfileInt(GetOptions().GetCurrentSectionName(), "CARTULA", 1));
    ASSERT_TRUE(app.WriteProfileInt(GetOptions().GetCurrentSectionName(), "CARTULA_VERSION", 11));
    app.SetPendingDDECommand(R"([open("/pdm/part.grb")])");
    app.ConnectCartula();
    EXPECT_EQ(GetOptions().GetInt(opt::PdmMode), 1);
    EXPECT_EQ(GetOptions().GetInt(opt::PdmVersion), 11);
    // The handle of the pending file ends up in the application, and the API is left with no
    // handle for the next open.
    EXPECT_EQ(app.PendingDDEHandle().object, &api.handleTarget);
    EXPECT_EQ(api.NextOpenHandle(), CartulaHandle{});

    // Later calls keep the options as they are now.
    GetOptions().SetInt(opt::PdmMode, 0);
    // The profile still says 1, so an option that stays 0 shows that it was not read a second
    // time.
    app.ConnectCartula();
    EXPECT_EQ(GetOptions().GetInt(opt::PdmMode), 0);
    ZRCartulaAPI::Install(nullptr);
}

// The pending request is gone however command 1074 ends.
TEST(Vek32App, PendingOpenRequestIsWithdrawnWhateverTheCommandDoes) {
    CVek32App app;
    EXPECT_EQ(app.OpenDocumentFile("/a.grb"), nullptr); // no main window
    EXPECT_EQ(g_pPendingOpenRequest, nullptr);

    ui::FrameWindow frame;
    ui::setMainWindow(&frame);
    QString seen;
    // The handler copies the path while the request is still pending, because the pointer is null
    // again by the time the test can look. It then throws, to show that the request is withdrawn
    // on that way out as well.
    frame.messageMap().onCommand(cmd::ID_PENDING_OPEN, [&](unsigned) {
        seen = g_pPendingOpenRequest ? g_pPendingOpenRequest->path : QString();
        throw std::runtime_error("open failed");
    });
    EXPECT_THROW(app.OpenDocumentFile("/b.grb"), std::runtime_error);
    EXPECT_EQ(seen, "/b.grb");
    EXPECT_EQ(g_pPendingOpenRequest, nullptr);
    // The frame is a local object, so the global main window must let go of it first.
    ui::setMainWindow(nullptr);
}

} // namespace
