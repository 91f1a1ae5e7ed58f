// The application's own commands: snaps, recent files, help, keys, tutorials, add-on ids.
#include "app/app_command_ids.h"
#include "app/ostrel_app.h"
#include "app/snap_commands.h"
#include "frame/main_frame.h"
#include "kernel_api/app_command.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "library/help_window.h"
#include "library/tutor_dlg.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/messages.h"
#include "platform/ui/recent_file_list.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// Position i holds the option FirstSnap + i, so a result can be compared with a list of 14 values.
std::vector<int> Snaps() {
    std::vector<int> on;
    for (int option = opt::FirstSnap; option <= opt::LastSnap; ++option)
        on.push_back(GetOptions().GetInt(option));
    return on;
}

// The options are global and keep their values from test to test, so each test sets its own start.
void SetAllSnaps(int value) {
    for (int option = opt::FirstSnap; option <= opt::LastSnap; ++option)
        GetOptions().SetInt(option, value);
}

TEST(SnapToggles, ControlLeavesOnlyTheChosenSnapAndPlainClicksFlipIt) {
    // Listed in the order of the options, so position i gives option FirstSnap + i and kind i + 1.
    // For example 1270 at position 5 is kind 6.
    const unsigned commands[] = {1275, 1276, 1273, 1813, 1997, 1270, 1274,
                                 1277, 1968, 1969, 1970, 1272, 1271, 1794};
    for (int i = 0; i < 14; ++i) {
        const SnapCommand snap = *FindSnapCommand(commands[i]);
        EXPECT_EQ(snap.option, opt::FirstSnap + i) << commands[i];
        EXPECT_EQ(snap.kind, i + 1) << commands[i];
        SnapToggles toggles;
        SetAllSnaps(1);
        // The last argument stands for the Control key: all snaps were on, and just the chosen one
        // stays on.
        toggles.Toggle(GetOptions(), snap, true);
        std::vector<int> only(14, 0);
        only[i] = 1;
        EXPECT_EQ(Snaps(), only) << commands[i];
        EXPECT_FALSE(toggles.AllSnapsFlag());
        // Without Control the chosen snap flips and the others keep their state: on to off here,
        // and back on in the next call.
        toggles.Toggle(GetOptions(), snap, false);
        EXPECT_EQ(Snaps(), std::vector<int>(14, 0)) << commands[i];
        toggles.Toggle(GetOptions(), snap, false);
        EXPECT_EQ(Snaps(), only) << commands[i];
    }
    // 1278 switches all the snaps at once, so it is no single snap and has no entry.
    EXPECT_FALSE(FindSnapCommand(1278));
}

TEST(SnapToggles, AllSnapsSwitchesEveryOneOnThenOff) {
    SnapToggles toggles;
    SetAllSnaps(0);
    // One snap is on at the start. The first call must still switch all of them on, not flip each,
    // which would turn this one off.
    GetOptions().SetInt(opt::FirstSnap + 3, 1);
    toggles.ToggleAll(GetOptions());
    EXPECT_EQ(Snaps(), std::vector<int>(14, 1));
    EXPECT_TRUE(toggles.AllSnapsFlag());
    toggles.ToggleAll(GetOptions());
    EXPECT_EQ(Snaps(), std::vector<int>(14, 0));
}

