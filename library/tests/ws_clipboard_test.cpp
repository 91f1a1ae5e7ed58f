/*
 * Exercises moving, copying and pasting drawings, libraries and groups in a workspace tree and its
 * list pane, by simulated drags and by the Cut, Copy and Paste commands. A test selects nodes or
 * fills a clip object, starts the action, then compares files on disk, tree nodes, the workspace
 * model and the clip object. Commands and drags share the one object from WSClipObj(), so what an
 * earlier step left there affects the next, and the selection must be set before the action that
 * uses it.
 */
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/library_ids.h"
#include "library/ws_list_ctrl.h"
#include "library/ws_splitter_wnd.h"
#include "library/ws_tree_list_ctrl.h"
#include "library_browser_fixture.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
struct Clipboard : LibraryBrowser {};

} // namespace

TEST_F(Clipboard, DrawingsDraggedBetweenLibrariesMoveOrWithCtrlCopyUnderFreeNames) {
    Select({"W", "A"}, {"a.grb", "b.grb"});
    // The target is passed as a function, so the node is looked up and its centre computed when
    // the drag calls it, not while the arguments are built.
    DragInTree(Node({"W", "A", "a.grb"}), [this] { return Center(Node({"W", "B"})); });
    EXPECT_TRUE(Files("A").isEmpty());
    EXPECT_EQ(Files("B"), QStringList({"a.grb", "a1.grb", "b.grb"}));
    EXPECT_EQ(Texts(Node({"W", "B"})), QStringList({"a.grb", "a1.grb", "b.grb"}));
    EXPECT_TRUE(Texts(Node({"W", "A"})).isEmpty());
    // The names alone cannot tell which file was renamed. The content shows that B's own a.grb
    // kept its name and the arriving one became a1.grb.
    QFile moved(dir.filePath("B/a1.grb"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "a of A");

    // Back with Ctrl: copies, and onto the library they are in: nothing.
    Select({"W", "B"}, {"b.grb"});
    DragInTree(
        Node({"W", "B", "b.grb"}),
        [this] {
            return Center(Node({"W", "A"}));
        },
        Qt::ControlModifier);
    // A was emptied by the first drag, so b.grb finds its name free there and needs no number.
    EXPECT_EQ(Files("A"), QStringList({"b.grb"}));
    EXPECT_EQ(Files("B"), QStringList({"a.grb", "a1.grb", "b.grb"}));
    Select({"W", "B"}, {"a.grb"});
    // The target here is a drawing inside B, which stands for its library, so source and
    // destination are the same and no a2.grb may appear.
    DragInTree(Node({"W", "B", "a.grb"}), [this] { return Center(Node({"W", "B", "b.grb"})); });
    EXPECT_EQ(Files("B"), QStringList({"a.grb", "a1.grb", "b.grb"}));
}

TEST_F(Clipboard, DropsThatDoNotFitAreRefusedAndChangeNothing) {
    Node({"W", "G", "S"});
    Select({"W", "A"}, {"a.grb"});
    static_cast<TreeProbe&>(Tree()).OnBeginDrag(Node({"W", "A", "a.grb"}), {}); // fills the clip object
    const ui::LocalDragData drawings(kDrawingsFormat, Tree().DragIdentity());
    QMimeData foreign;
    // Same format and same bytes as the local drag, but in a plain QMimeData, so matching bytes
    // alone must not pass for a drag of this process.
    foreign.setData(kDrawingsFormat, drawings.data(kDrawingsFormat));
    // A fresh identity differs from the tree's own, so these libraries count as named by some
    // other window.
    const ui::LocalDragData otherWindow(kLibrariesFormat, ui::NewDragIdentity());
    const struct {
        const char* name;
        const QMimeData* data;
        QStringList target;
    } cases[] = {
        {"drawings from another process", &foreign, {"W", "B"}},
        {"drawings onto a group", &drawings, {"W", "G"}},
        {"libraries named by another window", &otherWindow, {"W", "G", "S"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DropOn(TreeViewport(), Center(Node(c.target)), *c.data, {}), ui::DropEffect::None);
    }
    // Both folders are compared after all three cases, since a refused effect alone would not show
    // that no file was touched.
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
    EXPECT_EQ(Files("B"), QStringList({"a.grb"}));
    EXPECT_EQ(WSClipObj().files, QStringList({dir.filePath("A/a.grb")})); // what the local drag left

    // A group onto its own sub-group, or back onto the node it came from.
    for (const QStringList& target : {QStringList{"W", "G", "S"}, QStringList{"W"}}) {
        SCOPED_TRACE(target.join('/').toStdString());
        Select({"W"}, {"G"});
        DragInTree(Node({"W", "G"}), [this, target] { return Center(Node(target)); });
        // G must keep both its children and stay the only top-level group: neither nested in
        // itself nor duplicated.
        EXPECT_EQ(Texts(Node({"W", "G"})), QStringList({"S", "C"}));
        EXPECT_EQ(workspace->GetNumGroup(), 1);
    }
}

TEST_F(Clipboard, ALibraryDraggedIntoAnotherGroupMovesThereOrWithCtrlIsShownInBoth) {
    Select({"W", "G"}, {"C"});
    DragInTree(Node({"W", "G", "C"}), [this] { return Center(Node({"W", "G", "S"})); });
    CZRLibGroup* g = workspace->GetGroup(QStringLiteral("G"));
    CZRLibGroup* s = g->GetGroup(QStringLiteral("S"));
    EXPECT_EQ(g->GetNumLib(), 0);
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(s->GetNumLib(), 1);
    EXPECT_EQ(s->GetLib(0)->GetName(), "C");
    EXPECT_EQ(Texts(Node({"W", "G", "S"})), QStringList({"C"}));

    Select({"W"}, {"A"});
    DragInTree(
        Node({"W", "A"}),
        [this] {
            return Center(Node({"W", "G"}));
        },
        Qt::ControlModifier);
    // FindLib gives an index, negative when absent. It is asked for the workspace's own A, so a
    // hit means the group refers to that same library and not to a copy.
    EXPECT_GE(g->FindLib(workspace->GetLib(QStringLiteral("A"))), 0);
    EXPECT_EQ(workspace->GetNumLib(), 3); // no second library of the name
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb"}));
}

TEST_F(Clipboard, CutDrawingsPastedElsewhereMoveAndTheSourceLosesItsCutNodes) {
    Select({"W", "A"}, {"a.grb", "b.grb"});
    ASSERT_TRUE(Enabled(wscmd::Cut));
    Command(wscmd::Cut);
    // Cutting only disables the node; the files stay where they are until the paste.
    EXPECT_FALSE(Tree().isItemEnabled(Node({"W", "A", "a.grb"})));
    EXPECT_EQ(WSClipObj().flags, unsigned(CClipObj::Files | CClipObj::Cut));
    Tree().SelectOnly(Node({"W", "B"}));
    ASSERT_TRUE(Enabled(wscmd::Paste));
    Command(wscmd::Paste);
    EXPECT_TRUE(Files("A").isEmpty());
    EXPECT_EQ(Files("B"), QStringList({"a.grb", "a1.grb", "b.grb"}));
    EXPECT_TRUE(Texts(Node({"W", "A"})).isEmpty());
    EXPECT_EQ(WSClipObj().flags, 0u); // the cut is complete
    // A completed cut cannot be pasted a second time, unlike a copy.
    EXPECT_FALSE(Enabled(wscmd::Paste));
}

TEST_F(Clipboard, PastingACopyBesideItsNameNumbersEachNewOne) {
    Select({"W", "B"}, {"a.grb"});
    Command(wscmd::Copy);
    // Without the Cut bit the clip survives a paste, which is what lets the same copy be pasted
    // repeatedly below.
    EXPECT_EQ(WSClipObj().flags, unsigned(CClipObj::Files));
    Tree().SelectOnly(Node({"W", "A"}));
    Command(wscmd::Paste);
    Tree().SelectOnly(Node({"W", "A"}));
    Command(wscmd::Paste);
    // The first paste finds a.grb taken and uses a1.grb; the second finds both taken and uses
    // a2.grb.
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "a1.grb", "a2.grb", "b.grb"}));
    EXPECT_EQ(Files("B"), QStringList({"a.grb"}));
    // Onto the library they came from: nothing is copied onto itself.
    Tree().SelectOnly(Node({"W", "B"}));
    Command(wscmd::Paste);
    EXPECT_EQ(Files("B"), QStringList({"a.grb"}));
}

