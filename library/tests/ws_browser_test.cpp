/*
 * Runs the library browser (a splitter with a tree, a list and an optional preview) on real files
 * in a temporary folder. The fixture writes a workspace file and pictures, attaches them, and
 * gives the browser a group and a pointer to `options`. That object is shared: tests set it and
 * call ApplyViewMode or ShowPreview, and commands write the user's choice back into it. Requests
 * to the program end up in main.requests, some only after the event loop has run. Thumbnails and
 * previews are made by background workers, so tests wait for them with WaitFor before checking.
 */
#include "browser_test_windows.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/library_ids.h"
#include "library/ws_splitter_wnd.h"
#include "platform/core/registry.h"
#include "platform/core/thread.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/document.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>

namespace {

const QString kSample = QStringLiteral(OSTREL_SAMPLE_DIR "/Fasteners/Bolt plate.grb");

// The browser on a workspace "Work" with a group "Parts" and a library "Bolts" of two drawings
// and a picture, and a library "Lost" whose folder is missing; the profile in a folder of its own.
struct Browser : ::testing::Test {
    void SetUp() override {
        // The splitter answers this message by its registered number, so the number must exist
        // before any test sends it.
        g_wmWSViewCmd = ui::registerMessage(QStringLiteral("WM_WSVIEWCMD"));
        platform::CurrentUserHive().Reopen(home.filePath("registry"));
        app.SetRegistryKey("Test");
        // Opened on the test's folder again after SetRegistryKey, so that whatever that call did,
        // the profile is read and written under `home`.
        platform::CurrentUserHive().Reopen(home.filePath("registry"));
        app.SetProfileName("Ostrel");
        QDir(dir.path()).mkpath("lib");
        // Two copies of one drawing under different names: differences the tests find between them
        // come from the name, the file time or an icon beside them, not from the content.
        ASSERT_TRUE(QFile::copy(kSample, dir.filePath("lib/M10.grb")));
        ASSERT_TRUE(QFile::copy(kSample, dir.filePath("lib/M20.grb")));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(dir.filePath("lib/photo.png")));
        // "Bolts" can be reached twice, directly under "Work" and through the group "Parts". The
        // second way shows only while ShowGroups is set. The folder "missing" is never made, which
        // gives "Lost" its own image and keeps it from opening.
        Touch(dir.filePath("w.kws"), "OSTREL-KWS\nversion 1\nworkspace \"Work\" \"\" \"\" \"\"\n"
                                     "library \"Bolts\" \"lib\"\nlibrary \"Lost\" \"missing\"\n"
                                     "group \"Parts\" \"\" \"\"\nuse \"Bolts\"\nend\nend-of-workspace\n");
        auto* workspace = new CWorkSpace;
        ASSERT_EQ(workspace->Attach(dir.filePath("w.kws")), 1);
        group.AddWorkSpace(workspace, true);
        options.previewShown = false;
        // ShowGroups is left out, so "Parts" has no node unless a test adds the flag and rebuilds
        // the tree.
        options.flags = CWSViewParam::ShowTree | CWSViewParam::ShowPictures;
        ASSERT_TRUE(menu.createChild(&main, 1004, "STATIC"));
        ASSERT_EQ(menu.SetWorkspaceGroup(&group, &options), 1);
    }
    // Workers may still be reading files in `dir`; they have to finish before the members, with
    // the windows and the folders, are destroyed.
    void TearDown() override { platform::BackgroundPool().waitForDone(); }

    CWSSplitterWnd& Splitter() { return *menu.Splitter(); }
    // The pane is valid only after SetWorkspaceGroup succeeded in SetUp, which builds the splitter
    // and its panes.
    CWSGTreeNListCtrl& Pane() { return *Splitter().treeListPane; }
    CWSGTreeCtrl& Tree() { return Pane().Tree(); }
    CWSGListCtrl& List() { return Pane().List(); }
    ui::TreeItem Node(const QStringList& texts) { return FindOpenedNode(Tree(), texts); }
    QStringList ListTexts() {
        QStringList texts;
        for (int row = 0; row < List().count(); ++row)
            texts.push_back(List().itemText(row));
        return texts;
    }
    // Gives -1 for a text that is not in the list, which is why rename cases assert the row before
    // using it.
    int Row(const QString& text) { return int(ListTexts().indexOf(text)); }
    void Resize(int width, int height) { Splitter().widget()->resize(width, height); }
    // Runs the loop until the workers' answers are in.
    template <class Done> void WaitFor(Done done) {
        // Gives up after five seconds without failing by itself; the check that follows the wait
        // then reports the missing answer.
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void Command(unsigned id) { Pane().send(ui::msg::Command, id); }
    // The five low bits are the view mode: 0x10 for the tree and one of 0x1 to 0x8 for the list
    // style. The higher bits, such as ShowPictures, are masked off.
    unsigned Flags() const { return options.flags & 0x1f; }

    // The order of the members matters, since they are destroyed from the last to the first: the
    // browser goes before the main window, options and group it uses, and the folders go last.
    QTemporaryDir home, dir;
    platform::WinApp app;
    CWSGroup group;
    CWSViewParam options;
    MainWindow main;
    CDrawMenuWnd menu;
};

} // namespace

