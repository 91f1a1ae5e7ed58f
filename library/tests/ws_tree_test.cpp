/*
 * Checks the workspace tree inside its menu window against a small workspace on disk. The fixture
 * writes the files, attaches the workspace and hands the group and the view options to the window,
 * which builds the tree. Nodes are filled only when opened, so a test sets `options.flags`,
 * rebuilds, and opens nodes from the top down before it looks for a child. Results are then read
 * from the tree, the disk, the scripted messages or the requests that `main` recorded. Renames and
 * page pictures arrive later through the event loop, which the tests therefore have to run.
 */
#include "browser_test_windows.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/fragment_path.h"
#include "library/library_ids.h"
#include "library/open_ws_group_dlg.h"
#include "library/ws_list_tip.h"
#include "library/ws_splitter_wnd.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/registry.h"
#include "platform/core/thread.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A workspace of two libraries, one of them shown in a group, on a folder of drawings.
struct TreeFixture : ::testing::Test, ScriptedAnswers {
    void SetUp() override {
        g_wmWSViewCmd = ui::registerMessage(QStringLiteral("WM_WSVIEWCMD"));
        const QString lib = dir.filePath("lib");
        QDir(dir.path()).mkpath("lib");
        const QString sample = QStringLiteral(OSTREL_SAMPLE_DIR "/Fasteners/Bolt plate.grb");
        ASSERT_TRUE(QFile::copy(sample, lib + "/a.grb"));
        ASSERT_TRUE(QFile::copy(sample, lib + "/b.grb"));
        // The hidden file and the pipe below must not be listed at all, and the picture only when
        // pictures are switched on.
        Touch(lib + "/.hidden.grb");
        Touch(lib + "/pic.png");
        // The pipe has the name of a drawing but is not a regular file. Opening it for reading
        // would block until somebody writes to it.
        ASSERT_EQ(mkfifo(QFile::encodeName(lib + "/pipe.grb").constData(), 0600), 0);
        // "Parts" lies in the folder made above and is used by group G. "Lost" names a folder that
        // does not exist and belongs to no group.
        Touch(dir.filePath("w.kws"), "OSTREL-KWS\nversion 1\nworkspace \"W\" \"\" \"\" \"\"\n"
                                     "library \"Parts\" \"lib\"\nlibrary \"Lost\" \"missing\"\n"
                                     "group \"G\" \"\" \"\"\nuse \"Parts\"\nend\nend-of-workspace\n");
        auto* workspace = new CWorkSpace;
        ASSERT_EQ(workspace->Attach(dir.filePath("w.kws")), 1);
        group.AddWorkSpace(workspace, true);
        ASSERT_TRUE(menu.createChild(&main, 1004, "STATIC"));
        // The window gets pointers to the fixture's group and options, so a test can change
        // `options` and rebuild without passing them again.
        menu.SetWorkspaceGroup(&group, &options);
        ASSERT_TRUE(menu.HasTree());
    }
    // Waits for background work to finish before the members go, since the temporary folder and
    // its drawings are removed with them.
    void TearDown() override { platform::BackgroundPool().waitForDone(); }

    CWSGTreeCtrl& Tree() { return *menu.Tree(); }
    // Walks down from the top level, one text per level, and returns null as soon as a text is not
    // found. It does not open anything, so children of an unopened node are not found. Among
    // siblings with the same text the last one wins.
    ui::TreeItem Node(const QStringList& texts) {
        ui::TreeItem node = nullptr;
        for (const QString& text : texts) {
            ui::TreeItem found = nullptr;
            for (ui::TreeItem child : Tree().children(node))
                if (Tree().itemText(child) == text)
                    found = child;
            if (!found)
                return nullptr;
            node = found;
        }
        return node;
    }
    QStringList Texts(ui::TreeItem node) {
        QStringList texts;
        for (ui::TreeItem child : Tree().children(node))
            texts.push_back(Tree().itemText(child));
        return texts;
    }
    // Expanding fills the node, so the parents have to be opened before it: {"W"} first, then
    // {"W", "G"}.
    ui::TreeItem Open(const QStringList& texts) {
        ui::TreeItem node = Node(texts);
        Tree().expand(node, true);
        return node;
    }