TEST(SnapToggles, UpdatesFollowTheRunningCommandsSnapSettings) {
    // Applies to kind 1 alone, which is command 1275. Kind 2, command 1276, is the one it rules
    // out.
    struct OnlyEndPoints : ZRSnapSettings {
        bool AppliesToSnap(int kind) const override { return kind == 1; }
    } settings;
    const SnapCommand endPoint = *FindSnapCommand(1275), middle = *FindSnapCommand(1276);
    SetAllSnaps(1);
    const auto update = [&](const SnapCommand& snap, bool view, const ZRSnapSettings* s) {
        ui::CommandUpdate u(snap.command);
        SnapToggles::UpdateSnap(GetOptions(), snap, view, s, u);
        // Reports -1 for a part the update did not set, so "left alone" can be told from
        // "disabled" and "unchecked".
        return std::pair{u.enableSet() ? int(u.enabled()) : -1, u.check().value_or(-1)};
    };
    EXPECT_EQ(update(endPoint, false, nullptr), std::pair(-1, -1)); // no view: left alone
    EXPECT_EQ(update(middle, true, nullptr), std::pair(1, 1));
    EXPECT_EQ(update(endPoint, true, &settings), std::pair(1, 1));
    // A snap that does not apply is disabled but keeps its check mark, since the option itself is
    // still on.
    EXPECT_EQ(update(middle, true, &settings), std::pair(0, 1));
    settings.locked = true;
    // The lock disables even a snap that applies, again without touching its check mark.
    EXPECT_EQ(update(endPoint, true, &settings), std::pair(0, 1));

    // The lock display: disabled without settings, else available and locked.
    const auto state = [](bool view, const ZRSnapSettings* s) {
        ui::CommandUpdate u(kSnapStateCommand);
        SnapToggles::UpdateState(view, s, u);
        return std::pair{int(u.enabled()), u.check().value_or(-1)};
    };
    EXPECT_EQ(state(true, nullptr), std::pair(0, -1));
    EXPECT_EQ(state(false, &settings), std::pair(0, -1));
    settings.available = false;
    // The settings are still locked from above, so the display is checked, while available = false
    // disables it.
    EXPECT_EQ(state(true, &settings), std::pair(0, 1));
}

TEST(HelpFileNames, ANameWithoutAFolderIsTheProgramFolders) {
    EXPECT_EQ(ResolveHelpFileName("sheet.chm"), platform::AppendProgramPath("sheet.chm"));
    // A drive colon, a slash or a backslash each count as naming a folder, and such a name comes
    // back unchanged.
    for (const char* named : {"C:sheet.chm", "/opt/help/sheet.chm", "help\\sheet.chm"})
        EXPECT_EQ(ResolveHelpFileName(named), named);
}

// A repository product that knows one document.
class OneDocumentPdm : public ZRCartulaAPI {
public:
    OneDocumentPdm(QUuid id, QString file) : m_id(id), m_file(std::move(file)) {}
    CartulaHandle FindHandleByGuid(const QUuid& id, int) const override {
        // The handle points at this object, which lets the other methods tell by address whether a
        // handle is theirs. The cast is needed because the method is const.
        return id == m_id ? CartulaHandle{const_cast<OneDocumentPdm*>(this)} : CartulaHandle{};
    }
    bool GetFileOfHandle(CartulaHandle handle, QString& path, int) const override {
        // For a handle that is not its own it fails and leaves the path as it was.
        if (handle.object != this)
            return false;
        path = m_file;
        return true;
    }
    bool GetDisplayName(CartulaHandle handle, QString& name) const override {
        // The name is the file name up to its first dot, so "Flange.grb" gives "Flange".
        name = QFileInfo(m_file).baseName();
        return handle.object == this;
    }
    bool PreTranslateMessage(const ui::Message& m) override {
        // Each message is noted before the answer is given, so the list also shows keys that were
        // turned down. Only 'Q' is claimed.
        offered.push_back(m.wParam);
        return m.wParam == 'Q';
    }
    QUuid m_id;
    QString m_file;
    std::vector<ui::WParam> offered;
};