TEST_F(Browser, ASplitTakesItsSizeFromTheRatioWithinItsMargins) {
    const struct {
        int width, height, layout;
        double ratio;
        // The size is split by the ratio, then kept 40 from either end: 300 * 0.05 is 15 and
        // becomes 40, 300 * 0.95 is 285 and becomes 260. At width 75 the far margin wins, as 75 -
        // 40 is 35. Layout 1 divides the width, layout 2 the height. A height of 75 is too low for
        // a preview below, so the layout falls back to 0.
        int expectedLayout, first;
    } cases[] = {
        {300, 200, 1, 0.5, 1, 150}, {300, 200, 1, 0.05, 1, 40}, {300, 200, 1, 0.95, 1, 260},
        {75, 200, 1, 0.3, 1, 35},   {200, 75, 2, 0.5, 0, 0},    {200, 300, 2, 0.5, 2, 150},
        {200, 300, 2, 0.01, 2, 40},
    };
    for (const auto& c : cases) {
        // Taken down first, so that the next call builds the split anew from this case's size and
        // ratio.
        Splitter().SetPreviewLayout(0);
        Resize(c.width, c.height);
        options.splitRatio = c.ratio;
        // The return value tells only whether the layout number is known: it is 1 even where the
        // size allows no split, and 0 for layout 5.
        EXPECT_EQ(Splitter().SetPreviewLayout(c.layout), 1);
        EXPECT_EQ(Splitter().GetPreviewLayout(), c.expectedLayout) << c.width << "x" << c.height;
        EXPECT_EQ(Splitter().firstPaneSize(), c.first) << c.width << "x" << c.height << " " << c.ratio;
        EXPECT_EQ(Splitter().previewPane != nullptr, c.expectedLayout != 0);
    }
    EXPECT_EQ(Splitter().SetPreviewLayout(5), 0);
}

TEST_F(Browser, ADragEndingNearTheEdgeIsCancelledAnAcceptedOneStoresTheRatio) {
    Resize(400, 300);
    options.splitRatio = 0.5;
    Splitter().SetPreviewLayout(1);
    ASSERT_EQ(Splitter().firstPaneSize(), 200);
    const struct {
        // Position 20 lies within the margin of 40, so even an accepted drag is dropped. Otherwise
        // the ratio is the position over the width: 100 / 400 is 0.25. Each case starts from the
        // split the one before it left.
        int to;
        bool accept;
        int first;
        double ratio;
    } cases[] = {
        {20, true, 200, 0.5}, {100, false, 200, 0.5}, {100, true, 100, 0.25}, {300, true, 300, 0.75}};
    for (const auto& c : cases) {
        Splitter().startTracking();
        Splitter().trackTo(c.to);
        Splitter().StopTracking(c.accept);
        EXPECT_EQ(Splitter().firstPaneSize(), c.first) << c.to;
        EXPECT_DOUBLE_EQ(options.splitRatio, c.ratio) << c.to;
    }
}

