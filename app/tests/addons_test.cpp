// Add-on applications: registration at start-up, loading their libraries, the manager dialog and
// its add and properties dialogs.
#include "app/addon_dialogs.h"
#include "app/addon_registration.h"
#include "kernel_api/app_command.h"
#include "kernel_api/documents/addon_library.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The program as an add-on sees it: commands, toolbars and menu commands are recorded.
class RecordingProgram : public OstrelServerAppProxy {
public:
    // Takes ownership of the command. The size is read after the command is added, so the first
    // one gets 17000, the second 17001.
    unsigned AddAppCommand(IApplicationCommand* command, unsigned, ZRIconHandle, ZRIconHandle) override {
        commands.emplace_back(command);
        return 17000 + unsigned(commands.size()) - 1;
    }
    // Kept as "key/name/number of buttons", the form the tests compare with, such as
    // "SampleAddOn/Sample add-on/1".
    unsigned CreateAppToolBarWithButtons(const QString& key, const QString& name,
                                         std::span<const unsigned> buttons, bool) override {
        toolbars << key + '/' + name + '/' + QString::number(buttons.size());
        return 21000;
    }
    bool AddMenuCommand(const QString& caption, unsigned id, int, unsigned) override {
        menuCommands << caption + '/' + QString::number(id);
        return true;
    }
    // Sends the applications INI file to the fixture's temporary folder, where the tests can write
    // and read it freely.
    void GetApplicationsIniPath(QString* path) override { *path = iniPath; }

    std::vector<std::unique_ptr<IApplicationCommand>> commands;
    QStringList toolbars;
    QStringList menuCommands;
    QString iniPath;
};

// Removes record 0 of each manager until none is left; the loops end because each removal lowers
// the count. The managers serve the whole process, so a record left behind would turn up in the
// next test.
void ClearManagers() {
    CZRApplicationManager& native = CZRApplicationManager::Instance();
    while (native.GetCount() > 0)
        native.RemoveApplication(native.GetAt(0)->GetKey());
    ApplicationManagerProxy* managed = ApplicationManager::Proxy();
    while (managed->GetApplicationCount() > 0)
        managed->RemoveApplication(managed->GetApplicationAt(0)->GetKey());
}

// Gives each test its own program proxy, machine hive, user hive and scripted answers to dialogs.
// The files lie in one temporary folder, and the process-wide objects are put back when the test
// ends.
class AddOns : public ::testing::Test {
protected:
    AddOns() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        m_program.iniPath = m_dir.filePath("Applications.ini");
        GlobalContainer::Instance().RegisterAppProxy(&m_program);
        platform::LocalMachineHive().Reopen(m_dir.filePath("machine"));
    }
    // The proxy has to be unregistered here, because m_program is destroyed right after this body
    // and the container would be left with its address. The folder and tab that the dialogs
    // remember are static, so they are reset for the next test as well.
    ~AddOns() override {
        ClearManagers();
        GlobalContainer::Instance().RegisterAppProxy(nullptr);
        platform::LocalMachineHive().Reopen(platform::LocalMachineHivePath());
        CAddAddonDlg::CurrentFolder().clear();
        CZRAppDlg::CurrentTab() = 0;
    }
    // The cast holds because the constructor gave the scope a scripted service.
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Writes machine-wide values (all texts) under the installation key's subkey.
    void Install(const QString& subKey, const std::vector<std::pair<QString, QString>>& values) {
        // The values are written through a second hive on the same file, so the process-wide hive
        // is reopened afterwards to read them.
        platform::RegistryHive hive(m_dir.filePath("machine"), false);
        for (const auto& [name, value] : values)
            hive.SetValue(kMachineKey + '\\' + subKey, name, value);
        platform::LocalMachineHive().Reopen(m_dir.filePath("machine"));
    }
    // Runs the registration on the fixture's two hives. The default edition code 8 is the one the
    // cases below call EdD; 2 is EdB and 1 is EdA.
    void Register(unsigned edition = 8, const QString& language = "Eng") {
        AddOnRegistrationSource source;
        source.machine = &platform::LocalMachineHive();
        source.machineKey = kMachineKey;
        source.user = &m_user;
        source.userKey = kUserKey;
        source.editionCode = edition;
        source.language = language;
        RegisterInstalledApplications(source);
    }
    // The texts of all boxes shown so far in this test, in order. User() is not const, hence the
    // cast; nothing is changed through it.
    QStringList Messages() const {
        QStringList texts;
        for (const auto& asked : const_cast<AddOns*>(this)->User().Asked())
            texts << asked.text;
        return texts;
    }

    const QString kMachineKey = "SOFTWARE\\Quenmark\\Applications";
    const QString kUserKey = "Software\\Quenmark\\Ostrel CAD\\Applications";
    QTemporaryDir m_dir;
    // Its path comes from m_dir, so m_dir must be declared before it.
    platform::RegistryHive m_user{m_dir.filePath("user"), false};
    RecordingProgram m_program;
    platform::ScopedUserInteraction m_scope;
};