    // Members are destroyed in reverse order, so the menu goes first and the window, options and
    // group it points to outlive it. The folder goes last.
    QTemporaryDir dir;
    CWSGroup group;
    CWSViewParam options;
    MainWindow main;
    CDrawMenuWnd menu;
};

} // namespace

TEST_F(TreeFixture, FillsLazilyWithAndWithoutGroupsAndPictures) {
    // With groups on, Parts appears only inside G, while Lost, which no group uses, stays directly
    // below W. With groups off both stand below W in name order, though the file lists Parts
    // first. A library whose folder is missing opens to an empty list.
    const struct {
        unsigned flags;
        QStringList path;
        QStringList expected;
    } cases[] = {
        {CWSViewParam::ShowGroups | CWSViewParam::ShowPictures, {"W"}, {"G", "Lost"}},
        {CWSViewParam::ShowGroups | CWSViewParam::ShowPictures, {"W", "G"}, {"Parts"}},
        {CWSViewParam::ShowGroups | CWSViewParam::ShowPictures,
         {"W", "G", "Parts"},
         {"a.grb", "b.grb", "pic.png"}},
        {CWSViewParam::ShowPictures, {"W"}, {"Lost", "Parts"}},
        {0, {"W", "Parts"}, {"a.grb", "b.grb"}},
        {0, {"W", "Lost"}, {}},
    };
    for (const auto& c : cases) {
        options.flags = c.flags;
        Tree().Rebuild(false);
        // Before it is opened a node holds its placeholder; after, what the model and the disk hold.
        ui::TreeItem workspace = Node({"W"});
        ASSERT_EQ(Tree().children(workspace).size(), 1u);
        EXPECT_EQ(Tree().Record(Tree().children(workspace)[0])->kind, CWSGItemData::KindPlaceholder);
        // Grows by one text per step and opens each prefix, because a level exists in the tree
        // only after its parent was opened.
        QStringList path;
        for (const QString& text : c.path) {
            path.push_back(text);
            Open(path);
        }
        EXPECT_EQ(Texts(Node(c.path)), c.expected) << c.path.join(';').toStdString();
    }
}