TEST_F(Browser, PreviewCommandsChooseKindAndLayout) {
    Resize(300, 400);
    const struct {
        const char* name;
        // The layout shown at the start and the one kept in the options are given separately,
        // because a command for a kind may have to take its layout from either. With both at 0,
        // the preview goes below, layout 2.
        int startKind, startLayout, storedLayout;
        // 0 stands for no menu command: the case is sent as the registered browser message
        // instead, with the kind in the low word of lParam and the layout in the high word.
        unsigned command;
        ui::LParam lParam;
        int layout;
        bool properties;
    } cases[] = {
        {"775 without a preview", 0, 0, 0, wscmd::PreviewDrawing, 0, 2, false},
        {"776 replaces the drawing preview", 0, 1, 1, wscmd::PreviewProperties, 0, 1, true},
        {"775 replaces the property preview", 1, 2, 2, wscmd::PreviewDrawing, 0, 2, false},
        {"code 13, kind 1, layout 2", 0, 0, 0, 0, ui::LParam(ui::makeWParam(1, 2)), 2, true},
        {"774 hides", 0, 2, 2, wscmd::PreviewHide, 0, 0, false},
        {"772 moves it to the right", 0, 2, 2, wscmd::PreviewRight, 0, 1, false},
    };
    for (const auto& c : cases) {
        Splitter().ShowPreview(c.startKind, c.startLayout);
        // Set after ShowPreview, so that the case's value holds whatever that call stored.
        options.previewLayout = c.storedLayout;
        if (c.command)
            Splitter().send(ui::msg::Command, c.command);
        else
            Splitter().send(g_wmWSViewCmd, wsview::ShowPreview, c.lParam);
        EXPECT_EQ(Splitter().GetPreviewLayout(), c.layout) << c.name;
        // The cast also gives null when there is no pane at all, so the hidden preview counts as
        // not showing properties.
        EXPECT_EQ(dynamic_cast<CWSPropertyPV*>(Splitter().previewPane.get()) != nullptr, c.properties)
            << c.name;
        EXPECT_EQ(options.previewShown, c.layout != 0 || c.command == wscmd::PreviewRight) << c.name;
    }
    // The menu's marks follow the preview shown: the drawing preview to the right.
    Splitter().ShowPreview(0, 1);
    const struct {
        unsigned id;
        bool radio;
    } marks[] = {{772, true}, {773, false}, {774, false}, {775, true}, {776, false}};
    for (const auto& m : marks) {
        ui::CommandUpdate update(m.id);
        // With UpdateCode the command is not carried out; the handler only fills in the state of
        // the menu entry.
        ASSERT_TRUE(Pane().OnCmdMsg(m.id, ui::UpdateCode, &update, nullptr));
        EXPECT_EQ(update.radio(), m.radio) << m.id;
    }
    EXPECT_EQ(Splitter().send(g_wmWSViewCmd, wsview::GetPreviewLayout), 1);
}

TEST_F(Browser, SelectingALibraryDrawingPostsItsReferenceAPictureOnlyShowsIt) {
    Resize(300, 400);
    Splitter().ShowPreview(0, 2);
    const struct {
        QStringList node;
        bool posted;
    } cases[] = {{{"Work", "Bolts", "M10.grb"}, true}, {{"Work", "Bolts", "photo.png"}, false}};
    for (const auto& c : cases) {
        // Drops requests left from the case before, so the size below counts this selection alone.
        main.requests.clear();
        Tree().SelectOnly(Node(c.node));
        // The request is posted, not sent: it reaches the main window only when the loop runs.
        QApplication::processEvents();
        const QString path = dir.filePath("lib/" + c.node.last());
        EXPECT_EQ(Splitter().previewPane->ShownText(), path);
        ASSERT_EQ(main.requests.size(), c.posted ? 1u : 0u) << c.node.last().toStdString();
        if (c.posted) {
            EXPECT_EQ(main.requests[0].first, 1214u);
            // A reference is the library's name in angle brackets followed by the file's path
            // within the library, so it does not depend on where the library's folder lies.
            EXPECT_EQ(main.requests[0].second.libraryReference, "<Bolts>M10.grb");
        }
    }
    // Requests sent without a library carry no reference.
    main.requests.clear();
    // Kind 1 becomes request 1211 and is delivered within the call, with no loop run before the
    // check. Kind 3 is refused with 0 and sends nothing, so the count stays at one.
    EXPECT_EQ(Splitter().SendFragmentRequest(dir.filePath("lib/M10.grb"), nullptr, 1), 1);
    EXPECT_EQ(Splitter().SendFragmentRequest(dir.filePath("lib/M10.grb"), nullptr, 3), 0);
    ASSERT_EQ(main.requests.size(), 1u);
    EXPECT_EQ(main.requests[0].first, 1211u);
    EXPECT_TRUE(main.requests[0].second.libraryReference.isEmpty());
}

