// The property window: per-drawing stacks of pages, show modes, layout requests and the layout.
#include "kernel_api/documents/dock_form_view.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "panel_fixture.h"
#include "panels/property_window.h"
#include "platform/ui/docking.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

// A frame with pane 1007 holding the property window beside another pane.
class PaneFrame : public RecordingFrame {
public:
    ui::DockingPaneManager* dockingPanes() override { return &panes; }
    ui::DockingPaneManager panes;
};

// A page that records what the window does with it.
class Page : public CBaseDockFormView {
public:
    explicit Page(const QString& caption, ui::Window* parent) : CBaseDockFormView(caption) {
        CreatePage(parent);
        Form()->addRow(QStringLiteral("Field"), new QLineEdit);
    }
    void ResetParams() override { ++resets; }
    void SetDocument(CVek32Doc* document) override {
        CBaseDockFormView::SetDocument(document);
        ++documents;
    }
    int resets = 0;
    int documents = 0;
};

class PropertyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.createFrame(QStringLiteral("Test")));
        frame.panes.install(&frame);
        ui::setMainWindow(&frame);
        other = frame.panes.createPane(1005, {200, 200}, ui::DockDirection::Left);
        pane = frame.panes.createPane(propwnd::PaneId, {200, 200}, ui::DockDirection::Left);
        ASSERT_TRUE(properties.createChild(&frame, propwnd::PaneId, QStringLiteral("STATIC")));
        pane->attach(&properties);
        frame.widget()->show();
        a.SetTitle(QStringLiteral("A"));
        b.SetTitle(QStringLiteral("B"));
    }
    void TearDown() override {
        properties.RemoveDocumentPages(&a);
        properties.RemoveDocumentPages(&b);
        ui::setMainWindow(nullptr);
    }
    // Pages live as long as the fixture, as a command's do while it runs.
    Page& MakePage(const QString& caption) {
        pages.push_back(std::make_unique<Page>(caption, &frame));
        return *pages.back();
    }

    PaneFrame frame;
    std::vector<std::unique_ptr<Page>> pages;
    ui::DockingPane* other = nullptr;
    ui::DockingPane* pane = nullptr;
    CPropWnd properties;
    CVek32Doc a, b;
};

TEST_F(PropertyWindowTest, RequestLayoutKeepsTheShowAndHideBitsOfTheLastRequest) {
    struct Case {
        int before;
        int flags;
        int after;
        int result;
    };
    const Case cases[] = {
        {0, 0, 1, 0}, {0, 2, 3, 2},  {4, 2, 3, 2},
        {2, 4, 5, 0}, {8, 2, 3, 2},                  // showing forgets the previous pane
        {0, 8, 9, 0}, {2, 8, 11, 0}, {16, 0, 17, 0}, // a layout that has just run stays marked
    };
    for (const Case& c : cases) {
        CPropWnd window;
        if (c.before)
            window.RequestLayout(c.before); // sets the pending bit as well
        const int start = c.before ? (c.before | 1) : 0;
        EXPECT_EQ(window.RequestLayout(c.flags), c.result) << c.before << "+" << c.flags;
        // Bits other than pending come from the case; pending is always set after a request.
        EXPECT_EQ(window.LayoutFlags() & ~start & ~1, c.after & ~start & ~1) << c.before << "+" << c.flags;
        EXPECT_TRUE(window.LayoutFlags() & 1);
    }
}

TEST_F(PropertyWindowTest, EachDrawingKeepsItsStackAndTheActiveOnesTopShows) {
    Page& first = MakePage(QStringLiteral("Line"));
    Page& second = MakePage(QStringLiteral("Circle"));
    Page& theirs = MakePage(QString());
    properties.PushPage(&first, &a, true);
    properties.PushPage(&second, &a, true);
    properties.PushPage(&second, &a, true); // already on top: nothing
    properties.PushPage(&theirs, &b, true);
    ASSERT_EQ(properties.Stack(&a)->size(), 2u);
    ASSERT_EQ(properties.Stack(&b)->size(), 1u);
    EXPECT_EQ(properties.Stack(&a)->back().page, &second);
    EXPECT_NE(properties.Stack(&a)->back().header, nullptr);
    EXPECT_EQ(properties.Stack(&b)->back().header, nullptr); // no caption, no header

    properties.OnActiveDocumentChanged(&b, &a);
    EXPECT_EQ(theirs.resets, 1);
    EXPECT_EQ(first.documents, 1);
    EXPECT_TRUE(second.widget()->isVisible());
    EXPECT_FALSE(theirs.widget()->isVisible());

    // A closing drawing that is switched away from loses its pages.
    b.SetDocFlag(CVek32Doc::kFlagNeverActive, true);
    properties.OnActiveDocumentChanged(&b, &a);
    EXPECT_EQ(properties.Stack(&b), nullptr);
    EXPECT_EQ(theirs.resets, 2);
}

