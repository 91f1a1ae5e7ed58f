/*
 * Sends workspace tree commands to a library browser that works on real files in a temporary
 * folder, and compares the results in the model, on disk and in the tree. A test selects nodes,
 * queues the answers or file choices the command will ask for, and then sends the command. Answers
 * have to be queued first because the command asks for them while it runs. The fixture's `dir`,
 * `workspace`, `group` and scripted user are the shared state. Several tests send a second command
 * on what the first one left, so their steps cannot be reordered.
 */
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/library_ids.h"
#include "library/ws_dialogs.h"
#include "library_browser_fixture.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/messages.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>

namespace {

// Adds nothing to LibraryBrowser; it only gives these tests a suite name of their own. The test
// framework builds a new fixture object for each test.
struct TreeCommands : LibraryBrowser {};

} // namespace

TEST_F(TreeCommands, DeletedDrawingsGoToTheTrashAfterTheQuestion) {
    // SelectOnly replaces the selection and select(..., true) adds to it, so one Delete covers two
    // files and one answer decides both.
    Tree().SelectOnly(Node({"W", "A", "a.grb"}));
    Tree().select(Node({"W", "A", "b.grb"}), true);
    User().QueueAnswer(platform::DialogResult::No);
    Command(wscmd::Delete);
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
    // The selection is made again so that the second Delete does not depend on what the refused
    // one left selected.
    Tree().SelectOnly(Node({"W", "A", "a.grb"}));
    Tree().select(Node({"W", "A", "b.grb"}), true);
    User().QueueAnswer(platform::DialogResult::Yes);
    Command(wscmd::Delete);
    EXPECT_TRUE(Files("A").isEmpty());
    // Deleting moves the files into a trash below the test folder: `files` holds the drawings, and
    // `info` holds one .trashinfo record for each, under the same name.
    EXPECT_EQ(Files("share/Trash/files"), QStringList({"a.grb", "b.grb"}));
    EXPECT_EQ(Files("share/Trash/info"), QStringList({"a.grb.trashinfo", "b.grb.trashinfo"}));
    EXPECT_TRUE(Texts(Node({"W", "A"})).isEmpty());
}

TEST_F(TreeCommands, NothingIsDeletedWhileACutWaitsForItsPaste) {
    Select({"W", "A", "a.grb"});
    Command(wscmd::Cut);
    // The cut file itself is selected, so the refusal cannot be mistaken for a Delete with nothing
    // to act on.
    Select({"W", "A", "a.grb"});
    Command(wscmd::Delete);
    // No answer was queued and no question may appear: the command stops before it asks.
    EXPECT_TRUE(User().Asked().empty());
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
    // The pending cut is reached through WSClipObj(), not the fixture, so it is dropped here; a
    // cut still waiting blocks Delete.
    WSClipObj().ClearObject();
}

TEST_F(TreeCommands, ALibrarysFolderGoesOnlyAfterAQuestionNamingItAndItsFiles) {
    Select({"W", "G", "C"});
    User().QueueAnswer(platform::DialogResult::Cancel);
    Command(wscmd::Delete);
    // Stops the test here if no question came, because the next checks index the first one.
    ASSERT_EQ(User().Asked().size(), 1u);
    // The message shows the folder in its cleaned form, so the expected path is cleaned before the
    // comparison.
    EXPECT_TRUE(User().Asked()[0].text.contains(QDir::cleanPath(dir.filePath("C"))));
    // C holds just c.grb, so the count in the text is 1; the wording stays plural for one file.
    EXPECT_TRUE(User().Asked()[0].text.contains("1 files")) << User().Asked()[0].text.toStdString();
    // Cancelled: the library and its folder stay.
    EXPECT_NE(workspace->GetLib(QStringLiteral("C")), nullptr);
    EXPECT_EQ(Files("C"), QStringList({"c.grb"}));

    Select({"W", "G", "C"});
    User().QueueAnswer(platform::DialogResult::Yes);
    Command(wscmd::Delete);
    EXPECT_EQ(workspace->GetLib(QStringLiteral("C")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("C")));
    // The folder moves to the trash as a whole, so c.grb is found inside files/C and not directly
    // in files.
    EXPECT_EQ(QDir(dir.filePath("share/Trash/files/C")).entryList(QDir::Files), QStringList({"c.grb"}));
    EXPECT_EQ(Texts(Node({"W", "G"})), QStringList({"S"}));
}