// ---- Registration

TEST_F(AddOns, MachineRecordsAreRegisteredByBuildEditionLanguageAndCondition) {
    // The values are added to a record that would otherwise be registered; edition and language
    // describe the running program, and the last two fields are the expected outcome.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> values;
        unsigned edition;
        QString language;
        bool registered;
        bool is3D;
    };
    // The cases take 12057 as this program's build. Both limits include it: a minimum or maximum
    // of 12057 fits, while a minimum of 12058 or a maximum of 12056 does not. A limit that is no
    // number shuts nothing out. The record for EdB and EdD counts as 3D in EdD only.
    const std::vector<Case> cases{
        {"this build exactly", {{"MinBuild", "12057"}, {"MaxBuild", "12057"}}, 8, "Eng", true, false},
        {"needs a later build", {{"MinBuild", "12058"}}, 8, "Eng", false, false},
        {"for earlier builds", {{"MaxBuild", "12056"}}, 8, "Eng", false, false},
        {"a build that is no number", {{"MinBuild", "new"}}, 8, "Eng", true, false},
        {"every edition", {{"Version", ""}}, 1, "Eng", true, false},
        {"EdB and EdD in EdB", {{"Version", "EdBEdD"}}, 2, "Eng", true, false},
        {"EdB and EdD in EdD", {{"Version", "EdBEdD"}}, 8, "Eng", true, true},
        {"EdB and EdD in EdA", {{"Version", "EdBEdD"}}, 1, "Eng", false, false},
        {"tokens compare with case", {{"Version", "edd"}}, 8, "Eng", false, false},
        {"its language", {{"Language", "Eng,Rus"}}, 8, "Rus", true, false},
        {"another language", {{"Language", "Eng"}}, 8, "Rus", false, false},
        // Without "CONVERTER" the condition's value is read as a number: "0" is off.
        {"condition off",
         {{"CONDITIONKEY", "SOFTWARE\\Cond"}, {"CONDITIONVALUE", "Off"}},
         8,
         "Eng",
         false,
         false},
        {"condition as text",
         {{"CONDITIONKEY", "SOFTWARE\\Cond"}, {"CONDITIONVALUE", "Off"}, {"CONVERTER", "0"}},
         8,
         "Eng",
         true,
         false},
        {"condition on",
         {{"CONDITIONKEY", "SOFTWARE\\Cond"}, {"CONDITIONVALUE", "On"}},
         8,
         "Eng",
         true,
         false},
    };
    {
        // These values lie outside kMachineKey, so the clean-up after each case leaves them in
        // place for the later ones.
        platform::RegistryHive hive(m_dir.filePath("machine"), false);
        hive.SetValue("SOFTWARE\\Cond", "Off", QString("0"));
        hive.SetValue("SOFTWARE\\Cond", "On", QString("1"));
    }
    int n = 0;
    for (const Case& c : cases) {
        const QString key = QString("Key%1").arg(n);
        std::vector<std::pair<QString, QString>> values{
            {"Key", key}, {"Name", c.name}, {"Path", "/opt/a.so"}};
        values.insert(values.end(), c.values.begin(), c.values.end());
        // The number goes up only here, so the key above and this subkey share it within one case.
        Install(QString("Sub%1").arg(n++), values);
        Register(c.edition, c.language);
        const CZRApplication* record = CZRApplicationManager::Instance().GetApplication(key);
        EXPECT_EQ(record != nullptr, c.registered) << c.name;
        if (record) {
            EXPECT_EQ(bool(record->m_b3D), c.is3D) << c.name;
            EXPECT_TRUE(record->m_bInstalled) << c.name;
            EXPECT_EQ(record->GetDllName(), "/opt/a.so") << c.name;
        }
        // Each case has to start from nothing. Without deleting the machine key, the next
        // Register() would find the subkeys of the earlier cases too.
        ClearManagers();
        platform::RegistryHive(m_dir.filePath("machine"), false).DeleteKey(kMachineKey);
        platform::LocalMachineHive().Reopen(m_dir.filePath("machine"));
    }
}