TEST_F(Browser, TheFlagWordKeepsTheViewMode) {
    options.flags = 0x0008;
    Pane().ApplyViewMode();
    Command(1133);
    // Command 1133 adds the tree bit and keeps 0x8, the list style to return to. Choosing a list
    // style by command 1137 drops both and leaves 0x4 alone.
    EXPECT_EQ(Flags(), 0x18u);
    EXPECT_TRUE(List().widget()->isHidden());
    Tree().SelectOnly(Node({"Work", "Bolts"}));
    Command(1137);
    EXPECT_EQ(Flags(), 0x04u);
    EXPECT_EQ(List().style(), ui::ListCtrl::Style::List);
    EXPECT_FALSE(List().widget()->isHidden());
    // The list opens on the folder that holds the tree's selected node, not on the node itself:
    // "Bolts" was selected, "Work" is shown.
    EXPECT_EQ(List().CurrentFolder(), Node({"Work"}));
    EXPECT_EQ(Pane().SetViewMode(1), 1);
    EXPECT_EQ(Pane().SetViewMode(1), 0); // 1134 in mode 1 changes nothing
    EXPECT_EQ(List().style(), ui::ListCtrl::Style::LargeIcons);
    // No list style: neither view changes.
    options.flags = 0x0003;
    Pane().ApplyViewMode();
    EXPECT_FALSE(List().widget()->isHidden());
    EXPECT_EQ(List().style(), ui::ListCtrl::Style::LargeIcons);
    const struct {
        unsigned id;
        int checked;
    } checks[] = {{1133, 0}, {1134, 1}, {1135, 0}, {1129, 1}};
    options.flags = 0x0001;
    for (const auto& c : checks) {
        ui::CommandUpdate update(c.id);
        ASSERT_TRUE(Pane().OnCmdMsg(c.id, ui::UpdateCode, &update, nullptr));
        EXPECT_EQ(update.check(), c.checked) << c.id;
    }
}

TEST_F(Browser, TheStoredFolderIsFollowedAsFarAsTheTreeGoesExactly) {
    const struct {
        const char* stored;
        // A path is followed name by name and stops at the first one not found. "Nuts" is not in
        // "Bolts", so "Bolts" is shown and saved again without the rest. "work" does not match
        // "Work", as case counts, and the top level appears, which has no ".." entry.
        QStringList shown;
        const char* resaved;
    } cases[] = {
        {"", {"Work"}, ""},
        {"Work;Bolts;Nuts", {"..", "M10.grb", "M20.grb", "photo.png"}, "Work;Bolts"},
        {"work", {"Work"}, ""},
        {"Work", {"..", "Bolts", "Lost"}, "Work"},
    };
    for (const auto& c : cases) {
        app.WriteProfileString(GetCurrentSectionName() + "\\TreeItemsState", "SelectList", c.stored);
        // Without a folder given, the list takes the one stored in the profile.
        List().ShowFolder(std::nullopt, false);
        EXPECT_EQ(ListTexts(), c.shown) << c.stored;
        List().ResaveSelectionPath();
        EXPECT_EQ(app.GetProfileString(GetCurrentSectionName() + "\\TreeItemsState", "SelectList"),
                  c.resaved);
    }
    // The tree's save of its own section keeps the list's folder.
    app.WriteProfileString(GetCurrentSectionName() + "\\TreeItemsState", "SelectList", "Work;Bolts");
    // Tree and list keep their state in the same section, so the tree must not clear the whole
    // section when it saves.
    menu.SaveTreeState();
    EXPECT_EQ(app.GetProfileString(GetCurrentSectionName() + "\\TreeItemsState", "SelectList"), "Work;Bolts");
}

TEST_F(Browser, ColumnWidthsComeBackFromTheProfile) {
    options.flags = 0x0008;
    Pane().ApplyViewMode();
    // Widths belong to the report style, flag 0x0008. The new width has to reach the profile at
    // once, as the first browser is still open when the second reads it.
    List().setColumnWidth(0, 220);
    EXPECT_EQ(List().NameColumnWidth(), 220);
    CDrawMenuWnd again;
    ASSERT_TRUE(again.createChild(&main, 1005, "STATIC"));
    ASSERT_EQ(again.SetWorkspaceGroup(&group, &options), 1);
    CWSGListCtrl& list = again.Splitter()->treeListPane->List();
    EXPECT_EQ(list.NameColumnWidth(), 220);
    EXPECT_EQ(list.columnWidth(0), 220);
    // This column was never resized, so it shows its default width.
    EXPECT_EQ(list.CommentColumnWidth(), 150);
}

