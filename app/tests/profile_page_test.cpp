// The profiles page: check rules, buttons, new names, rename, apply and import, over a user
// config folder of the test's own.
#include "app/app_command_handlers.h"
#include "app/profile_page.h"
#include "kernel_api/messages.h"
#include "kernel_api/profiles.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_bars.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Manager = OstrelProfileManager;
using Page = OstrelProfilePage;
using platform::DialogResult;

// These tests drive the profiles page without showing it, and compare what its tree, buttons and
// message boxes report with what is stored in the settings. The fixture writes a few profiles to a
// temporary hive, and each page test then builds a page, selects or clicks rows, presses buttons
// and reads the result back. Questions are answered by a scripted user, so an answer or file must
// be queued before the press that asks for it. Item stands in for a real settings item: it counts
// its loads and returns whatever result a test has set. The last two tests cover switching by
// number and the menu that offers it.
struct Item : OstrelProfileItem {
    Item(const char* registryName, const char* displayName) : OstrelProfileItem(registryName, displayName) {}
    int LoadState() override {
        ++loads;
        return loadResult;
    }
    int loadResult = 0;
    int loads = 0;
};

// The page is never handed m_layout and m_toolbars; constructing them with the fixture is enough
// for their display names to appear as rows. A test changes loadResult before the action that
// loads them.
class ProfilePage : public ::testing::Test {
protected:
    // Starting data: "Default" holds the current settings, "Work" has several items and "Solo"
    // exactly one, which the rules about a profile's last item depend on. The tests count these
    // rows, so another profile or item here changes their expectations.
    void SetUp() override {
        m_keptConfig = qgetenv("XDG_CONFIG_HOME");
        // The folder has to be redirected before the hive path is requested and reopened below, so
        // that the writes that follow land in the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        m_app.SetRegistryKey("Test");
        m_app.SetProfileName("Ostrel");
        platform::CurrentUserHive().Reopen(platform::CurrentUserHivePath("Test"));
        Set("Default", "Layout", "current");
        Set("Work", "Layout", "work");
        Set("Work", "Toolbars", "work bars");
        Set("Solo", "Layout", "solo");
        // A subkey of no settings item shows by its "Name", or not at all.
        m_app.WriteProfileString(Manager::GetProfileSectionName("Work") + "\\Extra", "Name",
                                 "Extra settings");
        // "Hidden" has a value but no "Name", so it must produce no row: the first test expects
        // three rows for "Work", not four.
        m_app.WriteProfileString(Manager::GetProfileSectionName("Work") + "\\Hidden", "Value", "1");
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_keptConfig); }

    void Set(const QString& profile, const QString& item, const QString& value) {
        m_app.WriteProfileString(Manager::GetProfileSectionName(profile) + '\\' + item, "Value", value);
    }
    // A missing value reads as "(none)", which lets a test tell an item that was not copied from
    // one stored as empty text.
    QString Get(const QString& profile, const QString& item) const {
        return m_app.GetProfileString(Manager::GetProfileSectionName(profile) + '\\' + item, "Value",
                                      "(none)");
    }
    static QStringList Texts(const QTreeWidgetItem* parent) {
        QStringList texts;
        for (int n = 0; n < parent->childCount(); ++n)
            texts << parent->child(n)->text(0);
        return texts;
    }
    // Looks at direct children only and returns null when no row has the text. The first match
    // wins.
    static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
        for (int n = 0; n < parent->childCount(); ++n)
            if (parent->child(n)->text(0) == text)
                return parent->child(n);
        return nullptr;
    }
    platform::ScriptedUserInteraction& Ui() {
        // The cast holds because m_ui below is always built with a ScriptedUserInteraction.
        return static_cast<platform::ScriptedUserInteraction&>(m_ui.Service());
    }
    // Collects the texts of all boxes shown so far, oldest first, so back() is the latest one.
    QStringList AskedTexts() {
        QStringList texts;
        for (const auto& request : Ui().Asked())
            texts << request.text;
        return texts;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_files;
    QByteArray m_keptConfig;
    platform::WinApp m_app;
    Item m_layout{"Layout", "Window layout"};
    Item m_toolbars{"Toolbars", "Toolbar options"};
    platform::ScopedUserInteraction m_ui{std::make_unique<platform::ScriptedUserInteraction>()};
};