TEST_F(TreeFixture, ImagesFollowTheKindAndTheState) {
    options.flags = CWSViewParam::ShowPictures;
    Tree().Rebuild(false);
    EXPECT_EQ(Tree().itemImage(Node({"W"})), CWSGTreeCtrl::ImageActiveWorkspace);
    Open({"W"});
    // The missing folder shows in the image as soon as W is opened; the library itself need not be
    // opened.
    EXPECT_EQ(Tree().itemImage(Node({"W", "Lost"})), CWSGTreeCtrl::ImageLibraryMissing);
    EXPECT_EQ(Tree().itemImage(Node({"W", "Parts"})), CWSGTreeCtrl::ImageLibrary);
    Open({"W", "Parts"});
    EXPECT_EQ(Tree().itemImage(Node({"W", "Parts"})), CWSGTreeCtrl::ImageLibraryOpen);
    EXPECT_EQ(Tree().itemImage(Node({"W", "Parts", "pic.png"})), CWSGTreeCtrl::ImagePicture);
    EXPECT_EQ(Tree().Record(Node({"W", "Parts", "pic.png"}))->kind, CWSGItemData::KindPicture);

    // A drawing shows its page once it is drawn off the window's thread.
    EXPECT_EQ(Tree().itemImage(Node({"W", "Parts", "a.grb"})), CWSGTreeCtrl::ImageFile);
    // This waits only for tasks already in the pool. Their results reach the tree through the
    // event loop, which has not run yet.
    platform::BackgroundPool().waitForDone();
    // The answers come in passes on a timer: the loop runs until they are in, however slow the machine.
    QElapsedTimer clock;
    clock.start();
    // Ends when the image changes, or after five seconds so that a picture that never comes fails
    // the checks below instead of hanging the test.
    while (Tree().itemImage(Node({"W", "Parts", "a.grb"})) == CWSGTreeCtrl::ImageFile &&
           clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Drawn pages are appended to the image list, and there are two drawings. With 12 images, for
    // example, the index has to be 10 or 11.
    EXPECT_GE(Tree().itemImage(Node({"W", "Parts", "a.grb"})), Tree().imageCount() - 2);
    EXPECT_NE(Tree().itemImage(Node({"W", "Parts", "a.grb"})), CWSGTreeCtrl::ImageFile);

    options.flags |= CWSViewParam::ShowGroups;
    // Changed flags take effect only with a rebuild, which also closes the nodes, so they are
    // opened again below.
    Tree().Rebuild(false);
    Open({"W"});
    EXPECT_EQ(Tree().itemImage(Node({"W", "G"})), CWSGTreeCtrl::ImageGroup);
    Open({"W", "G"});
    EXPECT_EQ(Tree().itemImage(Node({"W", "G"})), CWSGTreeCtrl::ImageGroupOpen);
}

TEST_F(TreeFixture, ShiftSelectsOnlyAmongSiblings) {
    options.flags = 0;
    Tree().Rebuild(false);
    Open({"W"});
    Open({"W", "Parts"});
    ui::TreeItem a = Node({"W", "Parts", "a.grb"}), b = Node({"W", "Parts", "b.grb"});
    Tree().SelectOnly(a);
    // Shift with a node of another parent: only the selection notice.
    struct Probe : CWSGTreeCtrl {
        using CWSGTreeCtrl::OnLButtonDown;
    };
    auto& tree = static_cast<Probe&>(Tree());
    // Lost is a child of W while the selected a.grb is a child of Parts, so no range can be formed
    // and the selection stays as it is.
    tree.OnLButtonDown(Node({"W", "Lost"}), {}, Qt::ShiftModifier);
    EXPECT_EQ(Tree().selectedItems(), std::vector<ui::TreeItem>{a});
    // b.grb has the same parent as a.grb, so the range covers both, and the caret moves to the
    // node clicked last.
    tree.OnLButtonDown(b, {}, Qt::ShiftModifier);
    EXPECT_EQ(Tree().selectedItems().size(), 2u);
    EXPECT_EQ(Tree().caretItem(), b);
    // Control toggles a single node: a.grb was selected and drops out, leaving b.grb.
    tree.OnLButtonDown(a, {}, Qt::ControlModifier);
    EXPECT_EQ(Tree().selectedItems(), std::vector<ui::TreeItem>{b});
}

TEST_F(TreeFixture, RenamesGroupsLibrariesAndPlainFileNamesOnly) {
    options.flags = CWSViewParam::ShowGroups;
    Tree().Rebuild(false);
    Open({"W"});
    Open({"W", "G"});
    Open({"W", "G", "Parts"});
    const QString lib = dir.filePath("lib/");
    // The cases run on one tree and build on each other. Empty text, "..", either kind of slash
    // and a name already taken leave a.grb alone, while "c" gets the extension and becomes c.grb.
    // "lost" is refused for a library because it differs from Lost only in case. Renaming a
    // library or a group leaves the folder alone, so b.grb is still in lib.
    const struct {
        QStringList node;
        const char* text;
        QStringList expectedPath; // where the node is afterwards
        const char* file;         // a file that must exist afterwards
    } cases[] = {
        {{"W", "G", "Parts", "a.grb"}, "", {"W", "G", "Parts", "a.grb"}, "a.grb"},
        {{"W", "G", "Parts", "a.grb"}, "..", {"W", "G", "Parts", "a.grb"}, "a.grb"},
        {{"W", "G", "Parts", "a.grb"}, "x/y", {"W", "G", "Parts", "a.grb"}, "a.grb"},
        {{"W", "G", "Parts", "a.grb"}, "..\\up", {"W", "G", "Parts", "a.grb"}, "a.grb"},
        {{"W", "G", "Parts", "a.grb"}, "b.grb", {"W", "G", "Parts", "a.grb"}, "a.grb"},
        {{"W", "G", "Parts", "a.grb"}, "c", {"W", "G", "Parts", "c.grb"}, "c.grb"},
        {{"W", "G", "Parts"}, "lost", {"W", "G", "Parts"}, "b.grb"},
        {{"W", "G", "Parts"}, "Bolts", {"W", "G", "Bolts"}, "b.grb"},
        {{"W", "G"}, "Machine", {"W", "Machine"}, "b.grb"},
    };
    for (const auto& c : cases) {
        ui::TreeItem node = Node(c.node);
        ASSERT_NE(node, nullptr) << c.node.join(';').toStdString();
        // StartRename is given no node; it works on the selected one.
        Tree().SelectOnly(node);
        Tree().StartRename();
        ASSERT_TRUE(Tree().isEditingLabel());
        // Editors of earlier edits wait for their deferred deletion; the shown one is this edit's.
        QLineEdit* editor = nullptr;
        // isVisibleTo asks whether the editor would show if the tree did, so the search also works
        // when the window is not on the screen.
        for (QLineEdit* line : Tree().widget()->findChildren<QLineEdit*>())
            if (line->isVisibleTo(Tree().widget()))
                editor = line;
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(c.text));
        Tree().endLabelEdit();
        // The tree never takes the text itself: it posts it and renames when the post arrives.
        EXPECT_EQ(Tree().itemText(node), c.node.back());
        // Delivers the posted rename; before this the node still has its old text.
        QApplication::processEvents();
        EXPECT_NE(Node(c.expectedPath), nullptr) << c.text;
        EXPECT_TRUE(QFile::exists(lib + c.file)) << c.text;
    }
}

