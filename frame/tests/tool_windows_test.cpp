/*
 * Drives tool windows, dropped libraries and picture frames through a real main frame, with
 * scripted answers where a person would be asked. The fixture points the frame host at its own
 * document manager before it creates the frame, and takes both down again after each test. Tool
 * windows form one linked list, walked from CClipartView::Head, and a window is tied to its
 * docking pane by its control id, which PaneOf looks up. Across a layout reload that tie is cut
 * and made anew: release clears the ids, restore hands out new ones. The tests of free ids and
 * picture frame sizes need no frame and run from tables.
 */
#include "frame/frame_host.h"
#include "frame/image_documents.h"
#include "frame/main_frame.h"
#include "frame/tool_windows.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/dib_doc.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/frame_window.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct ToolWindowFixture : ::testing::Test {
    void SetUp() override {
        // The host is shared by the whole process, so it is emptied here and again in TearDown;
        // otherwise the lambda, which captures this, would outlive the fixture.
        GetFrameHost() = FrameHost{};
        GetFrameHost().DocumentManager = [this] { return &documents; };
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
    }
    void TearDown() override {
        frame.reset();
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
    }
    CZRDockingPaneManager& Panes() const { return frame->GetDockingPaneManager(); }
    // Null when no pane has the window's id, so callers check the result where a pane might be
    // missing.
    ui::DockingPane* PaneOf(const CClipartView* view) const { return Panes().findPane(view->controlId()); }
    // An add-on window whose add-on already made its window.
    CClipartView* AddOnWithWindow(const QString& name, int kind) {
        CClipartView* view =
            FindOrCreateToolWindow(name, kind, name, nullptr, nullptr, ui::DockDirection::Left);
        // Plays the add-on's part: a child window is created inside the view and the view gets a
        // plain pointer to it. Ownership goes to hostedWindows, which keeps it until after
        // TearDown has destroyed the frame.
        auto hosted = std::make_unique<ui::Window>();
        hosted->createChild(view, 1, QStringLiteral("STATIC"));
        view->hostedWindow = hosted.get();
        hostedWindows.push_back(std::move(hosted));
        return view;
    }

    ui::DocManager documents;
    std::unique_ptr<CMainFrame> frame;
    std::vector<std::unique_ptr<ui::Window>> hostedWindows;
};

} // namespace

TEST(ToolWindowIds, TheFirstFreeIdFollowsTheRunOfIdsInUseFrom11000) {
    // The ids 11000 to 20999. With all of them taken the function has nothing to give and returns
    // 0.
    std::vector<unsigned> all(10000);
    std::iota(all.begin(), all.end(), 11000u);
    // Order, repeats and ids below 11000 do not count. For 11000, 11001 and 11003 the run breaks
    // at 11002, which is returned although 11003 is in use.
    const struct {
        std::vector<unsigned> inUse;
        unsigned expected;
    } cases[] = {
        {{}, 11000},
        {{11000, 11001, 11003}, 11002},
        {{11003, 11000, 11001}, 11002}, // in any order
        {{11001, 11002}, 11000},
        {{0, 11000}, 11001}, // an add-on window without a pane has id 0
        {{1004, 11000, 11000}, 11001},
        {all, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstFreeToolWindowId(c.inUse), c.expected) << c.inUse.size();
}

TEST_F(ToolWindowFixture, EachToolWindowGetsAPaneOfItsOwnWithTheNextFreeId) {
    CWorkSpace workspace;
    CZRLibrary* parts = workspace.CreateLibrary(QStringLiteral("Parts"), QStringLiteral("p"));
    // The same library is opened three times on purpose: library windows are not reused, unlike
    // add-on windows of the same name and kind.
    CClipartView* first = OpenLibraryWindow(parts, nullptr, nullptr);
    CClipartView* second = OpenLibraryWindow(parts, nullptr, nullptr);
    CClipartView* third = OpenLibraryWindow(parts, nullptr, nullptr);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->controlId(), 11000u);
    EXPECT_EQ(second->controlId(), 11001u);
    EXPECT_EQ(third->controlId(), 11002u);
    // The second goes: the next window takes its id.
    ui::DockingPane* pane = PaneOf(second);
    // The pane lets go of the window before it is destroyed, and the window is deleted last. The
    // pane has to be looked up before that, since PaneOf reads the window's id.
    pane->attach(nullptr);
    Panes().destroyPane(pane);
    delete second;
    CClipartView* fourth = OpenLibraryWindow(parts, nullptr, nullptr);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->controlId(), 11001u);
    EXPECT_TRUE(PaneOf(fourth)->isFloating()) << "a library window of command 1243 floats";
    EXPECT_EQ(PaneOf(fourth)->title(), "Parts");
}