// Three top rows are expected from three stored profiles because "Default" is not listed under its
// own name: the root row represents the current settings. Profiles and their items come in
// alphabetical order of the shown text, so "Extra settings" precedes "Window layout" although it
// was written last.
TEST_F(ProfilePage, OpensWithTheCurrentSettingsCheckedAndEachProfileByItsItems) {
    Page page;
    QTreeWidget* tree = page.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0), page.Root());
    EXPECT_EQ(page.Root()->text(0), ZRGetMessage(31006));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Solo");
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "Work");
    EXPECT_EQ(Texts(page.FindProfile("Work")),
              (QStringList{"Extra settings", "Toolbar options", "Window layout"}));
    EXPECT_EQ(Page::StateOf(page.Root()), Page::Checked);
    EXPECT_EQ(Page::StateOf(page.Root()->child(0)), Page::Checked);
    EXPECT_EQ(Page::StateOf(page.FindProfile("Work")), Page::Unchecked);
}

// The steps build on each other: "Work" goes from checked to partly checked and back, then loses
// its checks when "Solo" is clicked. At least one item is checked at every point.
TEST_F(ProfilePage, ChecksStayWithinOneProfile) {
    Page page;
    QTreeWidgetItem* work = page.FindProfile("Work");
    QTreeWidgetItem* solo = page.FindProfile("Solo");

    // Selecting an item of another profile checks that whole profile, and only it.
    page.Tree()->setCurrentItem(Child(work, "Window layout"));
    EXPECT_EQ(Page::StateOf(work), Page::Checked);
    EXPECT_EQ(Page::StateOf(page.Root()), Page::Unchecked);
    EXPECT_EQ(Page::StateOf(page.Root()->child(0)), Page::Unchecked);

    // Unchecking an item leaves the profile partly checked; clicking that checks it all again.
    page.ClickCheck(Child(work, "Window layout"));
    EXPECT_EQ(Page::StateOf(work), Page::PartlyChecked);
    page.ClickCheck(work);
    EXPECT_EQ(Page::StateOf(work), Page::Checked);
    EXPECT_EQ(Page::StateOf(Child(work, "Window layout")), Page::Checked);

    // The last checked item of a profile stays checked; a checked profile stays checked.
    page.ClickCheck(solo);
    EXPECT_EQ(Page::StateOf(work), Page::Unchecked);
    // "Solo" has a single item, so unchecking it would leave nothing checked. The click is
    // refused, and so is the one on the profile row after it.
    page.ClickCheck(solo->child(0));
    EXPECT_EQ(Page::StateOf(solo->child(0)), Page::Checked);
    page.ClickCheck(solo);
    EXPECT_EQ(Page::StateOf(solo), Page::Checked);

    // A click on the box itself goes through the same rules.
    solo->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Page::StateOf(solo->child(0)), Page::Checked);
    EXPECT_EQ(solo->child(0)->checkState(0), Qt::Checked);
}

TEST_F(ProfilePage, ButtonsFollowTheSelection) {
    Page page;
    // Rows are picked by functions because they belong to the page under test. The apply column
    // also covers Update. Delete has two columns since it can be shown but disabled, as for the
    // only item of "Solo"; Reset takes its place for the current settings, so just one of the two
    // is shown in each case.
    const struct {
        const char* what;
        std::function<QTreeWidgetItem*(Page&)> select;
        bool apply, remove, removeShown, reset, rename;
    } cases[] = {
        {"root", [](Page& p) { return p.Root(); }, false, false, false, true, false},
        {"a current setting", [](Page& p) { return p.Root()->child(0); }, false, false, false, true, false},
        {"a profile", [](Page& p) { return p.FindProfile("Work"); }, true, true, true, false, true},
        {"an item among others", [](Page& p) { return p.FindProfile("Work")->child(0); }, true, true, true,
         false, false},
        {"a profile's only item", [](Page& p) { return p.FindProfile("Solo")->child(0); }, true, false, true,
         false, false},
    };
    for (const auto& c : cases) {
        page.Tree()->setCurrentItem(c.select(page));
        EXPECT_EQ(page.ButtonOf(Page::Apply)->isEnabled(), c.apply) << c.what;
        EXPECT_EQ(page.ButtonOf(Page::Update)->isEnabled(), c.apply) << c.what;
        EXPECT_EQ(page.ButtonOf(Page::Delete)->isEnabled(), c.remove) << c.what;
        // The page itself is never shown, so isVisible() would be false for every button.
        // isVisibleTo() tells whether the button would appear if the page did.
        EXPECT_EQ(page.ButtonOf(Page::Delete)->isVisibleTo(&page), c.removeShown) << c.what;
        EXPECT_EQ(page.ButtonOf(Page::Reset)->isVisibleTo(&page), c.reset) << c.what;
        EXPECT_EQ(page.ButtonOf(Page::Rename)->isEnabled(), c.rename) << c.what;
        EXPECT_TRUE(page.ButtonOf(Page::New)->isEnabled()) << c.what;
    }
}