// Three records meet here: TOOLS and GUID-1 are installed for the machine, one of each kind, and
// Mine exists for the user alone.
TEST_F(AddOns, UserRecordsAddTheirOwnAndOnlyChangeTheAutostartOfInstalledOnes) {
    Install("Tools", {{"Key", "TOOLS"}, {"Name", "Tools"}, {"Path", "/opt/tools.so"}, {"Managed", "0"}});
    Install("Managed", {{"Key", "GUID-1"},
                        {"Name", "Managed"},
                        {"Path", "/opt/m.so"},
                        {"Managed", "1"},
                        {"Autostart", "1"}});
    // Of these three values only AUTOSTART may take effect. BEFOREALL and DLL are there to be
    // ignored, as the checks on m_bBeforeAll and the path show.
    m_user.SetValue(kUserKey + "\\TOOLS", "AUTOSTART", 1);
    m_user.SetValue(kUserKey + "\\TOOLS", "BEFOREALL", 1);
    m_user.SetValue(kUserKey + "\\TOOLS", "DLL", QString("/home/other.so"));
    // The other direction: the machine's 1 gives way to the user's 0.
    m_user.SetValue(kUserKey + "\\GUID-1", "AUTOSTART", 0);
    m_user.SetValue(kUserKey + "\\Mine", "NAME", QString("Mine"));
    m_user.SetValue(kUserKey + "\\Mine", "DLL", QString("/home/mine.so"));
    // This value sends the record to the managed applications, where it is looked up below.
    m_user.SetValue(kUserKey + "\\Mine", "MANAGED", 1);
    m_user.SetValue(kUserKey + "\\Mine", "BEFOREALL", 1);
    m_user.SetValue(kUserKey + "\\Mine", "3D", 1);
    Register();

    const CZRApplication* tools = CZRApplicationManager::Instance().GetApplication("TOOLS");
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->m_bAutoStart);
    EXPECT_FALSE(tools->m_bBeforeAll);
    EXPECT_EQ(tools->GetDllName(), "/opt/tools.so");
    const CZRManagedApplication* managed = ApplicationManager::Proxy()->GetApplication("GUID-1");
    ASSERT_NE(managed, nullptr);
    EXPECT_FALSE(managed->m_bAutoStart);
    const CZRManagedApplication* mine = ApplicationManager::Proxy()->GetApplication("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetDllName(), "/home/mine.so");
    EXPECT_TRUE(mine->m_bBeforeAll);
    EXPECT_TRUE(mine->m_b3D);
    EXPECT_FALSE(mine->m_bInstalled);
    // Only TOOLS is native, so the count also shows that neither managed record was added to both
    // managers.
    EXPECT_EQ(CZRApplicationManager::Instance().GetCount(), 1);
}

// ---- Libraries