TEST_F(ToolWindowFixture, AddOnWindowsAreFoundByExactNameAndKindAndShownOrHidden) {
    const QRect rect(40, 50, 300, 200);
    CClipartView* view = FindOrCreateToolWindow(QStringLiteral("AddOn"), 3, QStringLiteral("Tool"), &rect,
                                                nullptr, ui::DockDirection::Left);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(PaneOf(view), nullptr);
    EXPECT_EQ(PaneOf(view)->title(), "Tool");
    EXPECT_EQ(FindOrCreateToolWindow(QStringLiteral("AddOn"), 3, QStringLiteral("Tool"), nullptr, nullptr,
                                     ui::DockDirection::Left),
              view)
        << "reused";
    // The second call passed no rectangle, and the reused window now has an empty one instead of
    // the 300 by 200 of the first call.
    EXPECT_TRUE(view->windowRect.isEmpty()) << "the rectangle given the second time";
    CWorkSpace workspace;
    // A library window with the add-on's name, which the search by name and kind must not return.
    OpenLibraryWindow(workspace.CreateLibrary(QStringLiteral("AddOn"), QStringLiteral("p")), nullptr,
                      nullptr);
    const struct {
        const char* name;
        int kind;
        bool found;
    } finds[] = {{"AddOn", 3, true}, {"addon", 3, false}, {"AddOn", 4, false}, {"AddOn ", 3, false}};
    for (const auto& f : finds)
        EXPECT_EQ(FindToolWindow(QString::fromLatin1(f.name), f.kind) == view, f.found) << f.name << f.kind;

    // The false does not hide the pane: the next line expects it to be visible.
    Panes().showPane(PaneOf(view), false);
    EXPECT_TRUE(IsToolWindowVisible(QStringLiteral("AddOn"), 3));
    ShowToolWindow(QStringLiteral("AddOn"), 3, false);
    EXPECT_TRUE(PaneOf(view)->isClosed());
    EXPECT_FALSE(IsToolWindowVisible(QStringLiteral("AddOn"), 3));
    ShowToolWindow(QStringLiteral("AddOn"), 3, true);
    EXPECT_FALSE(PaneOf(view)->isClosed());
    EXPECT_EQ(view->wantVisible, 1);

    // Auto-hidden: not visible, and a hide leaves the pane as it is.
    Panes().floatPane(PaneOf(view), {});
    Panes().toggleDocking(PaneOf(view));
    Panes().toggleAutoHide(PaneOf(view));
    ASSERT_TRUE(PaneOf(view)->isAutoHidden());
    EXPECT_FALSE(IsToolWindowVisible(QStringLiteral("AddOn"), 3));
    ShowToolWindow(QStringLiteral("AddOn"), 3, false);
    EXPECT_TRUE(PaneOf(view)->isAutoHidden());
    EXPECT_FALSE(PaneOf(view)->isClosed());
    EXPECT_FALSE(IsToolWindowVisible(QStringLiteral("Unknown"), 3));
}

TEST_F(ToolWindowFixture, WhileTheLayoutLoadsAWindowWithASavedStateKeepsIt) {
    CClipartView* view = AddOnWithWindow(QStringLiteral("AddOn"), 1);
    // The flag is shared by the whole process. The checks up to its reset are non-fatal, so a
    // failed one cannot leave it set for later tests.
    GlobalContainer::Instance().m_bRestoringLayout = true;
    view->wasVisible = 2;
    ShowToolWindow(QStringLiteral("AddOn"), 1, false);
    EXPECT_EQ(view->wantVisible, 1) << "left alone";
    // Minus one means that no state was saved, so the same call now gets through and wantVisible
    // drops from 1 to 0.
    view->wasVisible = -1;
    ShowToolWindow(QStringLiteral("AddOn"), 1, false);
    EXPECT_EQ(view->wantVisible, 0);
    GlobalContainer::Instance().m_bRestoringLayout = false;
}