TEST_F(TreeFixture, ARestartReExpandsTheSavedNodes) {
    QTemporaryDir home;
    // Points the stored settings at a file in a temporary folder, so the saved state does not go
    // into the user's own settings.
    platform::CurrentUserHive().Reopen(home.filePath("registry"));
    platform::WinApp app;
    app.SetRegistryKey("Test");
    platform::CurrentUserHive().Reopen(home.filePath("registry"));
    app.SetProfileName("Ostrel");
    options.flags = CWSViewParam::ShowGroups;
    Tree().Rebuild(false);
    Open({"W"});
    Open({"W", "G"});
    Open({"W", "G", "Parts"});
    // One path stands for the whole branch: opening W;G;Parts implies that W and W;G are open too.
    EXPECT_EQ(Tree().CollectExpandedPaths(), QStringList{"W;G;Parts"});
    Tree().SaveExpandedState();

    // Rebuilding with false forgets the open nodes, so whatever is open after the load comes from
    // the saved state.
    Tree().Rebuild(false);
    EXPECT_FALSE(Tree().isExpanded(Node({"W"})));
    Tree().LoadExpandedState();
    EXPECT_TRUE(Tree().isExpanded(Node({"W", "G", "Parts"})));
    // Restoring an open node also fills it, since its children would otherwise be missing.
    EXPECT_EQ(Texts(Node({"W", "G", "Parts"})), (QStringList{"a.grb", "b.grb"}));

    // Paths that name no node expand nothing; a rebuild that keeps them brings them back.
    Tree().ExpandPaths({"Nobody;G", ";"});
    Tree().Rebuild(true);
    EXPECT_TRUE(Tree().isExpanded(Node({"W", "G"})));
}

TEST_F(TreeFixture, ADoubleClickOpensOrInsertsByTheDefaultAction) {
    struct Probe : CWSGTreeCtrl {
        using CWSGTreeCtrl::OnDoubleClick;
    };
    options.flags = CWSViewParam::ShowTree;
    Tree().Rebuild(false);
    Open({"W"});
    Open({"W", "Parts"});
    const struct {
        int action;
        unsigned request;
    } cases[] = {{0, 1211}, {1, 1212}, {2, 1216}, {7, 0}};
    for (const auto& c : cases) {
        main.requests.clear();
        options.defaultAction = c.action;
        static_cast<Probe&>(Tree()).OnDoubleClick(Node({"W", "Parts", "b.grb"}), {});
        // Request 1214 can be recorded as well and does not depend on the action, so the search
        // passes over it.
        const auto sent = std::find_if(main.requests.begin(), main.requests.end(),
                                       [](const auto& r) { return r.first != 1214; });
        if (!c.request) {
            EXPECT_EQ(sent, main.requests.end());
            continue;
        }
        ASSERT_NE(sent, main.requests.end()) << c.action;
        EXPECT_EQ(sent->first, c.request);
        EXPECT_EQ(sent->second.fullPath, dir.filePath("lib/b.grb"));
        // The reference puts the library's name in angle brackets before the file name, so it does
        // not depend on where the folder lies.
        EXPECT_EQ(sent->second.libraryReference, "<Parts>b.grb");
    }
    // A workspace has no file to hand on.
    Tree().SelectOnly(Node({"W"}));
    // Cleared after the selection, so that a request caused by selecting the workspace is not
    // counted against the command.
    main.requests.clear();
    menu.Splitter()->send(ui::msg::Command, 768);
    EXPECT_TRUE(main.requests.empty());
}