TEST_F(Clipboard, ACopyOrADragEndsAnEarlierCut) {
    Select({"W", "A"}, {"a.grb"});
    Command(wscmd::Cut);
    Select({"W", "B"}, {"a.grb"});
    Command(wscmd::Copy);
    // Replacing the clip must also enable the node that the cut had disabled, or it would stay
    // greyed with no cut pending.
    EXPECT_TRUE(Tree().isItemEnabled(Node({"W", "A", "a.grb"})));
    EXPECT_EQ(WSClipObj().files, QStringList({dir.filePath("B/a.grb")}));
}

TEST_F(Clipboard, CanPasteIntoRefusesAClippedGroupAndWhatLiesInsideIt) {
    CZRLibGroup* g = workspace->GetGroup(QStringLiteral("G"));
    CZRLibGroup* s = g->GetGroup(QStringLiteral("S"));
    CClipObj clip;
    clip.groups.push_back(*CClipObj::ClipGroup(s));
    const struct {
        // The workspace converts to a group pointer, so the root is tested like any other group. S
        // may go to the root or to its present parent G, but not into itself.
        const CZRLibGroup* target;
        bool can;
    } cases[] = {{workspace, true}, {g, true}, {s, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CWSGTreeCtrl::CanPasteInto(clip, c.target), c.can) << c.target->GetName().toStdString();
    // With G clipped, its child S must be refused too, or G would end up inside itself.
    clip.groups.front() = *CClipObj::ClipGroup(g);
    EXPECT_FALSE(CWSGTreeCtrl::CanPasteInto(clip, s));
}

TEST_F(Clipboard, ALibraryPastedIntoAnotherWorkspaceBringsTheChosenFiles) {
    QDir(dir.path()).mkpath("Other");
    Touch(dir.filePath("o.kws"), "OSTREL-KWS\nversion 1\nworkspace \"O\" \"\" \"\" \"\"\nend-of-workspace\n");
    auto* other = new CWorkSpace;
    ASSERT_EQ(other->Attach(dir.filePath("o.kws")), 1);
    group.AddWorkSpace(other, false);
    Tree().Rebuild(false);
    // A file that is not a drawing, so that declining the extra files has a visible effect.
    Touch(dir.filePath("A/notes.txt"), "not a drawing");
    CClipObj& clip = WSClipObj();
    clip.ClearObject();
    clip.sourceWorkspace = workspace;
    clip.libraries.push_back(*CClipObj::ClipLibrary(workspace->GetLib(QStringLiteral("A"))));
    clip.libraries.front().folder = dir.filePath("A");
    CClipLib target = clip.libraries.front();
    target.folder = dir.filePath("Other/A");
    // The folder is made after asking; "No" brings only drawings.
    User().QueueAnswer(platform::DialogResult::Yes);
    User().QueueAnswer(platform::DialogResult::No);
    CClipLib clipped{QStringLiteral("A"), dir.filePath("A"), workspace->GetLib(QStringLiteral("A"))};
    other->CreateLibrary(QStringLiteral("A"), dir.filePath("Other/A"));
    EXPECT_TRUE(CWSGTreeCtrl::PasteLibrary(clip, clipped, other, false));
    // notes.txt is absent here but still in the source below, so the drawings were copied and not
    // moved.
    EXPECT_EQ(Files("Other/A"), QStringList({"a.grb", "b.grb"}));
    EXPECT_EQ(Files("A"), QStringList({"a.grb", "b.grb", "notes.txt"}));
}

TEST_F(Clipboard, TheListTakesDrawingsFromAnyWindowAndItsOwnGroupsOnly) {
    Pane().SetViewMode(1);
    List().ShowFolder(Node({"W"}), false);
    QAbstractItemView* view = List().view();
    // Rows are found by text at each use, since the list is refilled during the test; -1 means no
    // such entry.
    const auto rowOf = [this](const QString& text) {
        for (int row = 0; row < List().count(); ++row)
            if (List().itemText(row) == text)
                return row;
        return -1;
    };
    const auto at = [&](const QString& text) { return List().itemRect(rowOf(text)).center(); };
    ASSERT_GE(rowOf("B"), 0);
    // Drawings dragged in the tree, dropped on the list's library entry.
    Select({"W", "A"}, {"a.grb"});
    // Has to be set before OnBeginDrag, because the drop takes place during that call and the
    // results are checked right after it.
    dropOn = [&](const QMimeData& data) { return DropOn(view->viewport(), at("B"), data, {}); };
    static_cast<TreeProbe&>(Tree()).OnBeginDrag(Node({"W", "A", "a.grb"}), {});
    EXPECT_EQ(Files("B"), QStringList({"a.grb", "a1.grb"}));
    EXPECT_EQ(Files("A"), QStringList({"b.grb"}));
    // The tree's groups are not the list's: refused; the list's own library drag is taken.
    List().ShowFolder(Node({"W"}), false);
    Select({"W"}, {"A"});
    dropOn = [&](const QMimeData& data) { return DropOn(view->viewport(), at("G"), data, {}); };
    static_cast<TreeProbe&>(Tree()).OnBeginDrag(Node({"W", "A"}), {});
    CZRLibGroup* g = workspace->GetGroup(QStringLiteral("G"));
    // A negative index: A has not entered G.
    EXPECT_LT(g->FindLib(workspace->GetLib(QStringLiteral("A"))), 0);
    List().ShowFolder(Node({"W"}), false);
    for (int row = 0; row < List().count(); ++row)
        List().select(row, List().itemText(row) == "A");
    // The drop handler is still the one aimed at G, so the only difference from the refused
    // attempt is that the drag starts in the list.
    static_cast<ListProbe&>(List()).OnBeginDrag(rowOf("A"), {});
    EXPECT_GE(g->FindLib(workspace->GetLib(QStringLiteral("A"))), 0);
    // Over the up entry nothing is offered.
    List().ShowFolder(Node({"W", "G"}), false);
    // The list accepted drawings from the tree above, so a refusal here comes from the target, row
    // 0, and not from the kind of data.
    const ui::LocalDragData drawings(kDrawingsFormat, 1);
    EXPECT_EQ(DropOn(view->viewport(), List().itemRect(0).center(), drawings, {}), ui::DropEffect::None);
    // The handler captures locals of this test by reference and must not outlive them.
    dropOn = nullptr;
}
