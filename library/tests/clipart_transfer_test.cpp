// The clip-art views' copy, cut, paste, delete and drags between views, on the files themselves.
#include "library/clipart_view.h"
#include "library/library_ids.h"
#include "library/tests/library_browser_fixture.h"
#include "library/tool_windows.h"

#include <QAbstractItemView>

#include <gtest/gtest.h>

namespace {

// Puts clip-art views beside the library browser of the base fixture, so that a test can compare
// what a view lists with what Files finds on disk after a transfer.
struct ClipartTransfer : LibraryBrowser {
    void SetUp() override {
        LibraryBrowser::SetUp();
        // The locator captures this fixture, which is why TearDown clears it before anything else
        // goes.
        SetBrowserWindowLocator([this]() -> ui::Window* { return menu.Splitter(); });
    }
    void TearDown() override {
        SetBrowserWindowLocator(nullptr);
        // The views are children of main and point at libraries of the workspace, so they are
        // destroyed before the base fixture is torn down.
        views.clear();
        LibraryBrowser::TearDown();
    }
    // The growing count gives each view its own control id: 12000, then 12001. The returned
    // reference stays valid when the vector grows, because the vector moves the pointers and not
    // the views.
    CClipartView& Show(std::unique_ptr<CClipartView> view) {
        EXPECT_TRUE(view->createChild(&main, 12000 + unsigned(views.size()), "STATIC"));
        EXPECT_TRUE(view->CreateContent(nullptr));
        views.push_back(std::move(view));
        return *views.back();
    }
    CClipartView& LibraryView(const char* name, const QString& subFolder = {}) {
        auto view = std::make_unique<CClipartView>(workspace->GetLib(name));
        // Set before Show makes the content, so the first listing is already that of the
        // sub-folder.
        view->SetSubFolder(subFolder);
        return Show(std::move(view));
    }
    CClipartView& FolderView(const char* folder) {
        // mkpath also succeeds on a folder that exists, so a test may fill the folder before it
        // asks for the view.
        QDir(dir.path()).mkpath(folder);
        return Show(std::make_unique<CClipartView>(dir.filePath(folder) + u'/'));
    }
    static QStringList Listed(const CClipartView& view) {
        QStringList names;
        for (int row = 0; row < view.listCtrl->count(); ++row)
            names << QFileInfo(view.listCtrl->Item(row)->path).fileName();
        return names;
    }
    // Selects the named items, the first one as the selection mark.
    static void SelectItems(CClipartView& view, const QStringList& names) {
        for (int row = 0; row < view.listCtrl->count(); ++row) {
            const QString name = QFileInfo(view.listCtrl->Item(row)->path).fileName();
            // Rows that are not named are deselected, so an earlier selection never adds to the
            // new one.
            view.listCtrl->select(row, names.contains(name));
            if (name == names.value(0))
                view.listCtrl->setFocusedRow(row);
        }
    }
    // Sends the state query that a menu or toolbar would send; the command itself does not run.
    static bool Enabled(CClipartView& view, unsigned id) {
        ui::CommandUpdate update(id);
        ui::routeUpdate(view, update);
        return update.enabled();
    }
    // Drags the source's selection starting at its first selected row; dropped on the target's list.
    ui::DropEffect Drag(CClipartView& source, CClipartView& target, Qt::KeyboardModifiers keys = {}) {
        // Stays None when the target refuses and also when no drop takes place, so a None result
        // should be backed by a check of the files.
        ui::DropEffect taken = ui::DropEffect::None;
        dropOn = [&](const QMimeData& data) {
            QWidget* viewport = target.listCtrl->view()->viewport();
            return taken = DropOn(viewport, viewport->rect().center(), data, keys);
        };
        const std::vector<int> rows = source.listCtrl->selectedRows();
        // The drop handler runs inside this call and fills taken. It refers to locals of this
        // method, so it is cleared before returning.
        source.BeginItemDrag(rows.empty() ? -1 : rows.front(), {});
        dropOn = nullptr;
        return taken;
    }

    std::vector<std::unique_ptr<CClipartView>> views;
};

} // namespace

// With a.grb and a1.grb already in X, the pasted a.grb becomes a2.grb, while b.grb finds its name
// free and keeps it.
TEST_F(ClipartTransfer, CopyAndPasteIntoAFolderViewTakesFreeNamesAndLeavesTheSource) {
    QDir(dir.path()).mkpath("X");
    Touch(dir.filePath("X/a.grb"), "old a");
    Touch(dir.filePath("X/a1.grb"), "old a1");
    CClipartView& source = LibraryView("A");
    CClipartView& target = FolderView("X");
    // Nothing is selected and nothing has been copied yet, so both commands start disabled.
    EXPECT_FALSE(Enabled(source, wscmd::Copy));
    EXPECT_FALSE(Enabled(target, wscmd::Paste));
    SelectItems(source, {"a.grb", "b.grb"});
    ASSERT_TRUE(Enabled(source, wscmd::Copy));
    source.send(ui::msg::Command, wscmd::Copy);
    ASSERT_TRUE(Enabled(target, wscmd::Paste));
    target.send(ui::msg::Command, wscmd::Paste);
    EXPECT_EQ(Files("X"), QStringList({"a.grb", "a1.grb", "a2.grb", "b.grb"}));
    EXPECT_EQ(Listed(target), QStringList({"a.grb", "a1.grb", "a2.grb", "b.grb"}));
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
    EXPECT_EQ(Listed(source), QStringList({"a.grb", "b.grb"}));
    // Pasted onto the folder they came from, nothing is copied onto itself.
    source.send(ui::msg::Command, wscmd::Paste);
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
}

