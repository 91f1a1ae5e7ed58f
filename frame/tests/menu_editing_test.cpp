// The menu bar edited on request: popups and commands placed by mode word, keyed popups
// replaced, menus pruned; and the undo and redo lists of the toolbars.
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "frame/menu_bar_edit.h"
#include "frame/undo_list_popup.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "platform/ui/bar_controls.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/message_loop.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Fixture with a new main frame for each test and a borrowed pointer to its menu bar. The tests
// edit the menus through the frame, then search the tree of bars by id or key to see where things
// landed. UndoListTest builds on the same set-up.
struct MenuEditingTest : ::testing::Test {
    void SetUp() override {
        // The host outlives a single test, so a new value drops callbacks an earlier test left in
        // it, such as the ActiveDocument of UndoListTest, which captures its own fixture.
        GetFrameHost() = FrameHost{};
        frame = std::make_unique<CMainFrame>();
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use the frame
        // and menuBar without checking them again.
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
        menuBar = frame->commandBars()->menuBar();
        ASSERT_NE(menuBar, nullptr);
        menu.items = {{ui::MenuItem::Kind::Command, 7001, "First", {}},
                      {ui::MenuItem::Kind::Command, 7002, "Second", {}}};
    }
    void TearDown() override {
        // The frame goes while it is still registered as the main window; the registration is
        // cleared right after, so the next test does not start with a stale pointer.
        frame.reset();
        ui::setMainWindow(nullptr);
    }
    // Ids in bar order, so comparing the result checks the order and the duplicates as well as the
    // presence of the controls.
    std::vector<unsigned> Ids(const ui::CommandBar* bar) const {
        std::vector<unsigned> ids;
        for (int i = 0; i < bar->controlCount(); ++i)
            ids.push_back(bar->control(i)->id());
        return ids;
    }
    // Counts over the whole tree below the bar. A control without a popup passes a null bar down,
    // which ends the recursion with 0. The comparison is case sensitive, so "AddOn" and "addon"
    // are counted separately.
    int CountKey(const ui::CommandBar* bar, const QString& key) const {
        int count = 0;
        for (int i = 0; bar && i < bar->controlCount(); ++i)
            count += (bar->control(i)->parameter() == key) + CountKey(bar->control(i)->popupBar(), key);
        return count;
    }
    std::unique_ptr<CMainFrame> frame;
    ui::CommandBar* menuBar = nullptr;
    ui::MenuTemplate menu;
};

TEST_F(MenuEditingTest, ACommandStandsWhereTheModeWordSaysOrNowhere) {
    // 1093 (Save as) stands in the File popup between 1029 and 1201.
    const ControlPlace saveAs = FindControlById(menuBar, 1093);
    ASSERT_NE(saveAs.bar, nullptr);
    // Taken before anything is added. These numbers stay right for all the cases because each one
    // removes its control again.
    const int at = saveAs.index, count = saveAs.bar->controlCount();
    // Before takes the anchor's own index and After the next one, while First and Last go to the
    // ends of the bar that holds the anchor. With TopLevel the anchor is an index in the menu bar,
    // and -1 means its end. The unknown anchor 4242 must add nothing, even with Last, which needs
    // no exact place.
    const struct {
        unsigned mode;
        int anchor;
        bool added;
        ui::CommandBar* bar;
        int index;
    } cases[] = {
        {menumode::Before, 1093, true, saveAs.bar, at},
        {menumode::After, 1093, true, saveAs.bar, at + 1},
        {menumode::First, 1093, true, saveAs.bar, 0},
        {menumode::Last, 1093, true, saveAs.bar, count},
        {menumode::Before, 4242, false, nullptr, 0},
        {menumode::Last, 4242, false, nullptr, 0},
        {menumode::TopLevel, 1, true, menuBar, 1},
        {menumode::TopLevel, -1, true, menuBar, menuBar->controlCount()},
    };
    unsigned id = 7100;
    for (const auto& c : cases) {
        // A new id for each case keeps a control left over from an earlier case from being found
        // in its stead.
        ++id;
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(frame->AddMenuCommand("Added", id, c.anchor, c.mode), c.added);
        const ControlPlace placed = FindControlById(menuBar, id);
        // A null bar is the answer for an id that stands nowhere, so this one check covers the
        // refused cases too.
        EXPECT_EQ(placed.bar, c.bar);
        if (placed.bar) {
            EXPECT_EQ(placed.index, c.index);
            EXPECT_EQ(placed.bar->control(placed.index)->caption(), "Added");
            // Puts the bar back to its first state; otherwise the next expected index would be off
            // by one.
            placed.bar->removeControl(placed.index);
        }
    }
}