class AppRouting : public ::testing::Test {
protected:
    AppRouting() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    // The application exits while the repository product is still installed. Removing the product
    // afterwards keeps it out of the next test.
    ~AppRouting() override {
        m_app.ExitInstance();
        ZRCartulaAPI::Install(nullptr);
        QApplication::processEvents();
    }
    // A test that needs a repository product installs it before this call, so it is there while
    // the application starts.
    void Start() {
        ASSERT_TRUE(m_app.InitInstance());
        m_app.LoadRecentFiles(4);
    }
    platform::ScriptedUserInteraction& User() {
        // The cast holds because the constructor installed exactly this type.
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Null means that the file did not open or is not a CVek32Doc; the active document is then
    // left as it was.
    CVek32Doc* Open(const char* sample) {
        auto* doc = dynamic_cast<CVek32Doc*>(m_app.OpenDocumentFile(Sample(sample)));
        if (doc)
            m_app.SetActiveDocument(doc);
        return doc;
    }
    // Goes through the main frame's command message and not straight to a handler, so the routing
    // is tested too.
    void Command(unsigned id) { m_app.MainFrame()->send(ui::msg::Command, id); }
    // Asks as a menu would. The first value is true also when nobody set the state, and the second
    // is -1 when no check was set.
    std::pair<bool, int> Update(unsigned id) {
        ui::CommandUpdate u(id);
        u.inMenu = true;
        ui::routeUpdate(*m_app.MainFrame(), u);
        return {!u.enableSet() || u.enabled(), u.check().value_or(-1)};
    }
    QStringList RecentCaptions() {
        QStringList captions;
        // Walks the whole range of ids and skips those without a control, so the captions come in
        // menu order.
        for (unsigned id = ui::kFirstRecentFile; id <= ui::kLastRecentFile; ++id)
            if (ui::Control* c = m_app.MainFrame()->commandBars()->menuBar()->findControl(id, true))
                captions << c->caption();
        return captions;
    }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(AppRouting, TheFileMenuListsOpenedDrawingsAndOpensThemAgain) {
    Start();
    // An empty list still shows one entry as a placeholder, and that entry is disabled.
    EXPECT_EQ(RecentCaptions(), QStringList{"Recent file"});
    EXPECT_FALSE(Update(ui::kFirstRecentFile).first);
    ASSERT_TRUE(Open("Bracket.grb"));
    ASSERT_TRUE(Open("Plan.grb"));
    // The latest drawing comes first, so the second entry is the one opened first.
    EXPECT_EQ(m_app.RecentFiles()->Entries(), QStringList({Sample("Plan.grb"), Sample("Bracket.grb")}));
    m_app.LoadRecentFiles(4); // read back from the profile, as at the next start
    EXPECT_EQ(RecentCaptions().size(), 2);
    EXPECT_TRUE(RecentCaptions()[1].startsWith("&2 ")) << RecentCaptions()[1].toStdString();
    EXPECT_TRUE(Update(ui::kFirstRecentFile + 1).first);

    m_app.GetDocManager()->CloseAllDocuments();
    // The second entry is "Bracket.grb". All drawings were closed before, so the one found next
    // was opened by this command.
    Command(ui::kFirstRecentFile + 1);
    ASSERT_EQ(m_app.GetDocManager()->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app.GetDocManager()->GetDocuments().front()->GetPathName(), Sample("Bracket.grb"));
    // Opening from the list moves the entry to the front.
    EXPECT_EQ(m_app.RecentFiles()->Entries().front(), Sample("Bracket.grb"));
}

TEST_F(AppRouting, AFileThatNoLongerOpensLeavesTheList) {
    Start();
    // A copy in the temporary folder can be deleted, which a shipped sample must not be.
    const QString gone = m_tmp.filePath("gone.grb");
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), gone));
    auto* doc = m_app.OpenDocumentFile(gone);
    ASSERT_TRUE(doc);
    m_app.GetDocManager()->CloseAllDocuments();
    ASSERT_TRUE(QFile::remove(gone));
    // Counted just before the command, so that exactly one message can be put down to the failed
    // open.
    const size_t asked = User().Asked().size();
    Command(ui::kFirstRecentFile);
    ASSERT_EQ(User().Asked().size(), asked + 1); // says why it opens nothing
    EXPECT_TRUE(User().Asked().back().text.contains("gone.grb")) << User().Asked().back().text.toStdString();
    // The failed entry is taken out, and the menu goes back to its placeholder.
    EXPECT_TRUE(m_app.RecentFiles()->Entries().isEmpty());
    EXPECT_EQ(RecentCaptions(), QStringList{"Recent file"});
}

TEST_F(AppRouting, ARepositoryEntryOpensTheFileOfItsDocument) {
    const QUuid id = QUuid::createUuid();
    auto* pdm = new OneDocumentPdm(id, Sample("Flange.grb"));
    // The product is owned by the installed pointer from here on; the raw pointer only serves to
    // name it.
    ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI>(pdm));
    Start();
    // The entry holds just the id in angle brackets. The name "Flange" is filled in from the
    // product's GetDisplayName.
    m_app.RecentFiles()->Add("<" + id.toString() + ">");
    EXPECT_EQ(m_app.RecentFiles()->Entries(), QStringList{"<" + id.toString() + ">Flange"});
    EXPECT_EQ(RecentCaptions(), QStringList{"&1 Flange"});
    // A document the product does not know leaves the menu as it is built.
    m_app.RecentFiles()->Add("<" + QUuid::createUuid().toString() + ">Unknown");
    // The unknown id was not added, even though its entry brought a name along.
    EXPECT_EQ(m_app.RecentFiles()->Entries().size(), 1);
    EXPECT_EQ(RecentCaptions(), QStringList{"&1 Flange"});
    EXPECT_TRUE(m_app.OnOpenRecentFile(ui::kFirstRecentFile));
    EXPECT_EQ(ZRCartulaAPI::Instance().NextOpenHandle(), CartulaHandle{}); // set only around the open
    ASSERT_EQ(m_app.GetDocManager()->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app.GetDocManager()->GetDocuments().front()->GetPathName(), Sample("Flange.grb"));
}