namespace {
// The using-declarations make the two handlers callable from the tests, which call them directly
// instead of playing mouse and keyboard events.
struct ListProbe : CWSGListCtrl {
    using CWSGListCtrl::OnDoubleClick;
    using CWSGListCtrl::OnEndLabelEdit;
};
} // namespace

TEST_F(Browser, ListRenamesKeepTheFileInItsFolder) {
    options.flags = 0x0008;
    Pane().ApplyViewMode();
    List().ShowFolder(Node({"Work", "Bolts"}), false);
    const struct {
        const char* from;
        const char* to;
        // The name expected on disk, or null for a refused rename. "M12" keeps the extension .grb.
        // Refused are a path with either kind of slash, the name of another file, and "..". The
        // later cases rename the M12.grb the first one made, so the order matters.
        const char* file;
    } cases[] = {{"M10.grb", "M12", "M12.grb"},
                 {"M12.grb", "sub/M14.grb", nullptr},
                 {"M12.grb", "sub\\M14.grb", nullptr},
                 {"M12.grb", "M20.grb", nullptr},
                 {"M12.grb", "..", nullptr}};
    for (const auto& c : cases) {
        const int row = Row(c.from);
        ASSERT_GE(row, 0) << c.from;
        static_cast<ListProbe&>(List()).OnEndLabelEdit(row, c.to);
        if (c.file) {
            EXPECT_TRUE(QFile::exists(dir.filePath(QString("lib/") + c.file)));
            EXPECT_FALSE(QFile::exists(dir.filePath(QString("lib/") + c.from)));
            EXPECT_GE(Row(c.file), 0);
        } else {
            EXPECT_TRUE(QFile::exists(dir.filePath(QString("lib/") + c.from))) << c.to;
        }
    }
    // M12.grb, M20.grb and photo.png: no rename made a copy or overwrote a file.
    EXPECT_EQ(QDir(dir.filePath("lib")).entryList(QDir::Files).size(), 3);
}

TEST_F(Browser, ListDoubleClicksOpenFoldersAndActOnFilesByTheDefaultAction) {
    options.flags = 0x0008;
    Pane().ApplyViewMode();
    List().ShowFolder(Node({"Work", "Bolts"}), false);
    const struct {
        int action;
        // The request each default action sends for a drawing; 0 means that action 3 sends none.
        unsigned request;
    } cases[] = {{0, 1211}, {1, 1212}, {2, 1216}, {3, 0}};
    for (const auto& c : cases) {
        List().ShowFolder(Node({"Work", "Bolts"}), false);
        main.requests.clear();
        options.defaultAction = c.action;
        const int row = Row("M10.grb");
        // Row 0 is deselected first, so that the drawing is the only selected row.
        List().select(0, false);
        List().select(row, true);
        List().setFocusedRow(row);
        static_cast<ListProbe&>(List()).OnDoubleClick(row, {});
        // Selecting the row may already have posted a 1214, the request that follows a selection.
        // Only the requests of the double click are to be counted.
        std::erase_if(main.requests, [](const auto& r) { return r.first == 1214; });
        ASSERT_EQ(main.requests.size(), c.request ? 1u : 0u) << c.action;
        if (c.request) {
            EXPECT_EQ(main.requests[0].first, c.request);
            EXPECT_EQ(main.requests[0].second.fullPath, dir.filePath("lib/M10.grb"));
        }
    }
    // The up entry leads back; a library whose folder is missing does not open.
    static_cast<ListProbe&>(List()).OnDoubleClick(Row(".."), {});
    EXPECT_EQ(List().CurrentFolder(), Node({"Work"}));
    static_cast<ListProbe&>(List()).OnDoubleClick(Row("Lost"), {});
    EXPECT_EQ(List().CurrentFolder(), Node({"Work"}));
}