TEST_F(MenuEditingTest, GroupBitsMarkTheNewControlAndTheOneItPushesOn) {
    const ControlPlace saveAs = FindControlById(menuBar, 1093);
    // Save as must start without the mark, or the check on it below would prove nothing about
    // GroupFollowing.
    ASSERT_FALSE(saveAs.bar->control(saveAs.index)->beginGroup());
    ASSERT_TRUE(frame->AddMenuCommand("Grouped", 7201, 1093,
                                      menumode::Before | menumode::BeginGroup | menumode::GroupFollowing));
    const ControlPlace added = FindControlById(menuBar, 7201);
    EXPECT_TRUE(added.bar->control(added.index)->beginGroup());
    EXPECT_TRUE(added.bar->control(added.index + 1)->beginGroup()); // Save as, pushed on
    // This one lands between 7201 and Save as, both of which begin a group, and still must not get
    // the mark, as its mode word has no group bit.
    ASSERT_TRUE(frame->AddMenuCommand("Plain", 7202, 7201, menumode::After));
    const ControlPlace plain = FindControlById(menuBar, 7202);
    EXPECT_FALSE(plain.bar->control(plain.index)->beginGroup());
}

TEST_F(MenuEditingTest, APopupWithAKeyReplacesTheEarlierOneWhereverItStood) {
    ASSERT_TRUE(frame->AddMenuPopup("Tools of an add-on", &menu, 1093, menumode::After, "AddOn"));
    // The second key differs in case and the place is another bar, yet the popup in the File menu
    // must go.
    ASSERT_TRUE(frame->AddMenuPopup("Tools of an add-on", &menu, -1, menumode::TopLevel, "addon"));
    // Both spellings are summed because CountKey tells them apart: 0 for the old one and 1 for the
    // new one.
    EXPECT_EQ(CountKey(menuBar, "AddOn") + CountKey(menuBar, "addon"), 1);
    ui::Control* popup = menuBar->control(menuBar->controlCount() - 1);
    EXPECT_EQ(popup->parameter(), "addon");
    EXPECT_EQ(Ids(popup->popupBar()), (std::vector<unsigned>{7001, 7002}));
    // Without a template the call fails before it replaces anything: the popup with the same key
    // is still there afterwards.
    EXPECT_FALSE(frame->AddMenuPopup("No menu", nullptr, -1, menumode::TopLevel, "addon"));
    EXPECT_EQ(CountKey(menuBar, "addon"), 1);
    EXPECT_FALSE(frame->AddMenuPopup("Nowhere", &menu, 4242, menumode::After, {}));
}

TEST_F(MenuEditingTest, TheSamplesPopupIsMadeBesideCommand1790OnlyWhereItStands) {
    // The shipped File menu holds 1790 (annotations): a menu without it first.
    for (ControlPlace shipped = FindControlById(menuBar, 1790); shipped.bar;
         shipped = FindControlById(menuBar, 1790))
        shipped.bar->removeControl(shipped.index);
    EXPECT_FALSE(frame->AddMenuCommand("Sample", 7301, 0, menumode::Samples));
    // The popup is not made even on request while there is no 1790 to put it beside.
    EXPECT_EQ(FindOrCreateSamplesMenu(menuBar, true), nullptr);
    ASSERT_TRUE(frame->AddMenuCommand("API", 1790, 1093, menumode::After));
    // The first sample makes the popup, the second finds it and goes in front, which gives the
    // order 7302, 7301.
    ASSERT_TRUE(frame->AddMenuCommand("Sample", 7301, 0, menumode::Samples));
    ASSERT_TRUE(frame->AddMenuCommand("Sample 2", 7302, 0, menumode::Samples));
    ui::CommandBar* samples = FindOrCreateSamplesMenu(menuBar, false);
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(Ids(samples), (std::vector<unsigned>{7302, 7301}));
    const ControlPlace api = FindControlById(menuBar, 1790);
    // The popup stands at the end of the bar that holds 1790, not directly behind that command.
    EXPECT_EQ(api.bar->control(api.bar->controlCount() - 1)->popupBar(), samples);
    EXPECT_EQ(CountKey(menuBar, "APISamples"), 1);
}

