/*
 * Drives the user tools page against a real main frame, with every dialog answer queued in
 * advance, so no test waits for a user. The fixture gives the frame three document commands and
 * records opened documents instead of opening them. Each page test then opens the page, works its
 * controls or calls its handlers, and compares three views of one state: the page's list, the
 * frame's command collection and the buttons on the bars. Queued answers have to be in place
 * before the handler that uses them runs. The last test needs no frame and checks the program and
 * library dialogs alone.
 */
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "frame/user_command_dialogs.h"
#include "frame/user_command_kinds.h"
#include "frame/user_tools_page.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/message_loop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The page works on the frame's own command collection, not on one of its own, so a test can read
// an edit's effect through frame->UserCommands() straight away.
struct PageFixture : ::testing::Test {
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        GetFrameHost().OpenDocumentFile = [this](const QString& path) { opened.push_back(path); };
        auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
        // The raw pointer is taken before the move, since the scope owns the object afterwards. It
        // stays usable for as long as scope lives, which is to the end of the test.
        user = scripted.get();
        scope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        // Made known only once it is created; TearDown clears the same global after destroying the
        // frame.
        ui::setMainWindow(frame.get());
        for (const char* name : {"one", "two", "three"})
            AddFile(name);
    }
    void TearDown() override {
        // The page was built on the frame's command collection and widget, so it has to go before
        // them.
        page.reset();
        frame.reset();
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
    }
    // Goes past the page, straight to the collection. Ids are handed out from 37000 in order of
    // adding, so "one", "two" and "three" are 37000, 37001 and 37002, the numbers the tests use.
    void AddFile(const QString& prompt) {
        auto command = std::make_unique<CZROpenFileUserCommand>();
        command->m_prompt = prompt;
        command->m_file = "/plans/" + prompt + ".grb";
        frame->UserCommands().AddWithFreeId(std::move(command));
    }
    CZRUserToolsPage& Open() {
        page = std::make_unique<CZRUserToolsPage>(&frame->UserCommands(), frame->widget());
        return *page;
    }
    // The page's controls carry their numeric id, written in decimal, as object name. The result
    // is null when no child has both that name and type T.
    template <class T> T* Control(int id) const { return page->findChild<T*>(QString::number(id)); }
    QStringList Lines() const {
        QStringList lines;
        for (int i = 0; i < page->List()->count(); ++i)
            lines << page->List()->item(i)->text();
        return lines;
    }
    // The first bar of the toolbar kind, whichever that is; the tests only need somewhere to put
    // buttons for user commands. Null when the frame has none.
    ui::CommandBar* ToolBar() const {
        for (ui::CommandBar* bar : frame->commandBars()->bars())
            if (bar->kind() == ui::CommandBar::Kind::ToolBar)
                return bar;
        return nullptr;
    }

    std::vector<QString> opened;
    platform::ScriptedUserInteraction* user = nullptr;
    std::unique_ptr<platform::ScopedUserInteraction> scope;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CZRUserToolsPage> page;
};

} // namespace

TEST_F(PageFixture, TheDialogListsTheCommandsAndShowsTheFirst) {
    Open();
    EXPECT_EQ(Lines(), (QStringList{"one (Document: /plans/one.grb)", "two (Document: /plans/two.grb)",
                                    "three (Document: /plans/three.grb)"}));
    EXPECT_EQ(page->List()->currentRow(), 0);
    EXPECT_EQ(Control<QLineEdit>(CZRUserToolsPage::kPrompt)->text(), "one");
    QComboBox* icons = Control<QComboBox>(CZRUserToolsPage::kIcon);
    // Gathers the icon names offered so that a failure can print the whole list.
    QStringList shipped;
    for (int i = 0; i < icons->count(); ++i)
        shipped << icons->itemText(i);
    EXPECT_TRUE(shipped.contains("gear.ico")) << shipped.join(",").toStdString();
    EXPECT_TRUE(Control<QWidget>(CZRUserToolsPage::kDelete)->isEnabled());
}