TEST_F(Browser, ListImagesByKindAndThumbnailsOnceMade) {
    options.flags = CWSViewParam::ShowPictures | CWSViewParam::ShowGroups | 0x1;
    // The tree was built without groups; it needs a rebuild before "Parts" has a node for the list
    // to show.
    Tree().Rebuild(false);
    Pane().ApplyViewMode();
    List().ShowFolder(Node({"Work"}), false);
    EXPECT_EQ(List().itemImage(Row("..")), CWSGListCtrl::ImageUp);
    EXPECT_EQ(List().itemImage(Row("Parts")), CWSGTreeCtrl::ImageGroup);
    EXPECT_EQ(List().itemImage(Row("Lost")), CWSGTreeCtrl::ImageLibraryMissing);
    List().ShowFolder(Node({"Work", "Parts", "Bolts"}), false);
    // The default stands in until the worker's pictures come.
    WaitFor([&] { return !List().ThumbnailsPending(); });
    // Made pictures are added behind the fixed images, so an index from here on is a thumbnail and
    // a lower one a stock image.
    const int standard = CWSGTreeCtrl::ImageActivePdmWorkspace + 1;
    const int drawing = List().itemImage(Row("M10.grb")), picture = List().itemImage(Row("photo.png"));
    EXPECT_GE(drawing, standard);
    EXPECT_GE(picture, standard);
    // Shown again, the same pictures serve: the image lists do not grow.
    const int count = List().imageCount();
    List().ShowFolder(Node({"Work", "Parts", "Bolts"}), false);
    WaitFor([&] { return !List().ThumbnailsPending(); });
    EXPECT_EQ(List().imageCount(), count);
    EXPECT_EQ(List().itemImage(Row("M10.grb")), drawing);
    // In the other styles a picture shows the plain picture image.
    Pane().SetViewMode(8);
    // Filled again after the change of style, since the images are chosen when the rows are made.
    List().ShowFolder(Node({"Work", "Parts", "Bolts"}), false);
    EXPECT_EQ(List().itemImage(Row("photo.png")), CWSGTreeCtrl::ImagePicture);
}

TEST_F(Browser, ADrawingsOwnIconFileServesAtOnceAChangedDrawingIsDrawnAgain) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    // The icon must be on disk before the tree is rebuilt, because its nodes look for one as they
    // are made.
    ASSERT_TRUE(icon.save(dir.filePath("lib/M10.ico"), "ICO"));
    options.flags = CWSViewParam::ShowPictures | CWSViewParam::ShowGroups | 0x1;
    Tree().Rebuild(false);
    Pane().ApplyViewMode();
    const QStringList bolts{"Work", "Parts", "Bolts"};
    List().ShowFolder(Node(bolts), false);
    // The icon beside M10 is its image at once, in the tree and the list; M20 waits for its page.
    const auto treeImage = [&](const QString& name) {
        return Tree().itemImage(Node(bolts + QStringList{name}));
    };
    EXPECT_GT(treeImage("M10.grb"), CWSGTreeCtrl::ImageActivePdmWorkspace);
    EXPECT_EQ(treeImage("M20.grb"), CWSGTreeCtrl::ImageFile);
    EXPECT_GT(List().itemImage(Row("M10.grb")), CWSGTreeCtrl::ImageActivePdmWorkspace);
    // Checked before the event loop runs, so the worker's answer cannot have arrived and the stock
    // image must still show.
    EXPECT_EQ(List().itemImage(Row("M20.grb")), CWSGTreeCtrl::ImageFile);
    WaitFor([&] { return !List().ThumbnailsPending(); });
    const int drawn = List().itemImage(Row("M20.grb"));
    EXPECT_GT(drawn, CWSGTreeCtrl::ImageActivePdmWorkspace);

    // Unchanged, the picture serves again; changed, the drawing is drawn again.
    List().ShowFolder(Node(bolts), false);
    EXPECT_EQ(List().itemImage(Row("M20.grb")), drawn);
    QFile changed(dir.filePath("lib/M20.grb"));
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // A minute ahead, so the time surely differs from the copy's own, even on a file system with
    // coarse times. The content stays the same: the new file time alone makes the kept picture out
    // of date.
    ASSERT_TRUE(
        changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    List().ShowFolder(Node(bolts), false);
    EXPECT_EQ(List().itemImage(Row("M20.grb")), CWSGTreeCtrl::ImageFile);
    WaitFor([&] { return !List().ThumbnailsPending(); });
    // The new picture gets an index of its own above the old one, which tells it from the outdated
    // picture shown again.
    EXPECT_GT(List().itemImage(Row("M20.grb")), drawn);
}