TEST_F(AppRouting, HelpShowsContextOneWithoutADrawingAndTheCommandsPageInOne) {
    Start();
    m_app.SetHelpContext(830100, {});
    Command(57670);
    auto shown = ShownHelpTopic();
    ASSERT_TRUE(shown);
    // Without a drawing the context set above is passed over and the start page is shown.
    EXPECT_EQ(shown->anchor, "start");
    ASSERT_TRUE(Open("Bracket.grb"));
    // Set again after the drawing is open, so the page depends on this value and not on what the
    // opening did to it.
    m_app.SetHelpContext(830100, {});
    Command(57670);
    shown = ShownHelpTopic();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->anchor, "line");
    EXPECT_TRUE(User().Asked().empty());

    // A help file that is not there says so.
    m_app.SetHelpContext(5, "/no/such/help.chm");
    Command(57670);
    ASSERT_EQ(User().Asked().size(), 1u);
    EXPECT_EQ(User().Asked()[0].icon, platform::MessageIcon::Error);
    // The failed attempt does not put the context back to 1.
    EXPECT_EQ(m_app.HelpContext(), 5);
}

TEST_F(AppRouting, TheApiHelpAndTheAccessWizardShipBesideTheProgram) {
    Start();
    Command(cmd::ID_API_HELP);
    const auto shown = ShownHelpTopic();
    ASSERT_TRUE(shown);
    // The topic is the shipped page, and no message was asked, so the file was found.
    EXPECT_EQ(QFileInfo(shown->page).fileName(), "ostrelapi.html");
    EXPECT_TRUE(User().Asked().empty());

    // The wizard's library is there: without a saved drawing it says what it needs.
    Command(cmd::ID_DOCUMENT_ACCESS_WIZARD);
    ASSERT_EQ(User().Asked().size(), 1u);
    EXPECT_FALSE(User().Asked()[0].text.contains("Cannot load module"));
    // An information message, not an error: the library was loaded and ran as far as its own
    // check.
    EXPECT_EQ(User().Asked()[0].icon, platform::MessageIcon::Information);

    // The wizard changes the permissions of the file, so it works on a copy.
    const QString copy = m_tmp.filePath("Bracket.grb");
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), copy));
    // QFile::copy takes over the permissions of the source, and a read-only sample would make the
    // later checks of the write bit meaningless.
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    auto* doc = dynamic_cast<CVek32Doc*>(m_app.OpenDocumentFile(copy));
    ASSERT_TRUE(doc);
    m_app.SetActiveDocument(doc);
    const auto choose = [this, &copy](const char* choice) {
        User().SetDialogHandler([choice](const platform::DialogRequest& request) {
            // Picks the choice by the button's object name. No button is called "none", so that
            // choice cancels the dialog.
            auto* button = request.dialog->findChild<QRadioButton*>(QLatin1String(choice));
            if (!button)
                return platform::DialogResult::Cancel;
            button->setChecked(true);
            return platform::DialogResult::Ok;
        });
        Command(cmd::ID_DOCUMENT_ACCESS_WIZARD);
        // Read from the disk after the command, so the result is what the wizard really did to the
        // file.
        return QFile::permissions(copy);
    };
    EXPECT_FALSE(choose("protect") & QFile::WriteOwner);
    EXPECT_TRUE(choose("open") & QFile::WriteOwner);
    EXPECT_TRUE(choose("none") & QFile::WriteOwner); // cancelled: left as it was
    // Still the one message from before the drawing was open; the three runs of the wizard asked
    // nothing more.
    EXPECT_EQ(User().Asked().size(), 1u);
}