TEST_F(TreeCommands, FoldersThatHoldWhatMustStayAreNeverDeleted) {
    QDir(dir.path()).mkpath("A/inner");
    // Each folder is one whose removal would take away more than library X. The "A/.." case is the
    // test folder spelled indirectly, so comparing the paths as plain text would not recognise it.
    const struct {
        const char* name;
        QString folder;
    } cases[] = {
        {"the root", "/"},
        {"the home", dir.path()}, // HOME is the test folder
        {"a folder holding another library's", dir.filePath("A/..")},
        {"another library's own folder", dir.filePath("A")},
        {"inside another library's", dir.filePath("A/inner")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZRLibrary* library = workspace->CreateLibrary(QStringLiteral("X"), c.folder);
        ASSERT_NE(library, nullptr);
        // The library was added to the model directly, so the tree is rebuilt to give X a node
        // that can be selected.
        Tree().Rebuild(false);
        Select({"W", "X"});
        // The list of messages grows over the cases, so each pass compares with its own starting
        // count: 0 becomes 1 in the first case, 1 becomes 2 in the second.
        const std::size_t asked = User().Asked().size();
        // Yes is queued although no question should come: if the command did ask, it would go on
        // to delete and the checks below would show it.
        User().QueueAnswer(platform::DialogResult::Yes);
        Command(wscmd::Delete);
        ASSERT_EQ(User().Asked().size(), asked + 1);
        EXPECT_EQ(User().Asked().back().buttons, platform::MessageButtons::Ok); // told, not asked
        EXPECT_NE(workspace->GetLib(QStringLiteral("X")), nullptr);
        EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
        // Removes X from the model so that the next case can create a library of the same name.
        workspace->DeleteLib(workspace->FindLib(library));
    }
}

TEST_F(TreeCommands, AWorkspaceWhoseSaveFailsStaysOpen) {
    // Marks the workspace as changed so that closing it has something to save.
    workspace->SetModified(true);
    // Its file's place is taken by a folder: the save cannot replace it.
    QFile::remove(dir.filePath("w.kws"));
    QDir(dir.path()).mkpath("w.kws");
    Select({"W"});
    // The command is offered even though the save will fail; the failure shows only when it runs.
    ASSERT_TRUE(Enabled(wscmd::CloseWorkspaces));
    Command(wscmd::CloseWorkspaces);
    EXPECT_EQ(group.GetWorkSpaceNum(), 1);
    EXPECT_EQ(Texts(nullptr), QStringList({"W"}));
    // CloseAll takes another route to the same save, and a Yes does not let it drop the unsaved
    // workspace either.
    User().QueueAnswer(platform::DialogResult::Yes);
    Command(wscmd::CloseAll);
    EXPECT_EQ(group.GetWorkSpaceNum(), 1);
    // Saved, it closes.
    QDir(dir.filePath("w.kws")).removeRecursively();
    Select({"W"});
    Command(wscmd::CloseWorkspaces);
    EXPECT_EQ(group.GetWorkSpaceNum(), 0);
    // The original file was removed above and the folder in its place is gone, so a plain file
    // here can only come from the save during closing.
    EXPECT_TRUE(QFileInfo(dir.filePath("w.kws")).isFile());
}

TEST_F(TreeCommands, ANewWorkspaceTakesTheFirstFreeNumberAndGoesWhenNotSaved) {
    // Takes the numbers 1 and 2, so the first free one is 3.
    for (int n : {1, 2}) {
        auto* named = new CWorkSpace;
        named->Create(QStringLiteral("Workspace %1").arg(n));
        group.AddWorkSpace(named, false);
    }
    Command(wscmd::NewWorkspace); // the file chooser is cancelled
    // The fixture's W and the two named ones make 3, so the workspace whose file choice was
    // cancelled is not kept.
    EXPECT_EQ(group.GetWorkSpaceNum(), 3);
    User().QueueFile(dir.filePath("third.kws"));
    Command(wscmd::NewWorkspace);
    ASSERT_EQ(group.GetWorkSpaceNum(), 4);
    // The cancelled attempt did not use up a number: the next new workspace is still 3. It is the
    // fourth in the group, hence index 3.
    EXPECT_EQ(group.GetWorkSpace(3)->GetName(), "Workspace 3");
    EXPECT_TRUE(QFileInfo(dir.filePath("third.kws")).isFile());
    EXPECT_TRUE(Texts(nullptr).contains("Workspace 3"));
}

TEST_F(TreeCommands, ImportingAFolderTreeMakesGroupsOfFoldersAndLibrariesOfLeaves) {
    for (const char* folder : {"T/A/P", "T/A/Q", "T/D"})
        QDir(dir.path()).mkpath(folder);
    // A link back up the tree is not followed.
    ASSERT_TRUE(QFile::link(dir.filePath("T"), dir.filePath("T/A/P/up")));
    Select({"W", "G"});
    // The chosen path ends in a slash, yet the group must be named T and not get an empty name.
    User().QueueFile(dir.filePath("T/"));
    User().SetDialogHandler([](const platform::DialogRequest& request) {
        EXPECT_EQ(request.templateId, 280u);
        return platform::DialogResult::Ok;
    });
    Command(wscmd::ImportFolderTree);
    CZRLibGroup* g = workspace->GetGroup(QStringLiteral("G"));
    CZRLibGroup* t = g->GetGroup(QStringLiteral("T"));
    ASSERT_NE(t, nullptr);
    CZRLibGroup* a = t->GetGroup(QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    // P counts as a leaf although it contains the link `up`. Were the link taken for a subfolder,
    // P would become a group and the walk would return to T without end.
    ASSERT_EQ(a->GetNumLib(), 2);
    EXPECT_EQ(a->GetLib(0)->GetName(), "P");
    EXPECT_EQ(a->GetLib(1)->GetName(), "Q");
    EXPECT_EQ(t->GetLib(QStringLiteral("D"))->GetFolder(), "T/D"); // relative to the workspace file
}

TEST_F(TreeCommands, ANewDrawingIsAValidEmptyFileNumberedFromOne) {
    // Supplies the drawing template that the command gets through the application proxy.
    struct Program : OstrelServerAppProxy {
        ui::DocTemplate drawings{1000, QStringLiteral("Drawing"), {}, {}, {}};
        ui::DocTemplate* GetDocTemplate() const override { return const_cast<ui::DocTemplate*>(&drawings); }
    } program;
    // The container is given the address of a local object, so the proxy has to be reset before
    // this test returns.
    GlobalContainer::Instance().RegisterAppProxy(&program);
    Select({"W", "A"});
    ASSERT_TRUE(Enabled(wscmd::NewDrawing));
    Command(wscmd::NewDrawing);
    // With a file selected, the new drawing goes into the folder of that file's library.
    // Drawing1.grb exists by now, so this one gets number 2.
    Select({"W", "A", "a.grb"});
    Command(wscmd::NewDrawing);
    GlobalContainer::Instance().ResetAppProxy();
    EXPECT_EQ(Files("A"), QStringList({"Drawing1.grb", "Drawing2.grb", "a.grb", "b.grb"}));
    // Reading the file back shows that it is a complete drawing without content, not merely a file
    // of that name.
    const GrbReadResult read = readGrbFile(dir.filePath("A/Drawing1.grb"));
    EXPECT_TRUE(read.content.has_value());
    EXPECT_TRUE(Texts(Node({"W", "A"})).contains("Drawing2.grb"));
}

// Asks for the enabled state only and sends no command. For example, 1156 is on for a file but off
// for a workspace and a group, while 1130 and 1132 are on for both a file and a workspace.
TEST_F(TreeCommands, TheUpdateTableFollowsTheSelectedNode) {
    Select({"W", "A", "a.grb"});
    for (unsigned id : {755u, 1128u, 1130u, 1131u, 1132u, 1143u, 1155u, 1156u, 57634u})
        EXPECT_TRUE(Enabled(id)) << id;
    Select({"W"});
    for (unsigned id : {1110u, 1120u, 1121u, 1130u, 1132u, 1142u})
        EXPECT_TRUE(Enabled(id)) << id;
    for (unsigned id : {1131u, 1143u, 1156u, 57634u})
        EXPECT_FALSE(Enabled(id)) << id;
    Select({"W", "G"});
    for (unsigned id : {1110u, 1142u, 1156u})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(TreeCommands, NewGroupsAndLibrariesAndPropertiesGoThroughTheirDialogs) {
    // The dialogs are answered as a person would: the fields typed, then OK.
    std::vector<std::function<void(CWorkspaceDialog&)>> typing = {
        [](CWorkspaceDialog& d) {
            // The first dialog asks what to create; row 0 is the group, as the checks after the
            // command show.
            static_cast<CInsertTypeDlg&>(d).findChild<QListWidget*>()->setCurrentRow(0);
        },
        [](CWorkspaceDialog& d) {
            // The edit field is found by its object name, which is the control number written as
            // text.
            d.findChild<QLineEdit*>(QString::number(CGroupDlg::Name))->setText("New");
        },
        [](CWorkspaceDialog& d) {
            d.findChild<QLineEdit*>(QString::number(CGroupDlg::Name))->setText("Renamed");
        },
    };
    // Each dialog that opens uses up the front entry of `typing`, so the entries must stand in the
    // order the dialogs appear. Once the list is empty, further dialogs are cancelled.
    User().SetDialogHandler([&](const platform::DialogRequest& request) {
        auto* dialog = static_cast<CWorkspaceDialog*>(request.dialog);
        if (typing.empty())
            return platform::DialogResult::Cancel;
        typing.front()(*dialog);
        typing.erase(typing.begin());
        // OnOK runs the dialog's own acceptance, and the result is read afterwards, so an entry
        // the dialog refuses is reported as Cancel.
        dialog->OnOK();
        return dialog->result() == QDialog::Accepted ? platform::DialogResult::Ok
                                                     : platform::DialogResult::Cancel;
    });
    Select({"W", "G"});
    Command(wscmd::New);
    CZRLibGroup* g = workspace->GetGroup(QStringLiteral("G"));
    ASSERT_NE(g->GetGroup(QStringLiteral("New")), nullptr);
    EXPECT_TRUE(Texts(Node({"W", "G"})).contains("New"));
    Select({"W", "G", "New"});
    Command(wscmd::Properties);
    EXPECT_NE(g->GetGroup(QStringLiteral("Renamed")), nullptr);
    EXPECT_TRUE(Texts(Node({"W", "G"})).contains("Renamed"));
    // Cancelled: nothing changes.
    Select({"W", "G"});
    Command(wscmd::New);
    // The three entries are used up, so this dialog was cancelled. G still has two groups: Renamed
    // and the one it held from the start.
    EXPECT_EQ(g->GetNumGroup(), 2);
}

TEST_F(TreeCommands, PropertiesShowOneSelectedFilesSummary) {
    DrawingContent content;
    content.pages.emplace_back();
    content.summary = {{"title", "Flange"}, {"author", "R. Lund"}, {"comments", "Second issue"}};
    // Overwrites the fixture's a.grb with a one-page drawing whose summary texts are known.
    ASSERT_EQ(writeGrbFile(content, dir.filePath("A/a.grb")).error, GrbError::None);
    std::map<QString, QString> shown;
    // Copies the dialog's fields by object name while it is open, then cancels. The comments are
    // read separately because they sit in a multi-line field, which the search for line edits does
    // not find.
    User().SetDialogHandler([&](const platform::DialogRequest& request) {
        for (auto* line : request.dialog->findChildren<QLineEdit*>())
            shown[line->objectName()] = line->text();
        if (auto* comments = request.dialog->findChild<QPlainTextEdit*>("comments"))
            shown["comments"] = comments->toPlainText();
        return platform::DialogResult::Cancel;
    });
    const struct {
        QStringList selected;
        bool enabled;
    } cases[] = {{{"a.grb"}, true}, {{"a.grb", "b.grb"}, false}};
    for (const auto& c : cases) {
        Select({"W", "A"}, c.selected);
        EXPECT_EQ(Enabled(wscmd::DocumentProperties), c.enabled) << c.selected.join(',').toStdString();
    }
    // Only the library is selected now, with no file, so there is no summary to show.
    Select({"W", "A"});
    EXPECT_FALSE(Enabled(wscmd::DocumentProperties));

    Select({"W", "A"}, {"a.grb"});
    Command(wscmd::DocumentProperties);
    // The file is shown with its absolute path, not relative to the library.
    EXPECT_EQ(shown["file"], QFileInfo(dir.filePath("A/a.grb")).absoluteFilePath());
    EXPECT_EQ(shown["title"], "Flange");
    EXPECT_EQ(shown["author"], "R. Lund");
    EXPECT_EQ(shown["comments"], "Second issue");
}