TEST(InstalledWorkspacesPopup, ListsElevenAtMost) {
    QStringList names;
    for (int i = 0; i < 14; ++i)
        names.push_back(QString("W%1").arg(i));
    const ui::MenuItem popup = InstalledWorkspacesPopup(names, true);
    // Of the 14 names 11 are kept, and their ids run without a gap from 1144 to 1144 + 10 = 1154.
    ASSERT_EQ(popup.items.size(), 11u);
    EXPECT_EQ(popup.items.front().id, 1144u);
    EXPECT_EQ(popup.items.back().id, 1154u);
    EXPECT_EQ(InstalledWorkspacesPopup({"A"}, false).items.size(), 1u);
}

namespace {
// The application proxy's popup: records the menu and chooses nothing.
struct PopupProxy : OstrelServerAppProxy {
    unsigned TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int, int, ui::Window*, const unsigned*,
                            const unsigned* const*, const ZRIconCommandPair*, const QRect*,
                            unsigned) override {
        // Keeps a copy, so the menu can be examined after the call that showed it has returned.
        shown = *menu;
        this->flags = flags;
        // Zero means that nothing was chosen, so no command follows from the popup.
        return 0;
    }
    ui::MenuTemplate shown;
    unsigned flags = 0;
};

// Searches depth first through nested popups and compares ids only on command entries. The result
// points into the given list, so it is valid only while that list is unchanged.
const ui::MenuItem* FindItem(const std::vector<ui::MenuItem>& items, unsigned id) {
    for (const ui::MenuItem& item : items) {
        if (item.kind == ui::MenuItem::Kind::Command && item.id == id)
            return &item;
        if (const ui::MenuItem* inside = FindItem(item.items, id))
            return inside;
    }
    return nullptr;
}
} // namespace

TEST_F(TreeFixture, TheContextMenuOfAFileEnablesOnlyWhatIsBuilt) {
    struct Probe : CWSGTreeCtrl {
        using CWSGTreeCtrl::OnContextMenu;
    };
    PopupProxy proxy;
    GlobalContainer::Instance().RegisterAppProxy(&proxy);
    options.flags = 0;
    Tree().Rebuild(false);
    Open({"W"});
    Open({"W", "Parts"});
    static_cast<Probe&>(Tree()).OnContextMenu(Node({"W", "Parts", "a.grb"}), {}, false);
    // Reset before the first assertion: a failed ASSERT returns at once and would leave the
    // container pointing to a local object that is gone.
    GlobalContainer::Instance().ResetAppProxy();
    EXPECT_EQ(proxy.flags, 0x100u);
    const struct {
        unsigned id;
        bool enabled;
    } cases[] = {{768, true},  {770, true},  {771, true},  {1143, true},
                 {1109, true}, {1131, true}, {57634, true}};
    for (const auto& c : cases) {
        ASSERT_NE(FindItem(proxy.shown.items, c.id), nullptr) << c.id;
        // As the popup opens, the entry asks the tree.
        ui::CommandUpdate update(c.id);
        // The stored menu does not say whether an entry is enabled, so the state is asked from the
        // tree, by the entry's id.
        ui::routeUpdate(Tree(), update);
        EXPECT_EQ(update.enabled(), c.enabled) << c.id;
    }
    // Without the PDM layer its entry goes; the installed sample is offered.
    EXPECT_EQ(FindItem(proxy.shown.items, 9101), nullptr);
    ASSERT_NE(FindItem(proxy.shown.items, 1144), nullptr);
    EXPECT_EQ(FindItem(proxy.shown.items, 1144)->text, "Sample");
}

