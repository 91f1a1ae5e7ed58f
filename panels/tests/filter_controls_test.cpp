// Selection-filter buttons and the popup item that lists the kernel's filter sets.
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/filter_sets.h"
#include "panel_fixture.h"
#include "panels/filter_controls.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/tests/mouse_gestures.h"

namespace {

// Records whether the view heard of a double click when the command came.
class DoubleClickFrame : public RecordingFrame {
public:
    // The flag is read before the base class handles the command, while the sender is still inside
    // its call. The test expects it to be clear again once the double click is over, so a later
    // read would miss it. One entry is added per command.
    bool OnCommand(ui::WParam wParam, ui::LParam lParam) override {
        doubleClicked.push_back(CZRView::IsFilterDoubleClicked());
        return RecordingFrame::OnCommand(wParam, lParam);
    }
    std::vector<bool> doubleClicked;
};

TEST(FilterControlButton, ADoubleClickSendsTheCommandWithTheFlagSetAndLeavesItClear) {
    DoubleClickFrame frame;
    ASSERT_TRUE(frame.createFrame(QStringLiteral("Test")));
    ui::CommandBars* bars = frame.initCommandBars(nullptr);
    ui::setMainWindow(&frame);
    ui::CommandBar* bar = bars->addToolBar(QStringLiteral("Bar"), 7);
    // Ids 964 to 978 map to commands by adding 884: 964 gives 1848, 970 gives 1854 and 978 gives
    // 1862. Ids outside that range, such as 0 and 979, give command 0.
    const struct {
        unsigned id;
        unsigned command;
    } cases[] = {{970, 1854}, {964, 1848}, {978, 1862}, {0, 0}, {979, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CFilterControlButton(bar, c.id).CommandId(), c.command) << c.id;
    // The test keeps its own shared pointer, because it needs the button again after the bar has
    // taken it: for its widget and for the property exchange.
    auto shown = std::make_shared<CFilterControlButton>(bar, 970);
    ASSERT_NE(bar->insertControl(shown), nullptr);
    frame.widget()->show();
    QToolButton* widget = testmouse::ButtonOf(*shown);
    ASSERT_NE(widget, nullptr);
    // The click the double click begins with, then the double click itself.
    testmouse::DoubleClick(widget);
    // A double click sends the command twice, once for its opening click with the flag clear and
    // once for the double click with the flag set.
    EXPECT_EQ(frame.commands, (std::vector<unsigned>{1854, 1854}));
    EXPECT_EQ(frame.doubleClicked, (std::vector<bool>{false, true}));
    EXPECT_FALSE(CZRView::IsFilterDoubleClicked());

    auto stored = ui::PropExchange::forStoring(QStringLiteral("Control"));
    shown->DoPropExchange(*stored);
    auto loaded = ui::PropExchange::fromXml(stored->toXml(), QStringLiteral("Control"));
    // Built with id 0, which has command 0, so 1854 can come only from the stored properties.
    CFilterControlButton restored(bar, 0);
    restored.DoPropExchange(*loaded);
    EXPECT_EQ(restored.CommandId(), 1854u);
    // The frame lives on this stack, so it must stop being the main window before it is destroyed.
    ui::setMainWindow(nullptr);
}

class FilterSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.createFrame(QStringLiteral("Test")));
        bars = frame.initCommandBars(nullptr);
        popup = bars->createPopup();
        popup->addControl(ui::ControlType::Button, 1115);
        // The placeholder stands at index 1 between two ordinary buttons, so the tests can see
        // that listed sets go after it and before 1117.
        placeholder = popup->insertControl(std::make_shared<CFilterConfigurationControl>(popup.get()));
        placeholder->setBeginGroup(true);
        popup->addControl(ui::ControlType::Button, 1117);
    }
    // The manager is one shared instance, so the sets must be put back or they would leak into
    // later tests.
    void TearDown() override { CZRFilterSetManager::Instance().SetSets(saved); }
    void UseSets(int count) {
        std::vector<CZRFilterSetManager::FilterSet> sets;
        for (int i = 0; i < count; ++i)
            sets.push_back({QStringLiteral("Set %1").arg(i), {i % 5}});
        CZRFilterSetManager::Instance().SetSets(sets);
    }
    std::vector<unsigned> Ids() const {
        std::vector<unsigned> ids;
        for (int i = 0; i < popup->controlCount(); ++i)
            ids.push_back(popup->control(i)->id());
        return ids;
    }
    // Initialised when the fixture is constructed, before any test calls UseSets, so it holds the
    // sets as they were.
    std::vector<CZRFilterSetManager::FilterSet> saved = CZRFilterSetManager::Instance().Sets();
    RecordingFrame frame;
    ui::CommandBars* bars = nullptr;
    // Declared after the frame, so it is destroyed first, while the frame whose command bars
    // created it still exists.
    std::unique_ptr<ui::CommandBar> popup;
    ui::Control* placeholder = nullptr;
};