TEST_F(ToolWindowFixture, ALayoutReloadDropsLibraryWindowsAndGivesAddOnWindowsTheirPaneState) {
    // The wanted state is 0 for closed, 1 for open and 2 for auto-hidden. It goes in through
    // wantVisible, is kept in wasVisible over the reload and comes out as the state of the new
    // pane.
    const struct {
        int wanted;
        bool closed;
        bool autoHidden;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    for (const auto& c : cases) {
        CWorkSpace workspace;
        CClipartView* library = OpenLibraryWindow(
            workspace.CreateLibrary(QStringLiteral("L"), QStringLiteral("p")), nullptr, nullptr);
        ASSERT_NE(library, nullptr);
        CClipartView* hosting = AddOnWithWindow(QStringLiteral("Hosting"), c.wanted);
        // This one gets no hosted window, so it shows the other path: release records nothing for
        // it and restore leaves its new pane closed.
        CClipartView* bare = FindOrCreateToolWindow(QStringLiteral("Bare"), c.wanted, QStringLiteral("Bare"),
                                                    nullptr, nullptr, ui::DockDirection::Left);
        hosting->wantVisible = c.wanted;
        Panes().showPane(PaneOf(bare), false);
        ReleaseToolWindowsForLayout(*frame);
        EXPECT_EQ(CClipartView::Head(), hosting) << "the library window went";
        EXPECT_EQ(hosting->controlId(), 0u);
        EXPECT_EQ(hosting->wasVisible, c.wanted);
        EXPECT_EQ(bare->wasVisible, -1) << "no window: nothing recorded";

        RestoreToolWindowsAfterLayout(*frame);
        ui::DockingPane* pane = PaneOf(hosting);
        ASSERT_NE(hosting->controlId(), 0u);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->isClosed(), c.closed) << c.wanted;
        EXPECT_EQ(pane->isAutoHidden(), c.autoHidden) << c.wanted;
        ASSERT_NE(PaneOf(bare), nullptr);
        EXPECT_TRUE(PaneOf(bare)->isClosed()) << "its add-on made no window";
        EXPECT_EQ(bare->wasVisible, 1) << "the state its new pane had";
        // The next case expects its own hosting window at the head of the list, so the windows go
        // first and then the panes in the tool window range. The frame's fixed panes have lower
        // ids and stay.
        DestroyAllToolWindows();
        EXPECT_EQ(CClipartView::Head(), nullptr);
        for (ui::DockingPane* p : Panes().panes())
            if (p->id() >= 11000)
                Panes().destroyPane(p);
    }
}

TEST_F(ToolWindowFixture, AFolderWindowOpensOnTheChosenFolderAndNothingWhenCancelled) {
    QTemporaryDir dir;
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // One answer is queued for two calls: the first opens the folder, the second finds no answer
    // left and counts as cancelled.
    scripted->QueueFile(dir.path());
    platform::ScopedUserInteraction user(std::move(scripted));
    CClipartView* view = OpenFolderWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FolderPath(), dir.path() + "/");
    EXPECT_EQ(PaneOf(view)->title(), dir.path() + "/");
    // The scripted object was moved into the scope, so it is reached through the service from here
    // on.
    EXPECT_TRUE(static_cast<platform::ScriptedUserInteraction&>(user.Service()).AskedFiles()[0].folder);
    EXPECT_EQ(OpenFolderWindow(), nullptr);
    EXPECT_EQ(CClipartView::Head(), view);
    EXPECT_EQ(view->Next(), nullptr);
}

TEST_F(ToolWindowFixture, APdmBrowserFloatsTitledAsAPdmFolder) {
    CClipartView* view = OpenCartulaBrowserWindow(7, {}, 3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mode, CClipartView::ModePdmFolder);
    EXPECT_EQ(view->cartulaClassRoot, 3);
    EXPECT_TRUE(view->cartulaFolder.isNull());
    EXPECT_TRUE(PaneOf(view)->isFloating());
    EXPECT_EQ(PaneOf(view)->title(), ZRGetMessage(3393));
}

TEST_F(ToolWindowFixture, DroppedLibrariesAndGroupsOpenLibraryWindowsAtThePoint) {
    CWorkSpace workspace;
    CZRLibrary* a = workspace.CreateLibrary(QStringLiteral("A"), QStringLiteral("a"));
    CZRLibrary* b = workspace.CreateLibrary(QStringLiteral("B"), QStringLiteral("b"));
    CZRLibrary* c = workspace.CreateLibrary(QStringLiteral("C"), QStringLiteral("c"));
    // Set to 0, unlike the 1 put back at the end, so that the check on the new window shows the
    // value was taken over.
    WSViewParam().defaultAction = 0;
    // The shared clip object stands in for the drag source. The drag data holds just a format and
    // a number, and the format decides whether the libraries or the groups of this object are
    // opened.
    CClipObj& clip = WSClipObj();
    clip.ClearObject();
    clip.libraries.push_back({QStringLiteral("A"), QStringLiteral("a"), a});
    CClipGroup dragged;
    dragged.name = QStringLiteral("G");
    dragged.libraries = {{"B", "b", b}, {"C", "c", c}};
    clip.groups.push_back(dragged);
    const ui::LocalDragData data(QLatin1String(kLibrariesFormat), 1);
    frame->OnDrop(data, {300, 200});
    ASSERT_NE(CClipartView::Head(), nullptr);
    EXPECT_EQ(CClipartView::Head()->Library(), a);
    EXPECT_EQ(CClipartView::Head()->Next(), nullptr) << "the groups were not dragged";
    EXPECT_EQ(CClipartView::Head()->defaultAction, 0);
    EXPECT_TRUE(PaneOf(CClipartView::Head())->isFloating());

    const ui::LocalDragData group(QLatin1String(kGroupsFormat), 1);
    frame->OnDrop(group, {300, 200});
    CClipartView* groupView = CClipartView::Tail();
    ASSERT_NE(groupView, CClipartView::Head());
    EXPECT_EQ(groupView->Prev(), CClipartView::Head()) << "one window for the group";
    EXPECT_EQ(groupView->EntryCount(), 2);
    // The clip object outlives the test and holds pointers to libraries of the local workspace, so
    // it is emptied before that workspace goes.
    clip.ClearObject();
    WSViewParam().defaultAction = 1;
}