TEST_F(TreeFixture, OpeningAWorkspaceRefusesOneOpenAlreadyAndReportsADamagedFile) {
    // The installed sample is offered first; choosing a file keeps that path until one is chosen.
    int dialogs = 0;
    // Stands in for the open dialog: checks the path offered, switches to the file choice and
    // browses. OnBrowse takes the next queued file, so w.kws goes to the first dialog and bad.kws
    // to the second.
    User().SetDialogHandler([&](const platform::DialogRequest& request) {
        ++dialogs;
        auto* dialog = static_cast<COpenWsGroupDlg*>(request.dialog);
        EXPECT_TRUE(dialog->path.endsWith("Workspaces/Sample.kws"));
        dialog->findChild<QRadioButton*>("4159")->click();
        EXPECT_EQ(dialog->source, 1);
        dialog->OnBrowse();
        return platform::DialogResult::Ok;
    });
    Touch(dir.filePath("bad.kws"), "OSTREL-KWS\nversion 1\nworkspace \"B\"");
    // The same bytes as written to the file, kept to show later that the refused file was not
    // changed.
    const QByteArray bad = "OSTREL-KWS\nversion 1\nworkspace \"B\"";
    User().QueueFile(dir.filePath("w.kws"));
    User().QueueFile(dir.filePath("bad.kws"));
    Tree().OnCmdMsg(1109, ui::CommandCode, nullptr, nullptr);
    Tree().OnCmdMsg(1109, ui::CommandCode, nullptr, nullptr);
    EXPECT_EQ(dialogs, 2);
    // One message per attempt: the first names W, which is open already, and the second gives the
    // line where reading failed. The workspace entry is the third line of the damaged file.
    ASSERT_EQ(User().Asked().size(), 2u);
    EXPECT_TRUE(User().Asked()[0].text.contains("\"W\""));
    EXPECT_TRUE(User().Asked()[1].text.contains("Line 3"));
    EXPECT_EQ(group.GetWorkSpaceNum(), 1);
    QFile file(dir.filePath("bad.kws"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bad);

    // The sample opens and the tree shows it.
    User().SetDialogHandler([](const platform::DialogRequest&) { return platform::DialogResult::Ok; });
    // This time the dialog is accepted untouched, so the sample path it starts with is opened.
    Tree().OnCmdMsg(1109, ui::CommandCode, nullptr, nullptr);
    EXPECT_EQ(group.GetWorkSpaceNum(), 2);
    EXPECT_NE(Node({"Sample"}), nullptr);
}

TEST_F(TreeFixture, TheTipOfAClippedNodeShowsItsTextAndPassesItsClickToTheTree) {
    auto* view = static_cast<QAbstractItemView*>(Tree().widget());
    // Shown alone at a width that clips the nodes one level down, not the workspace.
    view->setParent(nullptr);
    // 80 pixels hold the text of W but not that of Lost, which is indented one level further.
    view->resize(80, 200);
    view->show();
    CWSGListTip* tip = nullptr;
    // The tip helper is a direct child of the view and is picked out by its type.
    for (QObject* child : view->children())
        if (auto* found = dynamic_cast<CWSGListTip*>(child))
            tip = found;
    ASSERT_NE(tip, nullptr);
    ui::TreeItem workspace = Node({"W"});
    // Lost has no node until W is opened.
    Tree().expand(workspace, true);
    const struct {
        QStringList node;
        bool clipped;
    } cases[] = {{{"W"}, false}, {{"W", "Lost"}, true}};
    for (const auto& c : cases) {
        ui::TreeItem node = Node(c.node);
        // Starts each case with W selected, so the click on the tip has a visible effect: the
        // selection has to move away from W.
        Tree().SelectOnly(workspace);
        // The tip reacts to mouse movement, so a move to the middle of the node is sent to the
        // viewport, the widget that receives mouse events in an item view.
        QMouseEvent move(QEvent::MouseMove, QPointF(Tree().itemRect(node).center()), QPointF(), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        ASSERT_EQ(tip->isShown(), c.clipped) << c.node.join('/').toStdString();
        if (!c.clipped)
            continue;
        EXPECT_EQ(tip->shownText(), c.node.last());
        // The press lands on the tip, which covers the node. Its global position is filled in from
        // the tip as well, so the point can be translated into the tree's coordinates.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2),
                          QPointF(tip->tipWidget()->mapToGlobal(QPoint(2, 2))), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tip->tipWidget(), &press);
        EXPECT_FALSE(tip->isShown());
        // The tree treats the press as an ordinary click on the node below: Lost becomes selected
        // and W does not stay selected.
        EXPECT_TRUE(Tree().isSelected(node));
        EXPECT_FALSE(Tree().isSelected(workspace));
    }
}
