// The main frame's docking panes: what a layout keeps of each pane and its child, the tabbed
// groups, and the floating frames' repaints and roll-up.
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "frame/zr_docking.h"
#include "library/clipart_view.h"
#include "panels/diagnostics_window.h"
#include "panels/property_window.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/prop_exchange.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets its own CMainFrame, built against a replaced FrameHost whose factory supplies the
// windows that the panes host. Layouts go through one call in both directions: doPropExchange
// fills a store made by forStoring, and the same call on an exchange parsed by fromXml applies it
// to the panes. The frame host and the main window pointer are shared by the whole process, so
// they are set before a frame is used and put back after it has gone. Panes are looked up by id
// each time because their pointers die with the frame.
struct DockingFixture : ::testing::Test {
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        // The factory has to be set before Make(), so that whatever the frame creates comes from
        // it. The tests static_cast GetErrorWnd() and GetPropWnd() to these two classes, so a
        // plain window under 1005 or 1007 would make those casts undefined. Any other id, such as
        // 1017, gets a window with no settings of its own.
        GetFrameHost().CreateToolPaneWindow = [](unsigned id) -> std::unique_ptr<ui::Window> {
            if (id == 1005)
                return std::make_unique<CErrorWnd>();
            if (id == 1007)
                return std::make_unique<CPropWnd>();
            return std::make_unique<ui::Window>();
        };
        frame = Make();
    }
    void TearDown() override {
        // The frame is destroyed while its host hooks still stand; only then are the global
        // pointer and the host cleared, so neither refers to a dead frame in the next test.
        frame.reset();
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
    }
    static std::unique_ptr<CMainFrame> Make() {
        auto made = std::make_unique<CMainFrame>();
        // EXPECT is used because an ASSERT macro returns without a value and would not compile in
        // a function that returns the frame.
        EXPECT_TRUE(made->Create());
        ui::setMainWindow(made.get());
        return made;
    }
    CZRDockingPaneManager& Panes() const { return frame->GetDockingPaneManager(); }
    ui::DockingPane* Pane(unsigned id) const { return Panes().findPane(id); }
    // The section of the stored layout that holds the pane.
    static ui::PropExchange* SectionOf(ui::PropExchange& layout, unsigned id) {
        int count = 0;
        layout.exchange(QStringLiteral("Count"), count, 0);
        // Sections are numbered from 0 in stored order and not by pane id: in the broken layout
        // below, pane 1005 sits in Pane0. So each section's Id has to be read, and a layout
        // without the pane gives null, which callers must check.
        for (int i = 0; i < count; ++i) {
            ui::PropExchange* section = layout.section(QStringLiteral("Pane%1").arg(i));
            int paneId = 0;
            section->exchange(QStringLiteral("Id"), paneId, 0);
            if (paneId == static_cast<int>(id))
                return section;
        }
        return nullptr;
    }
    static int Int(ui::PropExchange* section, const char* key) {
        // The default of -1 keeps an absent key apart from a stored 0 or 1, so the zeros expected
        // of pane 1017 have to be in the layout. The section must not be null.
        int value = -1;
        section->exchange(QString::fromLatin1(key), value, -1);
        return value;
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DockingFixture, EachPaneSavesWhichChildItHostsAndTheChildsOwnKeys) {
    auto layout = ui::PropExchange::forStoring(QStringLiteral("DockingPane"));
    Panes().doPropExchange(layout.get());
    // The store is turned into XML and parsed again, so the checks see what a saved layout holds
    // and not the state of the storing object.
    auto loaded = ui::PropExchange::fromXml(layout->toXml(), QStringLiteral("DockingPane"));
    ASSERT_NE(loaded, nullptr);
    struct Case {
        unsigned pane;
        int child, clipart, application;
        const char* ownKey;
    };
    const Case cases[] = {
        {1007, 1, 0, 0, "PropWnd_AutoShow"},
        {1005, 1, 0, 0, "ErrorWnd_AutoShow"},
        {1017, 0, 0, 0, nullptr}, // a plain window: no interface, no keys of its own
    };
    for (const Case& c : cases) {
        ui::PropExchange* section = SectionOf(*loaded, c.pane);
        ASSERT_NE(section, nullptr) << c.pane;
        EXPECT_EQ(Int(section, "ZRDockingPane_Child"), c.child) << c.pane;
        EXPECT_EQ(Int(section, "ZRDockingPane_Clipart"), c.clipart) << c.pane;
        EXPECT_EQ(Int(section, "ZRDockingPane_Application"), c.application) << c.pane;
        // A null ownKey means that the child has no setting to look for, and the check is left
        // out.
        if (c.ownKey)
            EXPECT_EQ(Int(section, c.ownKey), 1) << c.pane;
    }
}