TEST_F(AddOns, ALibraryRunsOnlyWhenItsFileIsAnAddOnOfThisVersion) {
    // A file that exists but is no library, to tell "carries no version" apart from "is not
    // there".
    QFile text(m_dir.filePath("text.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    text.close();
    struct Case {
        QString dll;
        const char* reason;
    };
    // Both relative forms are refused, with and without a leading dot; a bare file name is a
    // different matter and is looked up, as the next test shows. The last case is a library from
    // the program's folder that lacks the add-on entry point.
    const std::vector<Case> cases{
        {"AddOns/SampleAddOn.so", "is not a full path"},
        {"./SampleAddOn.so", "is not a full path"},
        {m_dir.filePath("missing.so"), "is not there"},
        {m_dir.filePath("text.so"), "carries no version"},
        {SAMPLE_ADDON_OLD, "has version 12.0.56.0; this program needs 12.0.57"},
        {platform::AppendProgramPath("ZRTEXT.so"), "has no entry \"OstrelAddOnStart\""},
    };
    for (const Case& c : cases) {
        CZRApplication record("K", "Name", "", c.dll);
        // A refused start has to leave three traces: the false result, the failed flag and a
        // reason for the user.
        EXPECT_FALSE(record.Start()) << c.dll.toStdString();
        EXPECT_TRUE(record.m_bStartFailed);
        EXPECT_TRUE(record.GetErrorMessage().contains(c.reason)) << record.GetErrorMessage().toStdString();
        EXPECT_FALSE(record.IsStarted());
    }
    // Checked once for all cases: no refused library got as far as adding a command.
    EXPECT_TRUE(m_program.commands.empty());
}

TEST_F(AddOns, TheSampleStartsByItsBareNameAndMakesItsToolsOnce) {
    // Asserted first, since the rest says something about the sample only if the bare name leads
    // to the library built for this test.
    ASSERT_EQ(LibraryPathOf("SampleAddOn.so", AddOnFolder(), nullptr), QString(SAMPLE_ADDON));
    CZRApplication record("SampleAddOn", "Sample", "", "SampleAddOn.so");
    ASSERT_TRUE(record.Start()) << record.GetErrorMessage().toStdString();
    EXPECT_TRUE(record.IsStarted());
    EXPECT_TRUE(record.GetErrorMessage().isEmpty());
    ASSERT_EQ(m_program.commands.size(), 1u);
    EXPECT_EQ(m_program.commands[0]->GetKey(), "SampleAddOn");
    EXPECT_TRUE(record.Start()) << "a started add-on is not started again";
    EXPECT_EQ(m_program.commands.size(), 1u);
    // Called twice on purpose: one toolbar and one menu command must come of it. The 17000 is the
    // id that RecordingProgram gave the command at its start.
    record.CreateTools();
    record.CreateTools();
    EXPECT_EQ(m_program.toolbars, QStringList{"SampleAddOn/Sample add-on/1"});
    EXPECT_EQ(m_program.menuCommands, QStringList{"Sample add-on command/17000"});
}

TEST_F(AddOns, StartPassesStartAutoStartedAddOnsBeforeAndAfterTheMainWindow) {
    // The managers get the bare pointers, which stay usable here because no record is removed
    // before the fixture's clean-up.
    auto* early = new CZRApplication("Early", "", "", SAMPLE_ADDON);
    // The two flags together put Early in the first pass. Broken has only the autostart and waits
    // for the second, and Manual has neither and is started by no pass.
    early->m_bAutoStart = early->m_bBeforeAll = 1;
    auto* broken = new CZRApplication("Broken", "", "", "relative/x.so");
    broken->m_bAutoStart = 1;
    auto* manual = new CZRApplication("Manual", "", "", SAMPLE_ADDON);
    for (CZRApplication* record : {early, broken, manual})
        CZRApplicationManager::Instance().AddApplication(record);
    CZRApplicationManager::Instance().StartApplications(true);
    EXPECT_TRUE(early->IsStarted());
    EXPECT_FALSE(broken->m_bStartFailed) << "not in the first pass";
    EXPECT_TRUE(m_program.toolbars.isEmpty()) << "no tools before the main window";
    CZRApplicationManager::Instance().StartApplications(false);
    EXPECT_TRUE(broken->m_bStartFailed);
    EXPECT_FALSE(manual->IsStarted());
    // Early started in the first pass but gets its tools in the second, and the failure of Broken
    // in that same pass does not prevent it.
    EXPECT_EQ(m_program.toolbars, QStringList{"Early/Sample add-on/1"});
}

TEST_F(AddOns, DescriptionFilesAndTheApplicationsIniGiveRecordsOfTheirKind) {
    const QString zra = m_dir.filePath("a.zra");
    // A section without a key comes first, so the managed reader has to pass over it to find
    // "AddOn".
    ASSERT_TRUE(platform::IniFile(zra).WriteSection("Nothing", {{"Name", "no key"}}));
    ASSERT_TRUE(
        platform::IniFile(zra).WriteSection("AddOn", {{"Key", "M"}, {"DLL", "m.so"}, {"Managed", "1"}}));
    const QStringList sections = platform::IniFile(zra).SectionNames();
    // The same sections give the native manager nothing, because the one usable record is marked
    // as managed.
    EXPECT_EQ(CZRApplicationManager::Instance().GetAddonFromINI(sections, zra), nullptr);
    // The record belongs to the caller until it is given to a manager, so a smart pointer holds
    // it.
    std::unique_ptr<CZRManagedApplication> managed{
        ApplicationManager::Proxy()->GetAddonFromINI(sections, zra)};
    ASSERT_NE(managed, nullptr);
    EXPECT_EQ(managed->GetKey(), "M");
    managed->m_bAutoStart = 1;
    // Both kinds go into one INI file, and each loader has to pick out its own. The count at the
    // end shows that M did not land among the native ones.
    ASSERT_TRUE(managed->SaveInINI(m_program.iniPath));
    CZRApplication native("N", "Native", "Native one", "/opt/n.so");
    ASSERT_TRUE(native.SaveInINI(m_program.iniPath));

    CZRApplicationManager::Instance().LoadInstalledApplications();
    ApplicationManager::LoadInstalledApplications();
    const CZRApplication* loaded = CZRApplicationManager::Instance().GetApplication("N");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_bFromIni);
    EXPECT_EQ(loaded->GetDescription(), "Native one");
    const CZRManagedApplication* loadedManaged = ApplicationManager::Proxy()->GetApplication("M");
    ASSERT_NE(loadedManaged, nullptr);
    EXPECT_TRUE(loadedManaged->m_bAutoStart);
    EXPECT_EQ(CZRApplicationManager::Instance().GetCount(), 1);
}

// ---- The manager dialog

struct StartedAddOn : CZRApplication {
    using CZRApplication::CZRApplication;
    // Passes for running without loading anything, so a started add-on can be tested with a path
    // that leads nowhere.
    bool IsStarted() const override { return true; }
};

// Reads one column from top to bottom, so that a test can compare order and content in a single
// check.
QStringList Column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Four records give three rows, because X has no library and is left out. F, S and Q are added in
// that order and are listed as Q, S, F.
TEST_F(AddOns, TheManagerListsEachKindNewestFirstWithItsState) {
    auto* failed = new CZRApplication("F", "", "failed", "/opt/f.so");
    failed->m_bStartFailed = 1;
    CZRApplicationManager::Instance().AddApplication(failed);
    failed->Start(); // its library is missing: the reason is kept
    CZRApplicationManager::Instance().AddApplication(new StartedAddOn("S", "", "started", "/opt/s.so"));
    CZRApplicationManager::Instance().AddApplication(new CZRApplication("X", "", "no library", ""));
    CZRApplicationManager::Instance().AddApplication(new CZRApplication("Q", "", "quiet", "/opt/q.so"));
    CZRAppDlg dialog;
    QTreeWidget* native = dialog.findChild<QTreeWidget*>("1267");
    EXPECT_EQ(Column(native, 0), QStringList({"quiet", "started", "failed"}));
    // The state column is empty for an add-on that was never started, and for a failed one it
    // holds the record's own error message.
    EXPECT_EQ(Column(native, 2),
              QStringList({"", ZRGetMessage(addondlg::kStartedText), failed->GetErrorMessage()}));
    EXPECT_TRUE(failed->GetErrorMessage().contains("is not there"));
    EXPECT_EQ(CZRAppDlg::CurrentTab(), 0);
    // Shown, the columns share the list's width: the name takes the most of it.
    dialog.resize(720, 400);
    dialog.show();
    // Lets the pending show and resize events run, as the widths checked next depend on them.
    QApplication::processEvents();
    EXPECT_GT(native->columnWidth(0), native->viewport()->width() / 2);
    EXPECT_GT(native->columnWidth(2), native->viewport()->width() / 6);
    dialog.hide();

    // Start is for a selected add-on that is neither started nor failed.
    auto* start = dialog.findChild<QPushButton*>("1517");
    auto* remove = dialog.findChild<QPushButton*>("1134");
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    // The rows follow the order checked above: 0 is quiet, 1 started and 2 failed. Removing is
    // offered for all three.
    for (const auto& [row, startable] :
         std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, false}}) {
        native->topLevelItem(row)->setSelected(true);
        EXPECT_EQ(start->isEnabled(), startable) << row;
        EXPECT_TRUE(remove->isEnabled());
        // Leaves the next row as the only one selected.
        native->clearSelection();
    }
}