TEST_F(FilterSetsTest, EachLayoutListsTheSetsAfterThePlaceholderAtMostTwentyEight) {
    // All cases run on the same popup, so their order matters: going from 30 sets to none and then
    // to 2 shows that each layout removes the items of the one before.
    const struct {
        int sets;
        int listed;
    } cases[] = {{3, 3}, {30, 28}, {0, 0}, {2, 2}};
    for (const auto& c : cases) {
        UseSets(c.sets);
        placeholder->onBarLayout();
        const std::vector<unsigned> ids = Ids();
        // Three controls are fixed: two buttons and the placeholder. With 30 sets the popup
        // therefore holds 3 + 28 = 31.
        ASSERT_EQ(ids.size(), 3u + c.listed) << c.sets;
        EXPECT_EQ(ids.front(), 1115u);
        EXPECT_EQ(ids.back(), 1117u);
        for (int i = 0; i < c.listed; ++i) {
            // Index 0 is button 1115 and index 1 the placeholder, so set i stands at 2 + i with id
            // 1872 + i. The last possible one, i = 27, has id 1899.
            ui::Control* item = popup->control(2 + i);
            EXPECT_EQ(item->id(), 1872u + i);
            EXPECT_EQ(item->caption(), QStringLiteral("Set %1").arg(i));
            EXPECT_EQ(item->beginGroup(), i == 0);
        }
        EXPECT_FALSE(placeholder->isVisible());
    }
}

TEST_F(FilterSetsTest, InCustomizeModeThePlaceholderShowsAsOneItemAndListsNoSet) {
    UseSets(4);
    // This first layout lists the four sets, so the one in customize mode has items to take away.
    placeholder->onBarLayout();
    bars->setCustomizeMode(true);
    placeholder->onBarLayout();
    EXPECT_EQ(Ids(), (std::vector<unsigned>{1115, 2438, 1117}));
    EXPECT_TRUE(placeholder->isVisible());
    bars->setCustomizeMode(false);
}

TEST_F(FilterSetsTest, OnAToolbarThePlaceholderExpandsToNothing) {
    UseSets(4);
    ui::CommandBar* bar = bars->addToolBar(QStringLiteral("Bar"), 7);
    auto* onBar = bar->insertControl(std::make_shared<CFilterConfigurationControl>(bar));
    onBar->onBarLayout();
    // The bar still holds just the placeholder: sets are listed in a popup and not on a toolbar,
    // which is also why a drop is accepted on the one and refused on the other.
    EXPECT_EQ(bar->controlCount(), 1);
    EXPECT_FALSE(CFilterConfigurationControl::AcceptsDropOnto(*bar));
    EXPECT_TRUE(CFilterConfigurationControl::AcceptsDropOnto(*popup));
}

TEST(FilterSetManager, AMenuCommandActivatesItsSetAndOthersAreRefused) {
    auto& manager = CZRFilterSetManager::Instance();
    const auto saved = manager.Sets();
    manager.SetSets({{"A", {0}}, {"B", {1}}});
    // The set's index is the command less 1872, so 1873 activates set 1. With two sets 1874 is one
    // too far and 1871 falls before the first; a refused command leaves the active set as it was.
    EXPECT_TRUE(manager.Activate(1873));
    EXPECT_EQ(manager.ActiveSet(), 1);
    EXPECT_FALSE(manager.Activate(1874));
    EXPECT_FALSE(manager.Activate(1871));
    EXPECT_EQ(manager.ActiveSet(), 1);
    manager.SetSets(saved);
}

} // namespace