TEST_F(MenuEditingTest, PendingCommandsWaitForTheLastOfTwoOpenPopups) {
    std::vector<unsigned> sent;
    for (unsigned id : {7401u, 7402u})
        frame->messageMap().onCommand(id, [&sent](unsigned command) { sent.push_back(command); });
    frame->SetPendingMenuCommands({7401, 0}, {7402, 0});
    // Openings and closings are counted: after two openings the first closing leaves one popup
    // open, so nothing may be sent yet.
    frame->send(ui::msg::BarsPopupOpened);
    frame->send(ui::msg::BarsPopupOpened);
    frame->send(ui::msg::BarsPopupClosed);
    EXPECT_TRUE(sent.empty());
    frame->send(ui::msg::BarsPopupClosed);
    // The first command arrives within the closing message itself; the second is posted and is
    // still under way here.
    EXPECT_EQ(sent, std::vector<unsigned>{7401});
    QApplication::processEvents(); // the posted one
    ui::drainPostedMessages();
    EXPECT_EQ(sent, (std::vector<unsigned>{7401, 7402}));
    frame->send(ui::msg::BarsPopupClosed); // disarmed: nothing more
    EXPECT_EQ(sent.size(), 2u);
}

TEST(PruneMenu, KeepsTheListedCommandsAndNoStraySeparator) {
    using Item = platform::PopupMenuItem;
    const Item sep{};
    // Separators stand at both ends, doubled, and inside a submenu, so that removing commands
    // leaves strays of each kind.
    std::vector<Item> menu = {sep,
                              {1, "a"},
                              sep,
                              sep,
                              {2, "b"},
                              {3, "c"},
                              sep,
                              {0, "sub", true, false, {{4, "d"}, sep, {5, "e"}}},
                              {0, "gone", true, false, {{6, "f"}}},
                              sep};
    // The leading and trailing separators go, the pair between 1 and 3 becomes one, "sub" keeps
    // just 5, and "gone" disappears with its last command.
    PruneMenu(menu, {1, 3, 5});
    std::vector<unsigned> ids;
    for (const Item& item : menu)
        ids.push_back(item.items.empty() ? item.id : 1000 + unsigned(item.items.size()));
    // A submenu has id 0 like a separator, so it is written as 1000 plus its item count: 1001 is
    // "sub" with one item left.
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 0, 3, 0, 1001}));
    EXPECT_EQ(menu.back().items.front().id, 5u);
}

// Adds a document with five undo steps and a toolbar whose first two controls are the undo and
// redo lists. The document is a member, so it still exists when TearDown destroys the frame.
struct UndoListTest : MenuEditingTest {
    void SetUp() override {
        MenuEditingTest::SetUp();
        // Has to follow the base SetUp, which replaces the whole host and would drop this
        // callback.
        GetFrameHost().ActiveDocument = [this] { return &doc; };
        doc.GetDrawing().addPage("Sheet 1", 297, 210);
        for (double r : {1.0, 2.0, 3.0, 4.0}) {
            // One block for each circle makes it one step with a name of its own; adding the page
            // before is a step too.
            doc.GetDrawing().beginUndoBlock(QStringLiteral("Circle %1").arg(r));
            doc.GetDrawing().addElement(0, {}, DrawingCircle{{50, 50}, r});
            doc.GetDrawing().endUndoBlock();
        }
        bar = frame->commandBars()->addToolBar("Standard", 7);
        bar->setButtons({CUndoListPopup::kUndo, CUndoListPopup::kRedo});
        undo = dynamic_cast<CUndoListPopup*>(bar->control(0));
        ASSERT_NE(undo, nullptr);
    }
    // Reads page 0, so a test may not undo the fifth step, which added that page.
    int Circles() { return int(doc.GetDrawing().page(0).elements.size()); }
    CVek32Doc doc;
    ui::CommandBar* bar = nullptr;
    CUndoListPopup* undo = nullptr;
};