TEST_F(AddOns, TheManagerOpensOnTheTabThatHasAddOns) {
    CZRAppDlg::CurrentTab() = 0;
    // The native list is empty, so the dialog has to move from tab 0 to tab 1 by itself.
    ApplicationManager::Proxy()->AddApplication(new CZRManagedApplication("M", "", "managed", "/opt/m.so"));
    {
        CZRAppDlg dialog;
        EXPECT_EQ(CZRAppDlg::CurrentTab(), 1);
        EXPECT_EQ(dialog.findChild<QTabBar*>("1021")->currentIndex(), 1);
        // isVisibleTo() tells whether the list would show if the dialog did, so the dialog need
        // not be opened.
        EXPECT_FALSE(dialog.findChild<QTreeWidget*>("1267")->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.findChild<QTreeWidget*>("1268")->isVisibleTo(&dialog));
    }
    CZRApplicationManager::Instance().AddApplication(new CZRApplication("N", "", "native", "/opt/n.so"));
    // The tab is remembered outside the dialog, so this second one starts from the 1 that the
    // first has left.
    CZRAppDlg both;
    EXPECT_EQ(CZRAppDlg::CurrentTab(), 1) << "both tabs have add-ons: the last one shown stays";
    // Switching tabs has to change both the remembered tab and the list that is visible.
    both.findChild<QTabBar*>("1021")->setCurrentIndex(0);
    EXPECT_EQ(CZRAppDlg::CurrentTab(), 0);
    EXPECT_TRUE(both.findChild<QTreeWidget*>("1267")->isVisibleTo(&both));
}