TEST(PropertyPreview, TheLastRowCanAlwaysBeScrolledIntoView) {
    const struct {
        int rows, height, line;
        bool shown;
        // The maximum is the number of rows less the whole lines that fit: 100 / 16 gives 6 lines,
        // and 10 - 6 is 4. At 160 all ten rows fit, so no scroll bar is shown.
        int maximum, page;
    } cases[] = {
        {10, 100, 16, true, 4, 2}, // 6 lines and part of a seventh
        {10, 96, 16, true, 4, 2},  // exactly 6 lines: the last row still comes into view
        {10, 160, 16, false, 0, 0}, {10, 200, 16, false, 0, 0},
        {0, 100, 16, false, 0, 0},  {3, 20, 16, true, 2, 2}, // one line: the page is the whole range
    };
    for (const auto& c : cases) {
        const auto range = CWSPropertyPV::ComputeScrollRange(c.rows, c.height, c.line);
        EXPECT_EQ(range.shown, c.shown) << c.rows << " rows in " << c.height;
        EXPECT_EQ(range.maximum, c.maximum) << c.rows << " rows in " << c.height;
        EXPECT_EQ(range.page, c.page) << c.rows << " rows in " << c.height;
    }
}

TEST_F(Browser, PreviewsShowADrawingsPageAndRowsOrTheNoticeForWhatDoesNotRead) {
    // Three ways not to read: a drawing that breaks off in its header, one a single byte over the
    // size limit, and one whose content is not a drawing at all despite its name.
    Touch(dir.filePath("lib/damaged.grb"), "OSTREL-GRB\nversion 1\nnext-id");
    Touch(dir.filePath("lib/huge.grb"), QByteArray(kMaxGrbFileSize + 1, ' '));
    Touch(dir.filePath("lib/foreign.grb"), "\x89PNG\r\n");
    GrbReadResult sample = readGrbFile(kSample);
    ASSERT_TRUE(sample.content);
    // Title and author are filled in here, and the rows expected for this file have both. M10 is
    // expected without them: a field the drawing leaves empty gets no row.
    sample.content->summary = {
        {"title", "Bracket"}, {"author", "Ann"}, {"revision", "3"}, {"edit-time", "12 min"}};
    ASSERT_TRUE(writeGrbFile(*sample.content, dir.filePath("lib/summary.grb")).ok());
    const QString folder = dir.filePath("lib") + u'/';
    const struct {
        const char* file;
        bool image;
        QStringList rows;
    } cases[] = {
        {"M10.grb", true, {"Type", "Name", "Folder", "Revision", "Editing time"}},
        {"summary.grb", true, {"Type", "Name", "Folder", "Title", "Author", "Revision", "Editing time"}},
        {"photo.png", true, {}},
        {"damaged.grb", false, {}},
        {"huge.grb", false, {}},
        {"foreign.grb", false, {}},
    };
    Resize(300, 600);
    for (int kind : {0, 1}) {
        Splitter().ShowPreview(kind, 2);
        for (const auto& c : cases) {
            const QString path = folder + c.file;
            CWSPreviewWnd& preview = *Splitter().previewPane;
            // 1 means that the path is a file, not that it can be read: the damaged ones return it
            // too. The reading happens later, on a worker, so its result is checked only once
            // IsLoading is false.
            EXPECT_EQ(preview.SetFile(path, true), 1) << c.file;
            if (auto* drawing = dynamic_cast<CWSDrawingPV*>(&preview)) {
                WaitFor([&] { return !drawing->IsLoading(); });
                EXPECT_EQ(!drawing->ShownImage().isNull(), c.image) << c.file;
            } else {
                auto& properties = static_cast<CWSPropertyPV&>(preview);
                WaitFor([&] { return !properties.IsLoading(); });
                EXPECT_EQ(properties.RowTitles(), c.rows) << c.file;
                // The second row is "Name", and its value is the file name with the extension.
                if (!c.rows.isEmpty())
                    EXPECT_EQ(properties.RowValues()[1], c.file);
            }
            EXPECT_TRUE(preview.HasContent());
            EXPECT_EQ(preview.NoticeText(), "Preview not available.");
        }
        // Nothing of a path that is no file: the last content is gone, nothing is read.
        EXPECT_EQ(Splitter().previewPane->SetFile(folder + "gone.grb", true), 0);
    }
}