TEST_F(AppRouting, KeysAreRecordedOnTheDrawingAndOfferedToTheRepository) {
    auto* pdm = new OneDocumentPdm({}, {});
    ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI>(pdm));
    Start();
    CVek32Doc* doc = Open("Bracket.grb");
    ASSERT_TRUE(doc);
    const std::size_t before = doc->Actions().size();
    const auto key = [&](ui::WParam vk) {
        return m_app.PreTranslateMessage({ui::msg::KeyDown, vk, 0, {}, 0});
    };
    // False lets the message go on to its window. Only 'Q' gives true, because the product claims
    // it.
    EXPECT_FALSE(key(ui::key::Shift));
    EXPECT_FALSE(key('A'));
    EXPECT_TRUE(key('Q'));
    EXPECT_FALSE(m_app.PreTranslateMessage({ui::msg::KeyUp, 'A', 0, {}, 0}));
    // All three key presses were offered, in order, and the key release was not.
    EXPECT_EQ(pdm->offered, (std::vector<ui::WParam>{ui::key::Shift, 'A', 'Q'}));
    ASSERT_EQ(doc->Actions().size(), before + 2);
    EXPECT_EQ(doc->Actions()[before].kind, 1);
    // The first new action is 'A', so Shift alone leaves no record although it was offered to the
    // repository.
    EXPECT_EQ(doc->Actions()[before].values[0], 'A');
}

TEST_F(AppRouting, TutorialsWithoutAnInstallationSayCannotOpen) {
    QTemporaryDir machine;
    // An empty hive in a temporary folder hides any tutorials registered on the machine that runs
    // the test.
    platform::LocalMachineHive().Reopen(machine.filePath("machine"));
    Start();
    Command(1206);
    ASSERT_EQ(User().Asked().size(), 1u) << User().Asked()[0].text.toStdString();
    EXPECT_TRUE(User().Asked()[0].text.contains("tutorials"));
    // The hive is global, so it is put back on its usual path for the tests that follow.
    platform::LocalMachineHive().Reopen(platform::LocalMachineHivePath());
}

TEST_F(AppRouting, SnapCommandsRouteToTheApplicationAndControlKeepsOnlyOne) {
    Start();
    bool control = false;
    // The key state is read through this function, so changing the variable is enough to press or
    // release Control.
    m_app.SetControlKeyState([&] { return control; });
    SetAllSnaps(0);
    Command(1278);
    EXPECT_EQ(Snaps(), std::vector<int>(14, 1));
    control = true;
    Command(1270);
    std::vector<int> only(14, 0);
    // Position 5 belongs to command 1270, as in the list of the first snap test.
    only[5] = 1;
    EXPECT_EQ(Snaps(), only);
    // Without a drawing view the snap entries are left as they are, the lock display is off.
    EXPECT_FALSE(Update(kSnapStateCommand).first);
    ASSERT_TRUE(Open("Bracket.grb"));
    // With a drawing view both snaps are available, and the check marks show what the Control
    // click left: 1270 on, 1271 off.
    EXPECT_EQ(Update(1270), std::pair(true, 1));
    EXPECT_EQ(Update(1271), std::pair(true, 0));
}

// A native add-on owning 15000-15010 and 32001-32010.
struct RangeAddOn : CZRApplication {
    RangeAddOn() : CZRApplication("Ranges") {}
    // The two ranges lie below and above the ids 17000 to 32000 that the application gives to
    // single commands.
    bool IsCommandInRange(unsigned id) const override {
        return (id >= 15000 && id <= 15010) || (id >= 32001 && id <= 32010);
    }
    void OnCommand(CVek32Doc*, unsigned id) override { ran.push_back(id); }
    // Enables whatever it is asked about, so a disabled id in these tests was not passed on to it.
    void OnUpdateCommand(CVek32Doc*, ui::CommandUpdate& u) override { u.enable(true); }
    std::vector<unsigned> ran;
};