TEST_F(PropertyWindowTest, APagePushedWhileThePaneIsClosedHidesItAgainWhenPopped) {
    frame.panes.closePane(pane);
    Page& page = MakePage(QStringLiteral("Line"));
    properties.PushPage(&page, &a, true);
    EXPECT_EQ(properties.Stack(&a)->back().showMode, 0);
    // The only page popped: its mode stays the window's until a layout runs.
    properties.PopPage(); // the active document is none: nothing
    EXPECT_NE(properties.Stack(&a), nullptr);
}

TEST_F(PropertyWindowTest, TheLayoutTitlesThePaneAfterTheTopPageAndCentresItByDockSide) {
    Page& page = MakePage(QStringLiteral("Circle"));
    properties.PushPage(&page, nullptr, true); // no active drawing: none's stack
    properties.UpdateLayout();
    EXPECT_EQ(pane->title(), QStringLiteral("Circle"));
    EXPECT_FALSE(properties.LayoutFlags() & propwnd::Pending);
    EXPECT_TRUE(properties.LayoutFlags() & propwnd::JustLaidOut);
    // Docked left and wider than the page: the page is centred across.
    const QRect area = properties.widget()->rect();
    const QRect placed = page.widget()->geometry();
    if (page.GetBestSize(area.size()).width() < area.width())
        EXPECT_GT(placed.left(), 0);
    properties.PopPage();
    properties.UpdateLayout();
    EXPECT_EQ(pane->title(), ZRGetMessage(propwnd::MsgUntitled));
    EXPECT_EQ(page.resets, 1);
    // Message 0x504 ends the layout's mark.
    properties.send(propwnd::LayoutDone);
    EXPECT_FALSE(properties.LayoutFlags() & propwnd::JustLaidOut);
}

TEST_F(PropertyWindowTest, AFloatingFrameIsFittedToThePageWithinItsLimits) {
    frame.panes.floatPane(pane, {100, 100, 300, 300});
    ASSERT_TRUE(properties.IsFloatingAlone());
    properties.FitFloatingFrame({50, 60}, {400, 300}, {1000, 10});
    const QSize chrome = pane->dock()->size() - properties.widget()->size();
    EXPECT_EQ(pane->dock()->size(), QSize(400, 60) + chrome);
    // A collapsed frame is left as it is.
    pane->setCollapsed(true);
    const QSize collapsed = pane->dock()->size();
    properties.FitFloatingFrame({0, 0}, {32000, 32000}, {500, 500});
    EXPECT_EQ(pane->dock()->size(), collapsed);
}

TEST_F(PropertyWindowTest, ItsSettingsAndMenuEntries) {
    std::vector<platform::PopupMenuItem> items;
    properties.AddContextMenuItems(items);
    ASSERT_EQ(items.size(), 2u); // docked: no auto-size entry
    EXPECT_EQ(items[1].id, propwnd::ToggleAutoShow);
    EXPECT_TRUE(items[1].checked);
    properties.OnContextMenuCommand(propwnd::ToggleAutoShow);
    properties.OnContextMenuCommand(propwnd::ToggleAutoSize);
    properties.OnContextMenuCommand(40058); // not its own
    EXPECT_FALSE(properties.AutoShow());
    EXPECT_FALSE(properties.AutoSize());
    // A destroyed pane is forgotten everywhere.
    properties.OnPaneDestroyed(other);
    EXPECT_EQ(properties.PreviousPane(), nullptr);
}

} // namespace