TEST_F(DockingFixture, ALayoutLoadedInAFreshFrameGivesBackPlacesAndSettings) {
    auto* properties = static_cast<CPropWnd*>(frame->GetPropWnd());
    // The toggle switches AutoSize off from its starting state. Together with the floated and the
    // closed pane this gives the layout three differences from a fresh frame to carry over.
    properties->OnContextMenuCommand(propwnd::ToggleAutoSize);
    Panes().showPane(Pane(1005), false);
    Panes().floatPane(Pane(1005), {200, 150, 320, 240});
    Panes().closePane(Pane(1017));
    auto layout = ui::PropExchange::forStoring(QStringLiteral("DockingPane"));
    Panes().doPropExchange(layout.get());
    const QByteArray xml = layout->toXml();

    // Assigning Make() directly would build the second frame while the first was still alive. The
    // reset also leaves the old properties pointer dangling, which is why it is fetched again
    // after the load.
    frame.reset();
    frame = Make();
    // Shows that a fresh frame starts with this pane docked, so the floating state seen further
    // down can only come from the layout.
    ASSERT_FALSE(Pane(1005)->isFloating());
    auto loaded = ui::PropExchange::fromXml(xml, QStringLiteral("DockingPane"));
    Panes().doPropExchange(loaded.get());
    EXPECT_TRUE(Pane(1005)->isFloating());
    // Only the size is compared; the position 200, 150 given to floatPane is not checked.
    EXPECT_EQ(Pane(1005)->dock()->geometry().size(), QSize(320, 240));
    EXPECT_TRUE(Pane(1017)->isClosed());
    properties = static_cast<CPropWnd*>(frame->GetPropWnd());
    EXPECT_TRUE(properties->AutoShow());
    EXPECT_FALSE(properties->AutoSize());
}

TEST_F(DockingFixture, BrokenValuesAndUnknownPanesLoadAsFarAsTheyAreSound) {
    // Count promises five sections but only three follow, so the load also has to get past Pane3
    // and Pane4. Pane0 names a real pane with unusable values, Pane1 has the id 0, and Pane2 names
    // a pane the frame does not have. The XML itself is well formed, so parsing succeeds and the
    // damage is met only in doPropExchange.
    const QByteArray xml =
        "<DockingPane Count=\"5\">"
        "<Pane0 Id=\"1005\" Side=\"9\" Width=\"-40\" Floating=\"yes?\" TabGroup=\"4242\""
        " ErrorWnd_AutoShow=\"maybe\" ZRDockingPane_Child=\"1\"/>"
        "<Pane1 Id=\"0\"/>"
        "<Pane2 Id=\"12345\" ZRDockingPane_Clipart=\"1\" ZRDockingPane_Application=\"1\""
        " ClipartView_WindowType=\"2\" ClipartView_AppKey=\"SomeAddOn\" ClipartView_WindowID=\"7\"/>"
        "</DockingPane>";
    auto loaded = ui::PropExchange::fromXml(xml, QStringLiteral("DockingPane"));
    ASSERT_NE(loaded, nullptr);
    Panes().doPropExchange(loaded.get());
    ASSERT_NE(Pane(1005), nullptr);
    // The value \"yes?\" is no boolean, so the pane stays docked, and \"maybe\" likewise leaves
    // AutoShow on.
    EXPECT_FALSE(Pane(1005)->isFloating());
    EXPECT_TRUE(static_cast<CErrorWnd*>(frame->GetErrorWnd())->AutoShow());
    // An add-on's window nobody has: a library browser is made for its pane.
    ASSERT_NE(Pane(12345), nullptr);
    CClipartView* made = FindToolWindowById(12345);
    ASSERT_NE(made, nullptr);
    // The new view can be reached both by the pane's id and by the add-on key with its window id,
    // and both lookups must lead to the same object.
    EXPECT_EQ(made, FindToolWindow(QStringLiteral("SomeAddOn"), 7));
}