TEST_F(AppRouting, AddOnIdsGoToTheirCommandsOrTheAddOnRanges) {
    Start();
    RangeAddOn addOn;
    // The manager is global and the add-on is a local, so it has to be removed again before the
    // test ends.
    CZRApplicationManager::Instance().AddApplication(&addOn);
    std::vector<unsigned> run;
    // 14501 commands take the ids 17000 to 31500, which leaves 31501 as the first id without a
    // command.
    for (int i = 0; i <= 14500; ++i)
        m_app.AddAppCommand(
            new CZRAppCommand(
                QString::number(i), [&run](CVek32Doc*, unsigned id) { run.push_back(id); }, {}, {}, i, true),
            false);
    Command(31500);
    Command(32001);
    Command(15005);
    Command(15011);
    CZRApplicationManager::Instance().RemoveApplication(&addOn);
    EXPECT_EQ(run, std::vector<unsigned>{31500});
    // 15011 is missing here because it lies one past the lower range, and 31500 because it went to
    // its own command.
    EXPECT_EQ(addOn.ran, (std::vector<unsigned>{32001, 15005}));
    EXPECT_EQ(m_app.GetAppCommand(31500)->GetKey(), "14500");
    EXPECT_FALSE(Update(15011).first); // no add-on owns it
    EXPECT_FALSE(Update(31501).first); // no command there
}

TEST_F(AppRouting, AddOnRangesAreRefusedOnADrawingWithoutFullAccess) {
    Start();
    RangeAddOn addOn;
    CZRApplicationManager::Instance().AddApplication(&addOn);
    CVek32Doc* doc = Open("Bracket.grb");
    ASSERT_TRUE(doc);
    doc->SetAccessPermission(1);
    Command(15001);
    // Asked while the add-on is still registered. After its removal the id would be disabled for
    // want of an owner, and the permission would not be tested.
    const bool enabled = Update(15001).first;
    CZRApplicationManager::Instance().RemoveApplication(&addOn);
    EXPECT_TRUE(addOn.ran.empty());
    EXPECT_FALSE(enabled);
}

} // namespace

TEST_F(AppRouting, TheWindowMenuListsTheOpenDrawingsAndSwitchesBetweenThem) {
    Start();
    ui::Control* windows =
        m_app.MainFrame()->commandBars()->menuBar()->findControl(ui::cmdid::WindowList, true);
    ASSERT_TRUE(windows);
    // The window entries are added to the menu that holds this control, so the menu is reached
    // through its parent.
    ui::CommandBar* menu = windows->parent();
    const auto entries = [&] {
        // The signal that Qt sends before a menu opens; the list is brought up to date on it, so
        // each call starts with this.
        emit menu->menu()->aboutToShow();
        QStringList shown;
        // Other controls share the menu, so only ids from FirstMdiChild on are taken.
        for (int i = 0; i < menu->controlCount(); ++i)
            if (ui::Control* c = menu->control(i); c->id() >= ui::cmdid::FirstMdiChild)
                shown << c->caption() + (c->isChecked() ? " (checked)" : "");
        return shown;
    };
    EXPECT_TRUE(entries().isEmpty());
    ASSERT_TRUE(Open("Bracket.grb"));
    ASSERT_TRUE(Open("Plan.grb"));
    // Lets the events queued by opening the windows run before the menu is read.
    QApplication::processEvents();
    EXPECT_EQ(entries(), QStringList({"&1 Bracket.grb", "&2 Plan.grb (checked)"}));
    // The first window's id brings "Bracket.grb" forward; the order of the entries stays and only
    // the check mark moves.
    Command(ui::cmdid::FirstMdiChild);
    QApplication::processEvents();
    EXPECT_EQ(entries(), QStringList({"&1 Bracket.grb (checked)", "&2 Plan.grb"}));
    EXPECT_EQ(m_app.GetActiveDocument()->GetTitle(), "Bracket.grb");

    // Past nine windows the last entry opens the window list.
    for (int i = 0; i < 9; ++i)
        m_app.MainFrame()->send(ui::msg::Command, 1059); // a new window on the active drawing
    QApplication::processEvents();
    const QStringList many = entries();
    // Two windows and nine new ones make eleven. The menu lists nine and adds one entry for the
    // rest, which gives ten.
    ASSERT_EQ(many.size(), 10);
    EXPECT_EQ(many.back(), "&More windows...");
    EXPECT_TRUE(many[8].startsWith("&9 ")) << many[8].toStdString();
}

// An application that records the faults its loop's guard gets.
class GuardedApp : public CVek32App {
public:
    // Keeps the text instead of passing it on, so a test can count how often a fault arrived.
    void OnLoopFault(const QString& what) override { faults << what; }
    QStringList faults;
};