TEST_F(ProfilePage, ANewProfileTakesTheFirstFreeNumberAndCopiesTheCheckedItems) {
    // Numbers 1 and 2 are taken before the page is built, so the new profile must get 3. The name
    // pattern comes from the program's texts, which keeps the test independent of the language.
    Set(platform::LoadText(41005).arg(1), "Layout", "one");
    Set(platform::LoadText(41005).arg(2), "Layout", "two");
    Page page;
    page.Tree()->setCurrentItem(page.FindProfile("Work"));
    // Selecting "Work" has checked all of its items, so this click unchecks the toolbars and
    // leaves the layout to be copied.
    page.ClickCheck(Child(page.FindProfile("Work"), "Toolbar options"));
    page.Press(Page::New);
    const QString third = platform::LoadText(41005).arg(3);
    ASSERT_TRUE(page.FindProfile(third));
    EXPECT_EQ(Get(third, "Layout"), "work");
    EXPECT_EQ(Get(third, "Toolbars"), "(none)") << "an unchecked item is not copied";
    EXPECT_EQ(page.Tree()->currentItem(), page.FindProfile(third));
    EXPECT_EQ(Page::StateOf(page.FindProfile(third)), Page::Checked);
}

TEST_F(ProfilePage, RenameRefusesItsOwnNameTakenNamesAndUnsafeNames) {
    Page page;
    // "WORK" differs from the present name only in case and is refused without a box, as is an
    // empty name. "Travel" must stay last: it is the one rename that succeeds, and the next round
    // would no longer find "Work".
    const struct {
        const char* name;
        const char* message; // the box shown, none when empty
        bool renamed;
    } cases[] = {
        {"WORK", "", false},     {"Solo", "41017", false}, {"../x", "41018", false},
        {"a/b", "41018", false}, {"", "", false},          {"Travel", "", true},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* profile = page.FindProfile("Work");
        ASSERT_TRUE(profile) << c.name;
        // The count taken before the call separates a new box from those of earlier cases; without
        // it, the silent cases would see the previous message.
        const std::size_t asked = Ui().Asked().size();
        EXPECT_EQ(page.RenameProfileItem(profile, QString::fromUtf8(c.name)), c.renamed) << c.name;
        const QString shown = Ui().Asked().size() > asked ? Ui().Asked().back().text : QString();
        EXPECT_EQ(shown, *c.message ? platform::LoadText(QByteArray(c.message).toUInt()) : QString())
            << c.name;
        // The row pointer from before the rename is read again, so the page has to keep the row
        // and change its text rather than rebuild it.
        EXPECT_EQ(profile->text(0), c.renamed ? QString::fromUtf8(c.name) : QStringLiteral("Work")) << c.name;
        EXPECT_EQ(Manager::GetProfiles(true).contains("Work"), !c.renamed) << c.name;
    }
    EXPECT_EQ(Get("Travel", "Toolbars"), "work bars");
}

TEST_F(ProfilePage, ApplyCopiesTheCheckedItemsAndListsThoseThatDidNotLoad) {
    // A result of 2 makes the toolbars fail to load, which the report words with message 31016.
    // "Extra settings" has no settings item to load it and gets 31015 instead.
    m_toolbars.loadResult = 2;
    bool closed = false;
    Page page([&] { closed = true; });
    page.Tree()->setCurrentItem(page.FindProfile("Work"));
    page.Press(Page::Apply);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Get("Default", "Layout"), "work");
    // The value is copied even though loading it failed; a failed load does not undo the copy.
    EXPECT_EQ(Get("Default", "Toolbars"), "work bars");
    EXPECT_EQ(m_layout.loads, 1);
    ASSERT_EQ(Ui().Asked().size(), 1u);
    const QString report = Ui().Asked().back().text;
    EXPECT_TRUE(report.startsWith(platform::LoadText(41014) + ":\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("Toolbar options - " + ZRGetMessage(31016))) << report.toStdString();
    EXPECT_TRUE(report.contains("Extra settings - " + ZRGetMessage(31015))) << report.toStdString();
    EXPECT_FALSE(report.contains("Window layout")) << report.toStdString();
}

TEST_F(ProfilePage, ADeletedProfileGoesAndTheCurrentSettingsAreChecked) {
    Page page;
    page.Tree()->setCurrentItem(page.FindProfile("Work"));
    Ui().QueueAnswer(DialogResult::Yes);
    page.Press(Page::Delete);
    EXPECT_EQ(page.FindProfile("Work"), nullptr);
    // The stored list is checked as well as the tree, so removing just the row would not pass.
    EXPECT_EQ(Manager::GetProfiles(true), QStringList{"Solo"});
    EXPECT_EQ(Page::StateOf(page.Root()), Page::Checked);
}

TEST_F(ProfilePage, ExportedThenImportedOverAChangedProfileAndABadFileKeepsIt) {
    Page page;
    page.Tree()->setCurrentItem(page.FindProfile("Work"));
    const QString path = m_files.filePath("Work." + Manager::GetProfileFileExtension());
    Ui().QueueFile(path);
    page.Press(Page::Export);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Ui().AskedFiles().back().proposed.startsWith("Work."));

    // The stored value must differ from the exported one, or the import could do nothing and still
    // pass.
    Set("Work", "Toolbars", "changed");
    Ui().QueueFile(path);
    Ui().QueueAnswer(DialogResult::Ok); // replace
    Ui().QueueAnswer(DialogResult::No); // not applied now
    page.Press(Page::Import);
    EXPECT_EQ(Get("Work", "Toolbars"), "work bars");
    ASSERT_TRUE(page.FindProfile("Work"));

    QFile cut(path);
    // ReadWrite keeps the content, whereas WriteOnly would empty the file on opening and leave no
    // half to cut.
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    cut.resize(cut.size() / 2);
    cut.close();
    Set("Work", "Toolbars", "kept");
    Ui().QueueFile(path);
    // Only the replace question gets an answer here: the failure text has to be the last box, with
    // no question about applying after it.
    Ui().QueueAnswer(DialogResult::Ok);
    page.Press(Page::Import);
    EXPECT_EQ(AskedTexts().back(), platform::LoadText(41023));
    EXPECT_EQ(Get("Work", "Toolbars"), "kept");
    EXPECT_TRUE(page.FindProfile("Work")) << "the profile a failed import would have replaced stays";
}