TEST_F(DockingFixture, AnAddOnWindowThatExistsIsReboundNotMadeAgain) {
    auto* existing = new CClipartView(QStringLiteral("AddOn"), 3, QStringLiteral("Tool"), nullptr, false);
    // The view is created under control id 11500 while the layout speaks of pane 11777. The two
    // agree only in the key AddOn and the window id 3, so that pair has to make the match, after
    // which the view takes over the pane's id.
    ASSERT_TRUE(existing->createChild(frame.get(), 11500, QStringLiteral("STATIC")));
    const QByteArray xml =
        "<DockingPane Count=\"1\"><Pane0 Id=\"11777\" ZRDockingPane_Clipart=\"1\""
        " ZRDockingPane_Application=\"1\" ClipartView_WindowType=\"2\" ClipartView_AppKey=\"AddOn\""
        " ClipartView_WindowID=\"3\"/></DockingPane>";
    // The parsed layout is a temporary that lives only until this call ends.
    Panes().doPropExchange(ui::PropExchange::fromXml(xml, QStringLiteral("DockingPane")).get());
    EXPECT_EQ(existing->controlId(), 11777u);
    EXPECT_EQ(FindToolWindowById(11777), existing);
    EXPECT_EQ(FindToolWindow(QStringLiteral("AddOn"), 3), existing);
}

TEST_F(DockingFixture, WithTabSelectionSuppressedTheFirstShownPaneStaysInFront) {
    ui::DockingPane* a = Pane(1003);
    ui::DockingPane* b = Pane(1005);
    ui::DockingPane* c = Pane(1017);
    frame->widget()->show();
    // Without suppression each pane shown comes to the front of its group, so these three calls
    // leave c selected.
    Panes().showPane(a, false);
    Panes().showPane(b, false);
    Panes().showPane(c, false);
    // This flag is global. No ASSERT stands between setting and clearing it, so a failed check
    // cannot return early and leave it on for later tests.
    SuppressTabSelection = true;
    Panes().showPane(a, false);
    Panes().showPane(b, false);
    Panes().showPane(c, false);
    SuppressTabSelection = false;
    EXPECT_EQ(Panes().selectedPane(a), c); // the last selection before stands
    Panes().showPane(a, false);
    // With the flag cleared, showing a pane selects it again. The group is asked through a both
    // times, and the answer above was c, so any member can stand for the group it is tabbed in.
    EXPECT_EQ(Panes().selectedPane(a), a);
}