TEST_F(PageFixture, TypingAPromptRenamesTheLineAtOnceAndKeepsTheSelection) {
    Open();
    page->List()->setCurrentRow(1);
    QLineEdit* prompt = Control<QLineEdit>(CZRUserToolsPage::kPrompt);
    // With the old text selected, the first key replaces it; otherwise "Plan" would be added to
    // "two".
    prompt->selectAll();
    QTest::keyClicks(prompt, "Plan");
    EXPECT_EQ(page->List()->item(1)->text(), "Plan (Document: /plans/two.grb)");
    EXPECT_EQ(page->List()->currentRow(), 1);
    // Row 1 holds the second command, id 37001. The edit reaches the collection with each key
    // typed, without any OK.
    EXPECT_EQ(frame->UserCommands().Find(37001)->m_prompt, "Plan");
    QTest::keyClicks(Control<QLineEdit>(CZRUserToolsPage::kTooltip), "tip");
    EXPECT_EQ(frame->UserCommands().Find(37001)->m_tooltip, "tip");
    EXPECT_EQ(prompt->maxLength(), 999);
}

TEST_F(PageFixture, DeletingSelectsTheLineThatTakesItsPlaceAndStripsEveryBar) {
    ui::CommandBar* bar = ToolBar();
    ASSERT_TRUE(bar);
    // The same command sits on the bar twice, so removing only the first match would be noticed.
    // The button for 37000 shows that other commands keep theirs.
    bar->addControl(ui::ControlType::Button, 37002);
    bar->addControl(ui::ControlType::Button, 37002);
    bar->addControl(ui::ControlType::Button, 37000);
    Open();
    // Row 2 is the last of three. Once it is gone no line moves up into its place, so the
    // selection has to fall back to row 1.
    page->List()->setCurrentRow(2);
    page->OnDelete();
    EXPECT_EQ(page->List()->currentRow(), 1) << "the new last line";
    EXPECT_EQ(frame->UserCommands().Find(37002), nullptr);
    EXPECT_EQ(bar->findControl(37002, true), nullptr);
    EXPECT_NE(bar->findControl(37000, true), nullptr);

    // Two more deletions empty the list, which must clear the fields and the preview and disable
    // the delete button.
    page->OnDelete();
    page->OnDelete();
    EXPECT_EQ(page->List()->count(), 0);
    EXPECT_TRUE(Control<QLineEdit>(CZRUserToolsPage::kPrompt)->text().isEmpty());
    EXPECT_TRUE(page->PreviewIcon().isNull());
    EXPECT_FALSE(Control<QWidget>(CZRUserToolsPage::kDelete)->isEnabled());
    EXPECT_TRUE(frame->UserCommands().Commands().empty());
    // Called directly, the handlers are not held back by a disabled button, so each has to cope
    // with an empty list itself.
    page->OnDelete();
    page->OnEdit();
    page->OnRun();
    EXPECT_TRUE(user->AskedFiles().empty()) << "nothing to act on";
}

TEST_F(PageFixture, AddAsksForTheKindAndTheTargetAndNamesTheNewCommand) {
    const struct {
        const char* name;
        unsigned kind; // 0: the menu is closed
        QString file;  // empty: the file chooser is cancelled
        bool added;
    } cases[] = {
        {"nothing chosen", 0, {}, false},
        {"the file chooser cancelled", 3, {}, false},
        {"a document", 3, "/plans/new.grb", true},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->QueuePopupChoice(c.kind);
        // The file is queued only where one is wanted. In the cancelled case the menu answer 3 is
        // given and the file chooser then finds nothing queued.
        if (!c.file.isEmpty())
            user->QueueFile(c.file);
        const int lines = page->List()->count();
        page->OnAdd();
        // An assertion that stops the test, because the later checks count on exactly one case
        // having added a line.
        ASSERT_EQ(page->List()->count(), lines + (c.added ? 1 : 0));
    }
    // One menu for each case, the cancelled ones included. The entries' ids are the values a menu
    // choice is queued with, so 3 above means "Document...".
    ASSERT_EQ(user->Popups().size(), 3u);
    QStringList kinds;
    for (const auto& item : user->Popups()[0].items)
        kinds << QStringLiteral("%1 %2").arg(item.id).arg(item.text);
    EXPECT_EQ(kinds,
              (QStringList{"1 Macro", "2 Program...", "3 Document...", "4 Folder...", "5 Library..."}));
    // The new line comes after the three from the fixture and is selected, so its fields can be
    // edited at once.
    EXPECT_EQ(page->List()->currentRow(), 3);
    EXPECT_EQ(page->List()->item(3)->text(), "New command (Document: /plans/new.grb)");
    EXPECT_EQ(Control<QLineEdit>(CZRUserToolsPage::kPrompt)->text(), "New command");
    EXPECT_NE(frame->UserCommands().Find(37003), nullptr);

    // Adds 96 commands, numbered 4 to 99, to the four already held, which makes 100 and fills the
    // collection. They bypass the page, so its list still has 4 lines, and one more accepted
    // command would make it 5.
    for (int i = 4; i < 100; ++i)
        AddFile(QString::number(i));
    user->QueuePopupChoice(3);
    user->QueueFile("/plans/too-many.grb");
    page->OnAdd();
    EXPECT_EQ(page->List()->count(), 4) << "a full collection refuses it silently";
    // No message box has been shown either, neither for the full collection nor for the cancelled
    // cases.
    EXPECT_TRUE(user->Asked().empty());
}