TEST_F(Browser, TheListsSelectionIsPreviewedAndPosted) {
    Resize(300, 400);
    Splitter().ShowPreview(0, 2);
    Pane().SetViewMode(1);
    List().ShowFolder(Node({"Work", "Bolts"}), false);
    main.requests.clear();
    const int row = Row("M20.grb");
    List().select(0, false);
    // The focus is set before the row is selected, as it is the selection that triggers the
    // preview and the request.
    List().setFocusedRow(row);
    List().select(row, true);
    QApplication::processEvents();
    EXPECT_EQ(Splitter().previewPane->ShownText(), dir.filePath("lib/M20.grb"));
    ASSERT_FALSE(main.requests.empty());
    // The last request is checked, since the steps before may have posted some of their own.
    EXPECT_EQ(main.requests.back().second.libraryReference, "<Bolts>M20.grb");
}

TEST_F(Browser, TheOptionsDialogRefreshesOnOkAndChangesNothingWhenCancelled) {
    Resize(300, 400);
    ui::CommandUpdate update(wscmd::ViewOptions);
    // No dialog is installed in this program unless a test does it, so the menu entry must be
    // disabled here.
    ASSERT_TRUE(Pane().OnCmdMsg(wscmd::ViewOptions, ui::UpdateCode, &update, nullptr));
    EXPECT_FALSE(update.enabled()) << "no dialog installed";
    const struct {
        bool ok;
        int layout;
        bool properties;
    } cases[] = {{false, 0, false}, {true, 2, true}};
    for (const auto& c : cases) {
        // Each round starts without a preview, so the one found afterwards can come only from the
        // dialog's OK.
        Splitter().ShowPreview(0, 0);
        // A scripted dialog: OK takes the property preview below, Cancel leaves the options.
        CWSGTreeNListCtrl::SetOptionsDialog([&](CWSViewParam& edited) {
            if (c.ok) {
                edited.previewKind = 1;
                edited.previewLayout = 2;
            }
            return c.ok;
        });
        Command(wscmd::ViewOptions);
        EXPECT_EQ(Splitter().GetPreviewLayout(), c.layout);
        EXPECT_EQ(dynamic_cast<CWSPropertyPV*>(Splitter().previewPane.get()) != nullptr, c.properties);
    }
    // The hook is static, shared by all browsers, and the lambda refers to locals of this test, so
    // it must be gone before the test returns.
    CWSGTreeNListCtrl::SetOptionsDialog(nullptr);
}

TEST_F(Browser, ADrawingOpenInTheProgramSaysSoInsteadOfNotAvailable) {
    // A drawing without a stored picture, open in the program under its name in another case.
    Touch(dir.filePath("lib/open.grb"), "OSTREL-GRB\nversion 1\nnext-id");
    // Stands for the running program: the browser reaches the open documents through the proxy's
    // document template.
    struct Program : OstrelServerAppProxy {
        ui::DocTemplate drawings{
            1000, QStringLiteral("Drawing"), [] { return std::make_unique<ui::Document>(); }, {}, {}};
        ui::DocTemplate* GetDocTemplate() const override { return const_cast<ui::DocTemplate*>(&drawings); }
    } program;
    ui::Document* open = program.drawings.ReadDocumentFile(dir.filePath("lib/open.grb"));
    ASSERT_NE(open, nullptr);
    // Only the case differs from the file's real name, so the preview has to compare paths without
    // regard to case to find the open drawing.
    open->SetPathName(dir.filePath("lib/OPEN.grb"));
    GlobalContainer::Instance().RegisterAppProxy(&program);
    Resize(300, 600);
    Splitter().ShowPreview(0, 2);
    CWSPreviewWnd& preview = *Splitter().previewPane;
    const struct {
        const char* file;
        const char* notice;
    } cases[] = {{"open.grb", "The drawing is open in the program."}, {"M10.grb", "Preview not available."}};
    for (const auto& c : cases) {
        preview.SetFile(dir.filePath(QStringLiteral("lib/") + c.file), true);
        // Read without waiting for the worker: which notice applies is settled within SetFile. M10
        // is not open in the program, so it gets the ordinary text.
        EXPECT_EQ(preview.NoticeText(), c.notice) << c.file;
    }
    // The container is global and `program` is a local variable, so it is taken out before it goes
    // out of scope.
    GlobalContainer::Instance().ResetAppProxy();
}