TEST_F(AddOns, DeletingRefusesInstalledAddOnsAndKeepsARunningOneRegistered) {
    struct Case {
        const char* name;
        // A function rather than a record, because each case needs a fresh one: the clean-up at
        // the end of the loop removes it from the manager.
        std::function<CZRApplication*()> make;
        QString message;
        bool listed;     // still in the dialog's list
        bool registered; // still with its manager
        bool userRecord; // its per-user record is kept
    };
    const QString iniText = "In order to delete this application you should edit file " + m_program.iniPath;
    // The running add-on is the case where the results part: its row and its per-user record go,
    // but the manager keeps it. The two refused ones keep all three, and the plain one loses all
    // three.
    const std::vector<Case> cases{
        {"from the INI file",
         [] {
             auto* r = new CZRApplication("K", "", "d", "/opt/k.so");
             r->m_bFromIni = 1;
             return r;
         },
         iniText, true, true, true},
        {"installed",
         [] {
             auto* r = new CZRApplication("K", "", "d", "/opt/k.so");
             r->m_bInstalled = 1;
             return r;
         },
         "In order to delete this application you should uninstall it", true, true, true},
        {"running", [] { return new StartedAddOn("K", "", "d", "/opt/k.so"); },
         ZRGetMessage(addondlg::kStillRunningText), false, true, false},
        {"registered for the user", [] { return new CZRApplication("K", "", "d", "/opt/k.so"); }, "", false,
         false, false},
    };
    // Set before the application object is made and the user's hive is used, so that a path taken
    // from this variable leads into the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    platform::WinApp app;
    app.SetRegistryKey("Quenmark");
    app.SetProfileName("Ostrel CAD");
    const QString userKey = app.ProfileKeyPath("Applications") + "\\K";
    for (const Case& c : cases) {
        CZRApplicationManager::Instance().AddApplication(c.make());
        // The per-user record is written anew for each case, since some of the cases delete it.
        ASSERT_TRUE(platform::CurrentUserHive().SetValue(userKey, "AUTOSTART", 1));
        // The messages pile up over the cases, so only those after this count belong to the
        // current one.
        const std::size_t asked = User().Asked().size();
        {
            CZRAppDlg dialog;
            auto* list = dialog.findChild<QTreeWidget*>("1267");
            list->topLevelItem(0)->setSelected(true);
            dialog.OnDelete();
            EXPECT_EQ(list->topLevelItemCount() == 1, c.listed) << c.name;
        }
        // An empty expected message means that no box is shown at all, not a box without text.
        EXPECT_EQ(Messages().mid(qsizetype(asked)),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.name;
        EXPECT_EQ(CZRApplicationManager::Instance().GetApplication("K") != nullptr, c.registered) << c.name;
        EXPECT_EQ(platform::CurrentUserHive().KeyExists(userKey), c.userRecord) << c.name;
        // Three of the four cases leave K registered, and the next case adds a record with the
        // same key.
        ClearManagers();
    }
}

// Adding writes the record to the applications INI file; deleting it in the same run takes that
// out again, so that it does not come back at the next start.
TEST_F(AddOns, AnAddOnAddedAndDeletedInOneRunLeavesNothingBehind) {
    QDir(m_dir.path()).mkdir("addons");
    const QString folder = m_dir.filePath("addons");
    // Only the description is copied, so the folder holds no library and the path expected below
    // comes from the names alone.
    QFile::copy(QString(SAMPLE_ADDON_DESCRIPTION), folder + "/SampleAddOn.zra");
    // A section of another add-on, to show that deleting takes out just the one that was added.
    ASSERT_TRUE(platform::IniFile(m_program.iniPath).WriteSection("Other", {{"DLL", "/opt/o.so"}}));
    CAddAddonDlg::CurrentFolder() = folder;
    // Plays the user: chooses the first add-on offered and confirms. The template id is tested
    // before the cast, which holds only for the add dialog. OnOk() is called before the result is
    // returned, because it is what records the choice.
    User().SetDialogHandler([](const platform::DialogRequest& request) {
        if (request.templateId != addondlg::kAddTemplate)
            return platform::DialogResult::Cancel;
        auto* dialog = static_cast<CAddAddonDlg*>(request.dialog);
        dialog->findChild<QListWidget*>("1157")->setCurrentRow(0);
        dialog->OnOk();
        return platform::DialogResult::Ok;
    });
    CZRAppDlg dialog;
    dialog.OnAdd();
    const CZRApplication* added = CZRApplicationManager::Instance().GetApplication("SampleAddOn");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetDllName(), folder + "/SampleAddOn.so")
        << "a bare name from another folder gets its folder";
    // The new section stands after the existing one, which is untouched.
    EXPECT_EQ(platform::IniFile(m_program.iniPath).SectionNames(), QStringList({"Other", "SampleAddOn"}));
    EXPECT_EQ(Column(dialog.findChild<QTreeWidget*>("1267"), 1), QStringList{folder + "/SampleAddOn.so"});

    // No row is selected here, so the test relies on OnAdd() leaving the new add-on as the one to
    // delete.
    dialog.OnDelete();
    EXPECT_EQ(CZRApplicationManager::Instance().GetApplication("SampleAddOn"), nullptr);
    EXPECT_EQ(platform::IniFile(m_program.iniPath).SectionNames(), QStringList{"Other"});
}