TEST_F(ClipartTransfer, CutAndPasteMovesIntoTheLibraryFolderAndTheSourceLosesTheCutItems) {
    QDir(dir.path()).mkpath("B/sub");
    CClipartView& source = LibraryView("A");
    CClipartView& target = LibraryView("B", "sub/");
    SelectItems(source, {"a.grb", "b.grb"});
    source.send(ui::msg::Command, wscmd::Cut);
    // The cut marks the rows; the marks have to be checked before the paste, which empties this
    // list.
    EXPECT_TRUE(source.listCtrl->isItemCut(0) && source.listCtrl->isItemCut(1));
    target.send(ui::msg::Command, wscmd::Paste);
    // The library's own folder, not the sub-folder the view shows; B's a.grb is kept.
    EXPECT_EQ(Files("B"), QStringList({"a.grb", "a1.grb", "b.grb"}));
    EXPECT_TRUE(Files("B/sub").isEmpty());
    EXPECT_TRUE(Files("A").isEmpty());
    EXPECT_TRUE(Listed(source).isEmpty());
}

// The steps share five views and build on each other: a.grb leaves A for X in the third step and
// is what the fourth step drags, so their order matters.
TEST_F(ClipartTransfer, DragsBetweenViewsFollowTheSourceAndTheKeys) {
    QDir(dir.path()).mkpath("B/sub");
    CClipartView& a = LibraryView("A");
    CClipartView& b = LibraryView("B");
    CClipartView& bSub = LibraryView("B", "sub/");
    CClipartView& x = FolderView("X");
    CClipartView& y = FolderView("Y");

    // Copy with Ctrl into the sub-folder the target shows: the new item is the selection.
    SelectItems(a, {"b.grb"});
    EXPECT_EQ(Drag(a, bSub, Qt::ControlModifier), ui::DropEffect::Copy);
    EXPECT_EQ(Files("B/sub"), QStringList({"b.grb"}));
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
    ASSERT_EQ(Listed(bSub), QStringList({"b.grb"}));
    EXPECT_TRUE(bSub.listCtrl->isSelected(0));

    // Within one library, even between its folders: refused.
    SelectItems(bSub, {"b.grb"});
    // Both views belong to library B although they show different folders, so b.grb must not turn
    // up beside a.grb.
    EXPECT_EQ(Drag(bSub, b), ui::DropEffect::None);
    EXPECT_EQ(Files("B"), QStringList({"a.grb"}));

    // A move into a folder view: the source lists what is left.
    SelectItems(a, {"a.grb"});
    EXPECT_EQ(Drag(a, x), ui::DropEffect::Move);
    EXPECT_EQ(Files("X"), QStringList({"a.grb"}));
    EXPECT_EQ(Listed(a), QStringList({"b.grb"}));
    EXPECT_EQ(Listed(x), QStringList({"a.grb"}));

    // Between two folder views: refused, nothing moves.
    SelectItems(x, {"a.grb"});
    EXPECT_EQ(Drag(x, y), ui::DropEffect::None);
    EXPECT_EQ(Files("X"), QStringList({"a.grb"}));
    EXPECT_TRUE(Files("Y").isEmpty());

    // A library dragged from the tree joins the view's entries and is shown.
    dropOn = [&](const QMimeData& data) {
        QWidget* viewport = y.listCtrl->view()->viewport();
        return DropOn(viewport, viewport->rect().center(), data, {});
    };
    // Begins the drag at the tree's node for library B; the handler set above drops its data on y.
    static_cast<TreeProbe&>(Tree()).OnBeginDrag(Node({"W", "B"}), {});
    dropOn = nullptr;
    // The folder view now shows a library, and the last check proves that B's file stayed where it
    // was.
    EXPECT_EQ(y.Library(), workspace->GetLib("B"));
    EXPECT_EQ(Listed(y), QStringList({"a.grb"}));
    EXPECT_EQ(Files("B"), QStringList({"a.grb"}));
}

TEST_F(ClipartTransfer, DeleteSendsEverySelectedFileToTheTrashOnlyAfterTheQuestion) {
    Touch(dir.filePath("A/c.grb"), "c of A");
    CClipartView& view = LibraryView("A");
    SelectItems(view, {"a.grb", "b.grb", "c.grb"});
    // The answer is queued first because the question is asked while the command is being sent.
    User().QueueAnswer(platform::DialogResult::No);
    view.send(ui::msg::Command, 1131);
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb", "c.grb"}));
    EXPECT_EQ(Listed(view).size(), 3);

    User().QueueAnswer(platform::DialogResult::Yes);
    view.send(ui::msg::Command, 1131);
    EXPECT_TRUE(Files("A").isEmpty());
    EXPECT_EQ(Files("share/Trash/files"), QStringList({"a.grb", "b.grb", "c.grb"}));
    EXPECT_TRUE(Listed(view).isEmpty());
    // The list is empty after the deletion, so nothing is left for the command to act on.
    EXPECT_FALSE(Enabled(view, 1131));
}

TEST_F(ClipartTransfer, ATreeCutPastedIntoAViewCompletesTheTreesCut) {
    CClipartView& view = LibraryView("C");
    Select({"W", "A", "a.grb"});
    Command(wscmd::Cut);
    // The cut began in the tree, so the paste has to reach back there: A loses the file on disk
    // and its node in the tree, while C keeps its own c.grb.
    view.send(ui::msg::Command, wscmd::Paste);
    EXPECT_EQ(Files("C"), QStringList({"a.grb", "c.grb"}));
    EXPECT_EQ(Files("A"), QStringList({"b.grb"}));
    EXPECT_EQ(Texts(Node({"W", "A"})), QStringList({"b.grb"}));
}