// Profiles are counted from 0 in list order, so 0 is "Solo" and 1 is "Work". The result is 1 only
// when everything loaded; for "Work" it is 0 although its values were copied. This report uses
// registry names such as "Layout", where the page's report uses display names.
TEST_F(ProfilePage, SwitchingCopiesTheProfileAndReportsWhatDidNotLoad) {
    EXPECT_EQ(app_cmd::SwitchToProfile(5), 0) << "no such profile";
    EXPECT_EQ(app_cmd::SwitchToProfile(0), 1); // "Solo"
    EXPECT_EQ(Get("Default", "Layout"), "solo");
    EXPECT_EQ(m_layout.loads, 1);
    m_layout.loadResult = 2;
    EXPECT_EQ(app_cmd::SwitchToProfile(1), 0); // "Work" and its damaged layout
    EXPECT_EQ(Get("Default", "Toolbars"), "work bars");
    ASSERT_FALSE(Ui().Asked().empty());
    EXPECT_TRUE(Ui().Asked().back().text.contains("Layout - " + ZRGetMessage(31016)));
    EXPECT_TRUE(Ui().Asked().back().text.contains("Extra - " + ZRGetMessage(31015)));
}

} // namespace

namespace {

// The menu starts with one switch button, 1190, and two other commands. Filling it must always
// give ten buttons, 1190 to 1199, ahead of those two, hence 12 controls even with no profiles.
// With 11 profiles the eleventh gets no button.
TEST(ProfileSwitchMenu, ShowsTheFirstTenProfilesByNumberAndHidesTheRest) {
    const struct {
        int profiles;
        int shown;
    } cases[] = {{11, 10}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        ui::CommandBars bars;
        std::unique_ptr<ui::CommandBar> menu = bars.createPopup();
        menu->addControl(ui::ControlType::Button, 1190);
        menu->addControl(ui::ControlType::Button, 1060);
        menu->addControl(ui::ControlType::Button, 1061);
        QStringList profiles;
        for (int n = 1; n <= c.profiles; ++n)
            profiles << QString("P%1").arg(n);
        app_cmd::FillSwitchCommands(*menu, profiles);
        ASSERT_EQ(menu->controlCount(), 12) << c.profiles;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(menu->control(i)->id(), 1190u + i) << c.profiles;
            EXPECT_EQ(menu->control(i)->isVisible(), i < c.shown) << c.profiles << " " << i;
        }
        if (c.shown >= 10) {
            EXPECT_EQ(menu->control(0)->caption(), "&1 P1");
            // The tenth button takes 0 as its access key, since 1 already belongs to the first.
            EXPECT_EQ(menu->control(9)->caption(), "1&0 P10");
        }
        // Control 10 is the old command 1060, pushed back from position 1. It starts a group only
        // when there are visible profile buttons above it to be divided from.
        EXPECT_EQ(menu->control(10)->beginGroup(), c.profiles > 0) << c.profiles;
    }
}

} // namespace