TEST_F(AddOns, TheAddDialogListsNewAddOnsOfAFolderAndKeepsBareNamesOfTheProgramFolder) {
    // With the old sample's key registered, the current sample is the only add-on the list may
    // offer as new.
    CZRApplicationManager::Instance().AddApplication(new CZRApplication("SampleAddOnOld", "", "", "/x.so"));
    CAddAddonDlg::CurrentFolder() = platform::ProgramFolder();
    CAddAddonDlg dialog;
    dialog.FillList();
    auto* list = dialog.findChild<QListWidget*>("1157");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_EQ(
        shown,
        QStringList{"Sample add-on: one command on a toolbar and in the menu beside the add-on manager"});
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // OK needs a chosen row, and none is chosen when the list has just been filled.
    EXPECT_FALSE(ok->isEnabled());
    list->setCurrentRow(0);
    EXPECT_TRUE(ok->isEnabled());
    dialog.OnOk();
    ASSERT_NE(dialog.m_chosen, nullptr);
    // In the test above the same bare name got its folder in front; from the program's own folder
    // it stays bare.
    EXPECT_EQ(dialog.m_chosen->GetDllName(), "SampleAddOn.so");
}

TEST_F(AddOns, PropertiesTakeTheStartSettingOnlyOnOk) {
    CZRApplication record("K", "", "Description", "/opt/k.so");
    // The flag is set without autostart, so its box has to appear checked yet disabled.
    record.m_bBeforeAll = 1;
    CAddonProp properties(record);
    auto* beforeAll = properties.findChild<QCheckBox*>("1160");
    auto* autoStart = properties.findChild<QCheckBox*>("1161");
    EXPECT_FALSE(beforeAll->isEnabled());
    EXPECT_TRUE(beforeAll->isChecked());
    autoStart->click();
    EXPECT_TRUE(autoStart->isChecked());
    EXPECT_TRUE(beforeAll->isChecked());
    EXPECT_FALSE(record.m_bAutoStart) << "nothing changes before OK";
    properties.OnOk();
    EXPECT_TRUE(record.m_bAutoStart);
    // The record was never in the INI file, so OK must have written its section.
    EXPECT_EQ(platform::IniFile(m_program.iniPath).ReadInt("K", "AutoStart", 0), 1);
    // Switching autostart off clears the other box too, whereas switching it on above left that
    // box as it was.
    autoStart->click();
    EXPECT_FALSE(beforeAll->isChecked());
}

} // namespace