TEST_F(DockingFixture, RepaintsOfFloatingPanesWaitForTheMainWindowOldestFirst) {
    // While the main window is hidden, repaint requests are queued and not carried out; floating a
    // pane is enough to queue one for its frame.
    frame->widget()->hide();
    Panes().floatPane(Pane(1005), {10, 10, 100, 100});
    Panes().floatPane(Pane(1003), {10, 10, 100, 100});
    auto* first = dynamic_cast<CZRDockingPaneMiniWnd*>(Pane(1005)->floatingFrame());
    auto* second = dynamic_cast<CZRDockingPaneMiniWnd*>(Pane(1003)->floatingFrame());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->invalidatePane(true); // already waiting: stays where it is
    // Pane 1005 was floated before 1003, so its frame leads, and the repeated request neither adds
    // a second entry nor moves the first to the end.
    EXPECT_EQ(CZRDockingPaneMiniWnd::Waiting(), (std::vector<CZRDockingPaneMiniWnd*>{first, second}));
    CZRDockingPaneMiniWnd::InvalidateDeferred(); // the window is hidden: nothing yet
    EXPECT_EQ(CZRDockingPaneMiniWnd::Waiting().size(), 2u);
    frame->widget()->show();
    DeferMiniFrameRepaint = true;
    // With the window visible the same call empties the queue and also clears the flag that was
    // set by hand just before.
    CZRDockingPaneMiniWnd::InvalidateDeferred();
    EXPECT_FALSE(DeferMiniFrameRepaint);
    EXPECT_TRUE(CZRDockingPaneMiniWnd::Waiting().empty());
    // A frame that goes leaves the list.
    frame->widget()->hide();
    Panes().floatPane(Pane(1017), {10, 10, 100, 100});
    // Docking the pane again takes away its floating frame. The list holds raw pointers, so an
    // entry left behind would outlive the frame it points to.
    Panes().toggleDocking(Pane(1017));
    EXPECT_TRUE(CZRDockingPaneMiniWnd::Waiting().empty());
}

TEST_F(DockingFixture, TheRolledUpPropertyFrameTakesNoFocusAndPaintsInactive) {
    frame->widget()->show();
    ui::DockingPane* properties = Pane(1007);
    Panes().showPane(properties, false);
    Panes().floatPane(properties, {50, 50, 200, 200});
    Panes().floatPane(Pane(1005), {300, 50, 200, 200});
    // Floating alone does not count as collapsed; the pane must also be rolled up.
    EXPECT_FALSE(IsDockingPaneCollapsed(properties));
    properties->setCollapsed(true);
    // Pane 1005 is rolled up as well, to show that refusing focus depends on which pane the frame
    // holds and not on the roll-up alone.
    Pane(1005)->setCollapsed(true);
    EXPECT_TRUE(IsDockingPaneCollapsed(properties));
    EXPECT_TRUE(properties->floatingFrame()->refusesFocus());
    EXPECT_FALSE(properties->floatingFrame()->paintsActive());
    EXPECT_FALSE(Pane(1005)->floatingFrame()->refusesFocus()); // only the property pane's
    properties->setCollapsed(false);
    // The refusal follows the current state, so unrolling the frame lifts it at once.
    EXPECT_FALSE(properties->floatingFrame()->refusesFocus());
    EXPECT_FALSE(IsDockingPaneCollapsed(Pane(1004))); // docked
}

} // namespace

namespace {

TEST_F(DockingFixture, ATabsRightClickShowsThePanesOwnMenu) {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    // The raw pointer is taken before the service is moved into scoped, and stays usable as long
    // as scoped lives.
    platform::ScriptedUserInteraction* answers = service.get();
    platform::ScopedUserInteraction scoped(std::move(service));
    frame->widget()->show();
    // Three panes shown together give a tabbed group, and with it a tab bar to click on.
    for (unsigned id : {1003u, 1005u, 1017u})
        Panes().showPane(Pane(id), false);
    // Qt lays out docks and tabs while handling events; before that the visibility and the tab
    // rectangles used below would not be settled.
    QApplication::processEvents();
    QTabBar* tabs = nullptr;
    // QMainWindow makes the tab bars of its tabbed docks as its own direct children, so the search
    // leaves out tab bars nested deeper, such as one inside a toolbar.
    for (QTabBar* bar : frame->mainWidget()->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && bar->count() >= 2)
            tabs = bar;
    ASSERT_NE(tabs, nullptr);
    const QPoint at = tabs->tabRect(0).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tabs->mapToGlobal(at));
    // sendEvent delivers the event before it returns, and the scripted service records the menu
    // without showing it, so the popup can be checked straight away.
    QApplication::sendEvent(tabs, &event);
    ASSERT_EQ(answers->Popups().size(), 1u);
    EXPECT_EQ(answers->Popups()[0].items.front().id, 40058u); // close, the pane menu's first entry
}

} // namespace