TEST_F(UndoListTest, PointingAtTheThirdLineSelectsThreeAndAClickUndoesThree) {
    EXPECT_EQ(bar->control(1)->type(), ui::ControlType::SplitButtonPopup);
    undo->OnListOpened();
    QListWidget* list = undo->List()->listBox();
    ASSERT_EQ(list->count(), 5);                  // four circles and the page
    EXPECT_EQ(list->item(0)->text(), "Circle 4"); // the next step first
    EXPECT_EQ(undo->List()->selectedCount(), 0);
    // Stands for the mouse moving onto the third line. Selection runs from the top to that line,
    // so index 2 means three steps.
    emit list->itemEntered(list->item(2));
    EXPECT_EQ(undo->List()->selectedCount(), 3);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(3)->isSelected());
    EXPECT_NE(undo->CountLabel()->label()->text().indexOf("3"), -1);
    // Undoes circles 4, 3 and 2, which leaves one and gives the redo list its three lines.
    emit list->itemClicked(list->item(2));
    EXPECT_EQ(Circles(), 1);

    // The button itself does one step.
    auto* redo = static_cast<CUndoListPopup*>(bar->control(1));
    redo->OnListOpened();
    EXPECT_EQ(redo->List()->listBox()->count(), 3);
    frame->send(ui::msg::Command, CUndoListPopup::kRedo);
    EXPECT_EQ(Circles(), 2);
}

TEST_F(UndoListTest, TheListsAreMadeOnlyOnToolbarsAndOpeningEmptiesThem) {
    EXPECT_EQ(dynamic_cast<CUndoListPopup*>(
                  FindControlById(menuBar, CUndoListPopup::kUndo)
                      .bar->control(FindControlById(menuBar, CUndoListPopup::kUndo).index)),
              nullptr);
    undo->OnListOpened();
    // Selects two lines, so that the 0 after the second opening shows a real reset.
    emit undo->List()->listBox()->itemEntered(undo->List()->listBox()->item(1));
    undo->OnListOpened();
    EXPECT_EQ(undo->List()->selectedCount(), 0);
    EXPECT_NE(undo->CountLabel()->label()->text().indexOf("0"), -1);
}

// The list and its count are made when their popup first opens; the list shows there as high as
// its lines, and a popup opened with no drawing still shows one empty line.
TEST_F(UndoListTest, TheOpenedPopupShowsTheListAsHighAsItsLines) {
    struct Case {
        const char* label;
        bool withDocument;
        int lines;
    } cases[] = {{"steps", true, 5}, {"no drawing", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The callback stays replaced, so the case without a document has to come last.
        if (!c.withDocument)
            GetFrameHost().ActiveDocument = [] { return static_cast<CVek32Doc*>(nullptr); };
        // A new button for each case, because the list is made at the first opening and would
        // otherwise carry over.
        auto* button = static_cast<CUndoListPopup*>(
            bar->addControl(ui::ControlType::SplitButtonPopup, CUndoListPopup::kUndo));
        QMenu* menu = button->popupBar()->menu();
        menu->popup(QPoint(10, 10));
        QListWidget* list = button->List()->listBox();
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->count(), c.withDocument ? c.lines : 0);
        // An empty list has no row to measure, so the height of one line is taken from the font.
        const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 2;
        EXPECT_EQ(list->height(), c.lines * row + 2 * list->frameWidth());
        EXPECT_EQ(list->width(), CUndoListPopup::kListWidth);
        // The menu has to reserve at least the list's height, or the list would overlap the count
        // below it.
        EXPECT_GE(menu->actionGeometry(button->List()->action()).height(), list->height());
        // The count below it, made with its popup, keeps its own width.
        QLabel* count = button->CountLabel()->label();
        EXPECT_TRUE(count->isVisible());
        EXPECT_EQ(count->width(), CUndoListPopup::kLabelWidth);
        // With a document the count starts at 0; without one the text shows no number 0 at all.
        EXPECT_EQ(count->text().contains('0'), c.withDocument);
        menu->close();
    }
}

} // namespace