TEST(ImageFrames, APictureFrameIsThePictureWithItsBordersCutToTheClient) {
    // The 4 counts twice in both directions, the 20 once in height, and a fixed 4 is added to
    // each. A picture of 100 by 50 gives 112 by 82; one 2000 wide would give 2012 and is cut to
    // 800.
    const struct {
        QSize picture, client, expected;
    } cases[] = {
        {{100, 50}, {800, 600}, {100 + 2 * 4 + 4, 50 + 20 + 2 * 4 + 4}},
        {{2000, 50}, {800, 600}, {800, 50 + 20 + 2 * 4 + 4}},
        {{2000, 3000}, {800, 600}, {800, 600}},
        {{0, 0}, {800, 600}, {12, 32}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageFrameSize(c.picture, c.client, 4, 20), c.expected) << c.picture.width();
}

TEST_F(ToolWindowFixture, APictureOpensInAFrameOfItsOwnAndABadOneSaysWhy) {
    QTemporaryDir dir;
    QImage(40, 30, QImage::Format_RGB32).save(dir.filePath("scan.bmp"));
    // The name promises a picture and the content is plain text, so it is the reading that fails.
    // The file is closed before use so that its bytes are on disk.
    QFile junk(dir.filePath("text.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("just text");
    junk.close();
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    platform::ScopedUserInteraction user(std::move(scripted));
    auto& asked = static_cast<platform::ScriptedUserInteraction&>(user.Service());

    frame->widget()->resize(900, 700);
    // In a tabbed area the child would fill the client; as a subwindow it can take the size of its
    // picture.
    static_cast<ui::MdiFrameWindow*>(frame.get())->mdiArea()->setViewMode(QMdiArea::SubWindowView);
    ASSERT_TRUE(OpenImageFile(dir.filePath("scan.bmp"), QStringLiteral("Scan"), nullptr, true));
    auto* mdi = static_cast<ui::MdiFrameWindow*>(frame.get());
    ui::MdiChildWindow* shown = mdi->activeChild();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "Scan");
    EXPECT_GT(shown->subWindow()->width(), 40);
    // The border width depends on the style in use, so a range is checked: wider than the 40
    // pixels of the picture, at most 80.
    EXPECT_LE(shown->subWindow()->width(), 40 + 40);
    CDibDoc* image = dynamic_cast<CDibDoc*>(static_cast<ui::DocChildFrame*>(shown)->GetDocument());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPictureSize(), QSize(40, 30));
    EXPECT_EQ(image->GetTitle(), dir.filePath("scan.bmp"));

    // Opened without activation, a second picture stays behind the active one.
    ASSERT_TRUE(OpenImageFile(dir.filePath("scan.bmp"), QStringLiteral("Behind"), nullptr, false));
    EXPECT_EQ(mdi->activeChild(), shown);
    EXPECT_EQ(documents.GetDocuments().size(), 2u);

    for (const char* bad : {"text.bmp", "missing.bmp"}) {
        // Counted for each file, so that a failed opening shows exactly one message and that
        // message names the file.
        const std::size_t before = asked.Asked().size();
        EXPECT_FALSE(OpenImageFile(dir.filePath(bad), dir.filePath(bad), nullptr, true)) << bad;
        ASSERT_EQ(asked.Asked().size(), before + 1) << bad;
        EXPECT_TRUE(asked.Asked().back().text.contains(bad)) << asked.Asked().back().text.toStdString();
    }
    EXPECT_EQ(documents.GetDocuments().size(), 2u) << "nothing kept of a picture that does not read";
}