TEST_F(PageFixture, RunClosesTheDialogBeforeTheCommandRuns) {
    Open();
    page->List()->setCurrentRow(1);
    page->OnRun();
    EXPECT_EQ(page->result(), QDialog::Accepted);
    EXPECT_TRUE(opened.empty()) << "not yet: the command is posted";
    // The command waits in the message queue until it is drained here. This is what lets the
    // dialog close first.
    ui::drainPostedMessages();
    EXPECT_EQ(opened, std::vector<QString>{"/plans/two.grb"});
}

TEST_F(PageFixture, ExportDeleteAllAndImportGiveTheSameList) {
    QTemporaryDir dir;
    Open();
    const QStringList before = Lines();
    user->QueueFile(dir.filePath("tools")); // no extension given: it is added
    page->OnExport();
    ASSERT_TRUE(QFile::exists(dir.filePath("tools.zrcmd")));
    // Ends only because each call removes one line. The file just written is then the only source
    // the list can come back from.
    while (page->List()->count() > 0)
        page->OnDelete();
    user->QueueFile(dir.filePath("tools.zrcmd"));
    page->OnImport();
    // The displayed texts hold prompt, kind and path, so comparing them covers the order and those
    // three fields.
    EXPECT_EQ(Lines(), before);
    // After an import the first line is selected, as when the page opens.
    EXPECT_EQ(page->List()->currentRow(), 0);

    // A file that is not one leaves the list and says so.
    QFile bad(dir.filePath("bad.zrcmd"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not commands");
    bad.close();
    user->QueueFile(bad.fileName());
    page->OnImport();
    EXPECT_EQ(Lines(), before);
    // Exactly one message in the whole test so far, so the export and import that worked showed
    // none.
    ASSERT_EQ(user->Asked().size(), 1u);
    EXPECT_TRUE(user->Asked()[0].text.contains("bad.zrcmd"));
    // An export that cannot be written says so.
    user->QueueFile(bad.fileName() + "/below-a-file.zrcmd");
    // The path treats the ordinary file bad.zrcmd as a folder, so nothing can be created there.
    // The count rises from one message to two.
    page->OnExport();
    EXPECT_EQ(user->Asked().size(), 2u);
}

TEST_F(PageFixture, ImportedCommandsReplaceTheButtonsOfIdsNoLongerHeld) {
    QTemporaryDir dir;
    // A separate collection starts its own numbering, so its single command gets 37000, the id
    // that "one" has in the frame.
    CZRUserCommands file;
    auto command = std::make_unique<CZROpenFolderUserCommand>();
    command->m_prompt = "Renamed";
    file.AddWithFreeId(std::move(command));
    ASSERT_TRUE(file.Export(dir.filePath("one.zrcmd")));
    ui::CommandBar* bar = ToolBar();
    bar->addControl(ui::ControlType::Button, 37000);
    bar->addControl(ui::ControlType::Button, 37002);
    Open();
    user->QueueFile(dir.filePath("one.zrcmd"));
    page->OnImport();
    // The import replaces the collection rather than adding to it: three commands before, one
    // after. The folder was never set, so the text ends in an empty target.
    EXPECT_EQ(Lines(), QStringList{"Renamed (Folder: )"});
    // Id 37000 still exists and its button takes the new caption; 37002 no longer exists and its
    // button goes.
    ASSERT_NE(bar->findControl(37000), nullptr);
    EXPECT_EQ(bar->findControl(37000)->caption(), "Renamed");
    EXPECT_EQ(bar->findControl(37002), nullptr);
}

TEST_F(PageFixture, AChosenIconShowsOnTheCommandsButtonsAtOnce) {
    ui::CommandBar* bar = ToolBar();
    ui::Control* button = bar->addControl(ui::ControlType::Button, 37000);
    Open();
    QComboBox* icons = Control<QComboBox>(CZRUserToolsPage::kIcon);
    // Looked up by name, so the test does not depend on the order of the icons. A result of -1
    // would mean that the icon is not offered.
    const int gear = icons->findText("gear.ico");
    ASSERT_GE(gear, 0);
    icons->setCurrentIndex(gear);
    EXPECT_EQ(frame->UserCommands().Find(37000)->m_icon, "gear.ico");
    EXPECT_FALSE(page->PreviewIcon().isNull());
    // The choice has to reach the shared image manager, under the command's id, and the action of
    // the button that was already there.
    EXPECT_TRUE(frame->commandBars()->images().hasIcon(37000));
    EXPECT_FALSE(button->action()->icon().isNull());
    EXPECT_EQ(frame->commandBars()->images().icon(37000).availableSizes().size(), 2u);

    // The box also takes a typed path. One that cannot be loaded leaves no preview, so the
    // previous icon does not linger there.
    icons->setEditText("/no/such/icon.ico");
    EXPECT_TRUE(page->PreviewIcon().isNull());
}

// Both dialogs copy their fields into the public members in accept(); until then the members keep
// what the constructor was given.
TEST(UserCommandDialogs, TheProgramAndLibraryDialogsTakeTheFieldsOnOkOnly) {
    CZRExternalAppDlg program("/bin/a", "x y", 1);
    auto* path = program.findChild<QLineEdit*>("1202");
    auto* wait = program.findChild<QCheckBox*>("3477");
    ASSERT_TRUE(path && wait);
    EXPECT_EQ(path->text(), "/bin/a");
    EXPECT_EQ(program.findChild<QLineEdit*>("1204")->text(), "x y");
    EXPECT_TRUE(wait->isChecked());
    {
        auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
        scripted->QueueFile("/usr/bin/chosen");
        // This test has no fixture, so it installs its own scripted answers, and only for the one
        // browse call.
        platform::ScopedUserInteraction scope(std::move(scripted));
        program.OnBrowse();
    }
    EXPECT_EQ(path->text(), "/usr/bin/chosen");
    // Browsing changes the edit field alone, so leaving the dialog without OK would lose the
    // chosen path.
    EXPECT_EQ(program.m_program, "/bin/a") << "not before OK";
    wait->setChecked(false);
    program.accept();
    EXPECT_EQ(program.m_program, "/usr/bin/chosen");
    EXPECT_EQ(program.m_arguments, "x y");
    EXPECT_EQ(program.m_wait, 0);

    // A mode that matches no entry leaves the box without a selection, and OK then stores -1. Mode
    // 7, for instance, shows index -1 and comes back as -1, not as 7.
    const struct {
        int mode;
        int shown;
    } modes[] = {{0, 0}, {7, -1}, {-1, -1}};
    for (const auto& m : modes) {
        CZROpenLibraryDlg library("Bolts", m.mode);
        auto* combo = library.findChild<QComboBox*>("3167");
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->currentIndex(), m.shown);
        library.findChild<QLineEdit*>("1150")->setText("Nuts");
        library.accept();
        EXPECT_EQ(library.m_library, "Nuts");
        EXPECT_EQ(library.m_mode, m.shown);
    }
}