// A window whose handlers throw, or send on to another window first.
class FaultyWindow : public ui::Window {
public:
    static constexpr ui::MsgId kThrow = ui::msg::User + 1, kSendOn = ui::msg::User + 2;
    // The next window is needed only for kSendOn, so a window that is just sent the other messages
    // can go without it.
    explicit FaultyWindow(FaultyWindow* next = nullptr) {
        attachWidget(new QWidget, "Faulty");
        for (ui::MsgId id : {ui::msg::Create, ui::msg::Paint, kThrow})
            messageMap().onMessage(
                id, [](const ui::Message&) -> ui::LResult { throw std::runtime_error("bad value"); });
        messageMap().onMessage(kSendOn, [this, next](const ui::Message&) {
            // The throw happens in the other window's procedure, nested inside this one.
            next->send(kThrow);
            carriedOn = true; // not reached: the fault goes on through this procedure
            // The value 5 would show as the result of the send if this handler ever finished.
            return ui::LResult{5};
        });
    }
    bool carriedOn = false;
};

TEST(WndProcExceptions, CreateAndPaintAreTheFrameworksOthersReachTheLoopGuardOnce) {
    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    auto& user = static_cast<platform::ScriptedUserInteraction&>(scope.Service());
    GuardedApp app;
    // The handler is global and refers to the local app, so it is cleared again at the end of the
    // test.
    ui::setWndProcExceptionHandler([&](std::exception_ptr fault, const ui::Message& m) {
        return app.ProcessWndProcException(fault, m);
    });
    FaultyWindow inner;
    FaultyWindow outer(&inner);
    // Creation fails with -1 and painting gives 0, each with one message box and nothing for the
    // loop. Any other message gives 0 without a box and hands its text to OnLoopFault.
    const struct {
        ui::MsgId id;
        ui::LResult result;
        size_t boxes;
        QStringList faults;
    } cases[] = {
        {ui::msg::Create, -1, 1, {}},
        {ui::msg::Paint, 0, 1, {}},
        {FaultyWindow::kThrow, 0, 0, {"bad value"}},
    };
    for (const auto& c : cases) {
        app.faults.clear();
        // The messages add up over the cases, so each case compares with the count just before its
        // send.
        const size_t asked = user.Asked().size();
        EXPECT_EQ(inner.send(c.id), c.result) << c.id;
        EXPECT_EQ(user.Asked().size(), asked + c.boxes) << c.id;
        EXPECT_EQ(app.faults, c.faults) << c.id;
    }
    app.faults.clear();
    // The fault crosses two window procedures but may be noted once. The outer send returns 0, not
    // 5.
    EXPECT_EQ(outer.send(FaultyWindow::kSendOn), 0);
    EXPECT_FALSE(outer.carriedOn);
    EXPECT_EQ(app.faults, QStringList{"bad value"});
    ui::setWndProcExceptionHandler({});
}

TEST_F(AppRouting, RunningATextBrowserGivesTheTemplateExplorerAFileOnce) {
    Start();
    OstrelServerAppProxy& proxy = *GlobalContainer::Instance().Application();
    const auto lastFile = [&] { return m_app.GetProfileString("TemplatExplorer", "LastOpenFileName"); };
    // No browser has the key: nothing runs and nothing is written.
    EXPECT_FALSE(proxy.RunTextBrowserByHotKey('T', "arg", "text", 2));
    EXPECT_TRUE(lastFile().isEmpty());
    // No browsers are installed: none runs, but the file is made sure of first.
    EXPECT_FALSE(proxy.RunTextBrowser(-1, "arg", {}));
    // The browser call failed, but the default file name was written before that.
    EXPECT_EQ(lastFile(), platform::AppendProgramPath("ZRDict.mdb"));
    ASSERT_TRUE(m_app.WriteProfileString("TemplatExplorer", "LastOpenFileName", "/d/mine.mdb"));
    proxy.RunTextBrowser(0, "arg", {});
    // A name that is already there is kept; the default fills in only an empty one.
    EXPECT_EQ(lastFile(), "/d/mine.mdb");
    QStringList texts{"kept"};
    // Without browsers the count is 0 and nothing is added, while texts already in the list stay.
    EXPECT_EQ(proxy.GetTextBrowserMenuTexts(&texts), 0);
    EXPECT_EQ(texts, QStringList{"kept"});
    EXPECT_EQ(proxy.SetTextBrowsersEditMode(1), 0);
}
