// The built-in toolbars and the tabbed main bar: what each edition gets, how the bar follows the
// active view, its options, shortcuts, tear-off and layout.

#include "frame/default_toolbars.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/frame_runtime_classes.h"
#include "frame/main_frame.h"
#include "frame/zr_command_bars.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/prop_exchange.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Reduces the groups to their record numbers without sorting, so a comparison checks the order as
// well as the choice.
std::vector<int> Records(const std::vector<DefaultToolBarGroup>& groups) {
    std::vector<int> records;
    for (const auto& g : groups)
        records.push_back(g.record);
    return records;
}

} // namespace

TEST(DefaultToolBars, EachEditionGetsItsRecordsInTableOrder) {
    struct Case {
        unsigned edition;
        std::vector<int> records;
    };
    // Edition 0 matches no record and gives no groups at all, so the inner loop has nothing to
    // check for it.
    const Case cases[] = {
        {0, {}},
        {1, {0, 1, 2, 11, 14, 19, 20, 22, 23}},
        {8, {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {256, {0, 4, 6, 7, 9, 10, 21, 22, 23}},
        {512, {0, 5, 6, 7, 21, 22, 23}},
        {1024, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        const auto groups = BuildDefaultToolBars(c.edition);
        EXPECT_EQ(Records(groups), c.records);
        for (const auto& g : groups) {
            const bool tab = g.Desc().kind == toolbarkind::MainBarTab;
            // The next check indexes into the commands, so an empty group has to stop the test
            // here.
            ASSERT_FALSE(g.commands.empty());
            // A tab of the main bar starts with the mode popup and a separator, and no other kind
            // of bar may. The second element is read only if the first is the mode popup, so a
            // group with a single ordinary command is not read past its end.
            EXPECT_EQ(g.commands[0] == kModePopupCommand && g.commands[1] == 0, tab) << g.record;
        }
    }
}

TEST(DefaultToolBars, CommandsFollowTheirOwnEditionMasks) {
    const auto one = BuildDefaultToolBars(1);
    // The database tab of edition 1: no prototype command, which needs the 3D editions.
    const auto& database = one[5];
    // Index 5 holds record 19 in edition 1, whose records begin 0, 1, 2, 11, 14, 19. If the table
    // changes, this stops the test before it compares the wrong group.
    ASSERT_EQ(database.record, 19);
    EXPECT_EQ(std::vector<unsigned>(database.commands.begin(), database.commands.begin() + 4),
              (std::vector<unsigned>{1075, 0, 1065, 1072}));
    // Only edition 8 gets the 13 commands of the compatible tab that carry its own mask.
    auto compatible = [](unsigned edition) {
        // The size is returned from inside the loop because the groups are a temporary that lives
        // only as long as the loop. An edition without record 20 counts as 0.
        for (const auto& g : BuildDefaultToolBars(edition))
            if (g.record == 20)
                return g.commands.size();
        return std::size_t{0};
    };
    EXPECT_EQ(compatible(8) - compatible(4), 13u);
    // The View toolbar leaves out the 3D view commands in edition 1.
    const auto& view = one.back();
    // Both editions end with record 23, the View toolbar, which is why back() finds it in each.
    EXPECT_EQ(std::count(view.commands.begin(), view.commands.end(), 1322u), 0);
    const auto eight = BuildDefaultToolBars(8);
    EXPECT_EQ(std::count(eight.back().commands.begin(), eight.back().commands.end(), 1322u), 1);
}

TEST(DefaultToolBars, ARecordThatContributesNothingLeavesItsGroupToTheNext) {
    DefaultToolBarDesc empty{u"E", 0, nullptr, 1, true, toolbarkind::Top, 0xFF, {{1, 0x100}}};
    std::vector<unsigned> commands;
    // The only command has the mask 0x100, and 0x100 & 1 is 0, so nothing is added, not even a
    // separator. The same vector then goes on to the next record.
    FillDefaultToolBarCommands(empty, commands, 1);
    EXPECT_TRUE(commands.empty());
    DefaultToolBarDesc tab{
        u"T", 0, nullptr, 1, true, toolbarkind::MainBarTab, 0xFF, {{7, 1}, {0, 1}, {8, 2}}};
    // With edition 1 the commands 7 and 0 pass their masks, while 8 fails because 2 & 1 is 0. The
    // tab's own start of 1075 and 0 comes before them, giving 1075, 0, 7, 0. The separator stays
    // although nothing follows it.
    FillDefaultToolBarCommands(tab, commands, 1);
    EXPECT_EQ(commands, (std::vector<unsigned>{1075, 0, 7, 0}));
}

namespace {

// Lets a test choose the edition and the screen width before the frame exists, then drives the bar
// through the frame's messages. The usual course is Make(), perhaps OpenDrawing(), a command or a
// change to the view, and then Idle(), since the bar moves to the view's set only on idle.
// Options, default command sets and toolbars are shared by the whole process, so SetUp and
// TearDown put them back.
struct MainBarFixture : ::testing::Test {
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        GetOptions().SetInt(opt::WorkplaneSketchSet, 0);
        CZRTabToolBar::SetDefaultCommandSet(2, commandset::ThreeD());
    }
    void TearDown() override {
        // The documents go first because their views live in the frame, and the pending events are
        // handled before the frame is destroyed.
        documents.CloseAllDocuments();
        QApplication::processEvents();
        frame.reset();
        ui::setMainWindow(nullptr);
        ResetDefaultToolBars();
        CZRTabToolBar::SetDefaultCommandSet(2, commandset::ThreeD());
    }
    // Can be called several times in a test. Callers reset the old frame first, since the
    // assignment below would otherwise build the new one beside it.
    void Make(unsigned edition, int screenWidth = 1024) {
        ResetDefaultToolBars();
        // The value is captured by copy because the hook is still called after Make() has
        // returned.
        GetFrameHost().EditionCode = [edition] { return edition; };
        GetFrameHost().PrimaryScreenWidth = [screenWidth] { return screenWidth; };
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
        frame->mainWidget()->resize(1280, 900);
        frame->mainWidget()->show();
        // The document manager outlives the frames, so a second Make() must not add the template
        // again.
        if (!templateAdded)
            documents.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        templateAdded = true;
    }
    CZRTabToolBar* Bar() const { return GetMainBar(frame->commandBars()); }
    void Idle() {
        QApplication::processEvents();
        // Idle processing is what makes the bar follow the active view, so a test calls this after
        // each change it wants the bar to notice.
        frame->send(ui::msg::IdleUpdateCmdUi, 1);
    }
    QUuid Selected() const {
        // Starts out null, so a tab without a command set does not compare equal to a real one.
        QUuid set;
        Bar()->GetTabCommandSet(Bar()->selectedTab(), set);
        return set;
    }
    // Gives null if the sample does not open or its active view is not a tab view, which most
    // callers assert.
    CZRTabView* OpenDrawing() {
        auto* doc = dynamic_cast<CVek32Doc*>(documents.OpenDocumentFile(SAMPLES_DIR "/Bracket.grb"));
        QApplication::processEvents();
        return doc ? dynamic_cast<CZRTabView*>(ZRGetActiveView()) : nullptr;
    }
    ui::CommandUpdate Update(unsigned id) const {
        ui::CommandUpdate update(id);
        // Asks for the command's state by the frame's own route without carrying the command out.
        ui::routeUpdate(*frame, update);
        return update;
    }
    std::vector<QString> ShownButtons() const {
        std::vector<QString> shown;
        for (int i = 0; i < Bar()->controlCount(); ++i)
            if (Bar()->control(i)->action()->isVisible())
                shown.push_back(Bar()->control(i)->category());
        return shown;
    }

    CWSDocManager documents;
    bool templateAdded = false;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(MainBarFixture, EachEditionBuildsItsBarsWithTheirDocksAndShortcuts) {
    struct Case {
        unsigned edition;
        int tabs;
        std::vector<std::pair<unsigned, int>> shortcuts; // tab command, key
    };
    // Keys go with the tab commands and not with fixed positions: command 3002 has the key 1 in
    // editions 1 and 8 but 2 in edition 256.
    const Case cases[] = {
        {1, 7, {{3001, '2'}, {3002, '1'}}},
        {8, 17, {{3001, '2'}, {3002, '1'}, {3003, '3'}}},
        {256, 6, {{3002, '2'}, {3003, '3'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        Make(c.edition);
        ASSERT_NE(Bar(), nullptr);
        EXPECT_EQ(Bar()->barId(), 1000u);
        EXPECT_EQ(Bar()->tabCount(), c.tabs);
        std::vector<std::pair<unsigned, int>> shortcuts;
        // The commands 3000 to 3199 are taken as tab commands, numbered 3000 plus the tab's index.
        // The other accelerators of the frame are passed over.
        for (const ui::Accelerator& a : frame->commandBars()->shortcuts().accelerators())
            if (a.command >= 3000 && a.command < 3200) {
                EXPECT_EQ(a.modifiers, Qt::ControlModifier);
                shortcuts.emplace_back(a.command, static_cast<int>(a.key));
            }
        // The order within the accelerator table does not matter here, so both sides are compared
        // sorted by command.
        std::sort(shortcuts.begin(), shortcuts.end());
        EXPECT_EQ(shortcuts, c.shortcuts);
        QMainWindow* w = frame->mainWidget();
        ui::CommandBar* view = frame->commandBars()->findBar(1063);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(w->toolBarArea(view->toolBar()), Qt::RightToolBarArea);
        EXPECT_TRUE(view->isBarVisible());
        EXPECT_EQ(w->toolBarArea(Bar()->toolBar()), Qt::TopToolBarArea);
        // Not every edition need have these bars, so one that is absent is accepted; one that is
        // there must start hidden.
        for (unsigned hidden : {1065u, 1070u})
            if (ui::CommandBar* bar = frame->commandBars()->findBar(hidden))
                EXPECT_FALSE(bar->isBarVisible()) << hidden;
        // Everything is taken down before the next edition's frame is made.
        documents.CloseAllDocuments();
        frame.reset();
    }
    Make(0);
    EXPECT_EQ(Bar(), nullptr) << "no edition, no main bar";
    EXPECT_FALSE(Update(1067).enabled());
}

TEST_F(MainBarFixture, LargeIconsOnlyAboveTheWidthOf1280) {
    // The limit itself still counts as small: 1280 gives icons of 16, and 1281 gives 24.
    for (auto [width, large] : {std::pair{1280, false}, {1281, true}}) {
        SCOPED_TRACE(width);
        Make(8, width);
        EXPECT_EQ(frame->commandBars()->largeIcons(), large);
        EXPECT_EQ(frame->commandBars()->findBar(1063)->toolBar()->iconSize().width(), large ? 24 : 16);
        // On a wide screen the command for large icons shows as checked but cannot be changed. The
        // fallback of -1 makes an unset check state fail and not pass as unchecked.
        const ui::CommandUpdate update = Update(1221);
        EXPECT_EQ(update.enabled(), !large);
        EXPECT_EQ(update.check().value_or(-1), large ? 1 : 0);
        frame.reset();
    }
}

TEST_F(MainBarFixture, TheBarFollowsTheViewAndTheUsersChoiceInIt) {
    Make(8);
    Idle();
    EXPECT_EQ(Selected(), commandset::Startup()) << "no drawing: the startup set, though its tab is hidden";
    CZRTabView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    Idle();
    EXPECT_EQ(Selected(), commandset::TwoD());
    // Expects every shown button to carry the selected tab's caption. With no buttons both sides
    // would be empty and equal, so the next check is needed as well.
    EXPECT_EQ(ShownButtons(),
              std::vector<QString>(ShownButtons().size(), Bar()->tab(Bar()->selectedTab()).caption));
    EXPECT_FALSE(ShownButtons().empty());
    // Ctrl+3 chooses the 3D tab in this drawing; it stays there.
    frame->send(ui::msg::Command, 3003);
    Idle();
    EXPECT_EQ(Selected(), commandset::ThreeD());
    // The choice is stored in the view too, and that is what brings the bar back to this set on
    // later idle updates.
    EXPECT_EQ(view->GetMainBarCommandSet(), commandset::ThreeD());
    // The fallbacks are the opposite of what is expected, so a command that sets no radio state
    // fails both checks.
    EXPECT_TRUE(Update(3003).radio().value_or(false));
    EXPECT_FALSE(Update(3001).radio().value_or(true));
    // Lock holds the bar on its set whatever the view wants.
    frame->send(ui::msg::Command, 1123);
    // The view now wants the 2D set while the bar is locked. The wish is kept, not lost: after
    // unlocking, the next idle update follows it.
    view->SetMainBarCommandSet(commandset::TwoD());
    Idle();
    EXPECT_EQ(Selected(), commandset::ThreeD());
    frame->send(ui::msg::Command, 1123);
    EXPECT_EQ(Bar()->DefaultState(), commandset::Startup()) << "unlocked: the no-view default";
    Idle();
    EXPECT_EQ(Selected(), commandset::TwoD());
}

TEST_F(MainBarFixture, AWorkplaneTabChosenInADrawingChoosesWhichWorkplaneSetItShows) {
    Make(8);
    // Tab positions depend on the edition, so both are looked up by command set and turned into
    // commands by adding 3000.
    const int plane = Bar()->FindCommandSet(commandset::Workplane());
    const int sketch = Bar()->FindCommandSet(commandset::WorkplaneSketch());
    ASSERT_GE(plane, 0);
    ASSERT_GE(sketch, 0);
    const auto tabCommand = [](int tab) { return 3000u + unsigned(tab); };
    frame->send(ui::msg::Command, tabCommand(sketch));
    EXPECT_EQ(GetOptions().GetInt(opt::WorkplaneSketchSet), 0) << "no drawing view: the option stays";
    ASSERT_TRUE(OpenDrawing());
    // Choosing the sketch tab sets the option to 1 and the plane tab sets it back to 0. The last
    // row starts from 1 and picks the 2D tab, which belongs to neither set, so the option has to
    // stay 1.
    const struct {
        int tab;
        int option;
    } cases[] = {{sketch, 1}, {plane, 0}, {sketch, 1}, {Bar()->FindCommandSet(commandset::TwoD()), 1}};
    for (const auto& c : cases) {
        frame->send(ui::msg::Command, tabCommand(c.tab));
        EXPECT_EQ(Bar()->selectedTab(), c.tab);
        EXPECT_EQ(GetOptions().GetInt(opt::WorkplaneSketchSet), c.option) << c.tab;
    }
}

TEST_F(MainBarFixture, TheViewRulesChooseTheSet) {
    struct Case {
        const char* what;
        bool drawing;
        bool workplane;
        int option306;
        QUuid remembered;
        std::optional<MainBarSwitchHistory::Entry> history;
        bool lock;
        QUuid wanted;
        QUuid kept;
    };
    const QUuid weld = QUuid::fromString(QLatin1String("{D1874427-7B71-42E1-A091-012CCE14C70E}"));
    // In a 2D view on a workplane, option 0 gives Workplane and 1 gives WorkplaneSketch; in a 3D
    // view it is the other way round. A remembered set wins over these rules, a history entry wins
    // over the remembered set, and a lock keeps the bar's own default. Only the history row tells
    // wanted and kept apart: the entry's second set is wanted, its first is kept.
    const Case cases[] = {
        {"2D", true, false, 0, {}, {}, false, commandset::TwoD(), commandset::TwoD()},
        {"2D workplane", true, true, 0, {}, {}, false, commandset::Workplane(), commandset::Workplane()},
        {"2D workplane, 306",
         true,
         true,
         1,
         {},
         {},
         false,
         commandset::WorkplaneSketch(),
         commandset::WorkplaneSketch()},
        {"3D", false, false, 0, {}, {}, false, commandset::ThreeD(), commandset::ThreeD()},
        {"3D workplane",
         false,
         true,
         0,
         {},
         {},
         false,
         commandset::WorkplaneSketch(),
         commandset::WorkplaneSketch()},
        {"3D workplane, 306",
         false,
         true,
         1,
         {},
         {},
         false,
         commandset::Workplane(),
         commandset::Workplane()},
        {"remembered", true, true, 0, weld, {}, false, weld, weld},
        {"history", true, false, 0, weld,
         MainBarSwitchHistory::Entry{commandset::TwoD(), commandset::Sketch()}, false, commandset::Sketch(),
         commandset::TwoD()},
        {"locked", true, false, 0, weld, {}, true, commandset::Startup(), commandset::Startup()},
    };
    Make(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A view without a document is enough, because the rules look only at the view's own
        // state, the option and the bar.
        CZRView view(nullptr, c.drawing);
        view.SetWorkplane(c.workplane);
        view.SetMainBarCommandSet(c.remembered);
        if (c.history)
            view.GetMainBarSwitchHistory().Push(*c.history);
        GetOptions().SetInt(opt::WorkplaneSketchSet, c.option306);
        // The pass through the unlocked state brings the bar's default back to the startup set,
        // which the locked row expects. The last call leaves the bar as the row asks.
        Bar()->SetLock(c.lock);
        Bar()->SetLock(false);
        Bar()->SetLock(c.lock);
        const ViewCommandSets sets = Bar()->GetViewCommandSets(&view);
        EXPECT_EQ(sets.wanted, c.wanted);
        EXPECT_EQ(sets.kept, c.kept);
    }
    EXPECT_EQ(CZRTabToolBar::GetDefaultCommandSetForView(nullptr), commandset::ThreeD());
    // Index 5 is not taken: the call gives back 3, and the default stored under 2 is unchanged.
    EXPECT_EQ(CZRTabToolBar::SetDefaultCommandSet(5, commandset::TwoD()), 3);
    EXPECT_EQ(CZRTabToolBar::DefaultCommandSet(2), commandset::ThreeD());
}

// A hidden tab's buttons are made when its tab first shows: its shortcut chooses it, and then
// each of its shown controls stands on the bar as a button in the state its update gives.
TEST_F(MainBarFixture, AHiddenTabsShortcutShowsItsButtonsUpToDate) {
    Make(8);
    ASSERT_NE(OpenDrawing(), nullptr);
    Idle();
    ASSERT_EQ(Selected(), commandset::TwoD());
    // Goes in as a key press through PreTranslateMessage and not as command 3003, so the shortcut
    // table is tested along with the switch.
    const ui::Message ctrl3{ui::msg::KeyDown, '3', 0, ui::KeyInput{0, int(Qt::ControlModifier)}};
    EXPECT_TRUE(frame->PreTranslateMessage(ctrl3));
    Idle();
    ASSERT_EQ(Selected(), commandset::ThreeD());
    auto* host = qobject_cast<QToolBar*>(Bar()->controlHost());
    const QString shown = Bar()->tab(Bar()->selectedTab()).caption;
    int buttons = 0;
    for (int i = 0; i < Bar()->controlCount(); ++i) {
        ui::Control* c = Bar()->control(i);
        // The bar holds the controls of all tabs at once, so those of other tabs and the hidden
        // ones are skipped.
        if (c->category() != shown || !c->isVisible())
            continue;
        SCOPED_TRACE(c->id());
        // QToolBar gives no widget for an action that has not been added to it, so null here means
        // that the button was never made.
        QWidget* button = host->widgetForAction(c->action());
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisibleTo(host));
        // Separators have the id 0, popups have no command state of their own to compare, and
        // controls flagged ManualUpdate do not follow the routed update.
        if (c->id() != 0 && c->type() != ui::ControlType::Popup &&
            !(c->flags() & ui::controlflag::ManualUpdate))
            EXPECT_EQ(button->isEnabled(), Update(c->id()).enabled());
        ++buttons;
    }
    // Guards against a loop that skipped every control and so checked nothing.
    EXPECT_GT(buttons, 1);
}

TEST_F(MainBarFixture, TabsOfOneSetAndTheTabStripOff) {
    Make(8);
    const QUuid weld = QUuid::fromString(QLatin1String("{D1874427-7B71-42E1-A091-012CCE14C70E}"));
    Bar()->AddCommandSet(QStringLiteral("Weld again"), {1085}, weld, true);
    // Two tabs now carry this set. FindCommandSet gives the first of them, while the idle switch
    // below settles on the last, so the two must not be taken for the same lookup.
    const int first = Bar()->FindCommandSet(weld);
    ASSERT_GE(first, 0);
    EXPECT_LT(first, Bar()->tabCount() - 1) << "the earlier tab is found";
    CZRTabView* view = OpenDrawing();
    view->SetMainBarCommandSet(weld);
    Idle();
    EXPECT_EQ(Bar()->selectedTab(), Bar()->tabCount() - 1) << "idle switching takes the later tab";
    // Tabs off: a plain bar with the selected set's buttons.
    frame->send(ui::msg::Command, 1067);
    EXPECT_FALSE(Bar()->IsShowTabs());
    EXPECT_FALSE(Bar()->tabBar()->isVisibleTo(Bar()->toolBar()));
    // With the strip off no tab counts as shown, although one is still selected and its buttons
    // stay on the bar.
    for (int i = 0; i < Bar()->tabCount(); ++i)
        EXPECT_FALSE(Bar()->isTabShown(i));
    EXPECT_FALSE(ShownButtons().empty());
    frame->send(ui::msg::Command, 1067);
    EXPECT_TRUE(Bar()->tabBar()->isVisibleTo(Bar()->toolBar()));
    // Turning the strip back on restores each tab's own visibility and does not simply show them
    // all: the startup tab was hidden before and stays so.
    EXPECT_FALSE(Bar()->isTabShown(Bar()->FindCommandSet(commandset::Startup()))) << "hidden, not kept";
    EXPECT_TRUE(Bar()->isTabShown(first));
}

TEST_F(MainBarFixture, PromptsPutCaptionsUnderTheIcons) {
    Make(8);
    frame->send(ui::msg::Command, 1126);
    EXPECT_TRUE(Bar()->IsShowPrompts());
    EXPECT_EQ(Update(1126).check().value_or(0), 1);
    // Buttons captioned by their own look (the workplane ones) keep it.
    const auto own = [&](int i) { return Bar()->control(i)->height() > 0; };
    // With prompts on, a control with a height of its own keeps its caption beside the icon, and
    // the rest get theirs below it. After the second 1126 only the rest change, back to the bare
    // icon.
    for (int i = 0; i < Bar()->controlCount(); ++i)
        EXPECT_EQ(Bar()->control(i)->style(),
                  own(i) ? ui::ButtonStyle::IconAndCaption : ui::ButtonStyle::IconAndCaptionBelow);
    frame->send(ui::msg::Command, 1126);
    for (int i = 0; i < Bar()->controlCount(); ++i)
        EXPECT_EQ(Bar()->control(i)->style(),
                  own(i) ? ui::ButtonStyle::IconAndCaption : ui::ButtonStyle::Icon);
}

TEST_F(MainBarFixture, TheModePopupListsTheTabsToChoose) {
    Make(8);
    Idle();
    ui::Control* mode = Bar()->findControl(kModePopupCommand);
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->popupBar(), nullptr);
    // The popup is filled when it is told that it opens. No menu really opens here, so the message
    // is sent by hand with the popup's bar attached.
    frame->send(ui::msg::BarsPopupOpened, 0, 0, mode->popupBar());
    std::vector<QString> texts;
    for (int i = 0; i < mode->popupBar()->controlCount(); ++i)
        texts.push_back(mode->popupBar()->control(i)->caption());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(mode->popupBar()->control(0)->id(), 3000u) << "the selected startup tab is offered";
    // An entry's text is the tab's caption, a tab character and the shortcut; tab 1 has the key 2
    // in this edition.
    EXPECT_EQ(texts[1], Bar()->tab(1).caption + QStringLiteral("\tCtrl+2"));
    EXPECT_EQ(
        std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith("Table"); }), 0)
        << "a hidden tab is not offered";
}

TEST_F(MainBarFixture, TearOffMakesAToolbarOfATabsButtons) {
    Make(8);
    auto user = std::make_unique<platform::ScriptedUserInteraction>();
    // Tearing off runs with No queued as the answer to a prompt, and the bar that results starts
    // with command 1023.
    user->QueueAnswer(platform::DialogResult::No);
    platform::ScopedUserInteraction scoped(std::move(user));
    const int item = Bar()->FindCommandSet(commandset::TwoD());
    // The index is kept for the second attempt at the end. That one fails because the new bar took
    // the tab's caption as its title and is still there.
    ASSERT_TRUE(Bar()->TearOffCommandSet(item));
    const QString caption = Bar()->tab(item).caption;
    ui::CommandBar* torn = nullptr;
    for (ui::CommandBar* bar : frame->commandBars()->bars())
        if (bar->title() == caption)
            torn = bar;
    ASSERT_NE(torn, nullptr);
    EXPECT_EQ(torn->barId(), 0xE800u);
    EXPECT_TRUE(torn->isBarVisible());
    ASSERT_GT(torn->controlCount(), 0);
    EXPECT_EQ(torn->control(0)->id(), 1023u) << "without the file and undo buttons";
    EXPECT_FALSE(Bar()->TearOffCommandSet(item)) << "a bar of that title stands already";
}

TEST_F(MainBarFixture, TheLayoutKeepsTabsAndOptionsAndBadValuesLoadDefaults) {
    Make(8);
    // Tab 4 gets a shortcut, tab 5 is hidden and the bar is locked, so that the layout holds
    // values that differ from the defaults.
    Bar()->SetTabShortcut(4, 'Q', 9);
    Bar()->SetTabVisible(5, false);
    Bar()->SetLock(true);
    auto store = ui::PropExchange::forStoring(QStringLiteral("Bar"));
    Bar()->DoPropExchange(*store);
    QByteArray xml = store->toXml();
    auto load = ui::PropExchange::fromXml(xml, QStringLiteral("Bar"));
    ASSERT_NE(load, nullptr);
    // Loads into a separate bar, so the frame's own stays unchanged as the thing to compare with.
    CZRTabToolBar loaded(frame->commandBars(), 1000);
    loaded.DoPropExchange(*load);
    ASSERT_EQ(loaded.tabCount(), Bar()->tabCount());
    EXPECT_EQ(loaded.Records().size(), static_cast<std::size_t>(Bar()->tabCount()));
    EXPECT_EQ(loaded.GetTabAccelKey(4), 'Q');
    EXPECT_FALSE(loaded.IsTabVisible(5));
    EXPECT_TRUE(loaded.IsLock());
    QUuid set;
    ASSERT_TRUE(loaded.GetTabCommandSet(1, set));
    EXPECT_EQ(set, commandset::TwoD());

    // A broken GUID and a broken value: those two take their defaults, the rest loads.
    xml.replace(commandset::TwoD().toString(QUuid::WithoutBraces).toUpper().toLatin1(), "not-a-guid");
    // The code of Q is 81, so this hits the shortcut set on tab 4 above. Both replacements rely on
    // the exact stored form; if that changes they find nothing, and the checks for a null set and
    // a key of 0 fail.
    xml.replace("AccelKey=\"81\"", "AccelKey=\"eighty\"");
    auto broken = ui::PropExchange::fromXml(xml, QStringLiteral("Bar"));
    ASSERT_NE(broken, nullptr);
    CZRTabToolBar damaged(frame->commandBars(), 1000);
    damaged.DoPropExchange(*broken);
    ASSERT_EQ(damaged.tabCount(), Bar()->tabCount());
    ASSERT_TRUE(damaged.GetTabCommandSet(1, set));
    EXPECT_TRUE(set.isNull());
    EXPECT_EQ(damaged.GetTabAccelKey(4), 0);
    // The damage stays with the one value: the same tab keeps its caption though its key was lost.
    EXPECT_EQ(damaged.tab(4).caption, Bar()->tab(4).caption);

    // Merged into the frame's bar: its tabs, records and options.
    Bar()->SetLock(false);
    // The lock was taken off just before, so it can only return from the loaded bar. The key of
    // tab 4 and the hidden tab 5 were already so on this bar and have to survive the merge.
    Bar()->MergeToolBar(loaded);
    EXPECT_TRUE(Bar()->IsLock());
    EXPECT_EQ(Bar()->GetTabAccelKey(4), 'Q');
    EXPECT_FALSE(Bar()->isTabShown(5));
}

TEST(ToolBarsPopup, RemovingCommandsTakesEmptySubmenusAndStraySeparators) {
    using Item = platform::PopupMenuItem;
    // An empty item is a separator. Without 2 and 3 the submenu holds only a separator and goes as
    // a whole, and 4 goes as well. What remains is \"a\" among separators with nothing left to
    // part, so they go too and one item is left.
    std::vector<Item> menu = {{}, {1, "a"}, {}, {}, {0, "sub", true, false, {{2, "b"}, {}, {3, "c"}}},
                              {}, {4, "d"}, {}};
    RemoveMenuCommands(menu, {2, 3, 4});
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].id, 1u);
}

TEST_F(MainBarFixture, TheToolbarsPopupListsTheBarsSortedAndTogglesOnce) {
    Make(8);
    auto* bars = dynamic_cast<CZRCommandBars*>(frame->commandBars());
    ASSERT_NE(bars, nullptr);
    bars->addToolBar(QStringLiteral("B"), 5001)->setCloseable(true);
    bars->addToolBar(QStringLiteral("A"), 5002)->setCloseable(true);
    bars->addToolBar(QStringLiteral("Fixed"), 5003); // not closeable: never listed
    // Building the popup also sets up which bar each command from 700 on stands for, so it has to
    // come before the toggles below.
    const std::vector<platform::PopupMenuItem> popup = bars->BuildToolBarsPopup();
    ASSERT_FALSE(popup.empty());
    std::vector<QString> titles;
    for (const auto& item : popup.front().items)
        titles.push_back(item.text);
    std::vector<QString> sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(titles, sorted);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), QStringLiteral("Fixed")), 0);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), Bar()->title()), 1);
    for (const auto& item : popup)
        EXPECT_TRUE(item.id != 787 && item.id != 814 && item.id != 785) << "no PDM, no 3D: no such panes";
    EXPECT_TRUE(popup.back().items.size() == 8u) << "the themes last";
    // The position in the list gives the command: the bar at index 3 would be toggled by 703.
    const auto a = std::find(titles.begin(), titles.end(), QStringLiteral("A")) - titles.begin();
    ui::CommandBar* barA = bars->findBar(5002);
    // The bar is made visible first, so that the toggle has a known direction.
    barA->setBarVisible(true);
    frame->send(ui::msg::Command, 700 + static_cast<unsigned>(a));
    EXPECT_FALSE(barA->isBarVisible());
    // The first toggle uses up the popup's list, so the same command now finds no bar to act on
    // and the bar stays hidden.
    frame->send(ui::msg::Command, 700 + static_cast<unsigned>(a));
    EXPECT_FALSE(barA->isBarVisible()) << "a second toggle needs a new popup";
}

TEST_F(MainBarFixture, AnItemOfASplitPopupBecomesItsFaceButASnapIsPosted) {
    Make(8);
    ui::CommandBar* bar = frame->commandBars()->findBar(1063);
    ui::Control* split = bar->addControl(ui::ControlType::SplitButtonPopup, 1098);
    ui::Control* zoom = split->popupBar()->addControl(ui::ControlType::Button, 1104);
    ui::Control* snap = split->popupBar()->addControl(ui::ControlType::Button, 1275);
    // The tooltip becomes the caption of the face, with its ampersand taken out: Zoom &1:1 turns
    // into Zoom 1:1.
    zoom->setTooltip(QStringLiteral("Zoom &1:1"));
    zoom->onExecute();
    EXPECT_EQ(split->id(), 1104u);
    EXPECT_EQ(split->caption(), QStringLiteral("Zoom 1:1"));
    // By now the face is 1104, so an unchanged id shows that executing 1275 did not replace it.
    snap->onExecute();
    EXPECT_EQ(split->id(), 1104u) << "a snap leaves the face alone";
}

TEST_F(MainBarFixture, TheLayoutFileKeepsTheMainBarAndASectionWithoutTabsLeavesItAlone) {
    Make(8);
    const int tabs = Bar()->tabCount();
    Bar()->SetLock(true);
    Bar()->SetTabShortcut(3, 'Q', 9);
    auto store = ui::PropExchange::forStoring(QStringLiteral("Settings"));
    frame->ExchangeLayout(*store, true);
    const QByteArray xml = store->toXml();

    // Both settings are undone first, so that only the layout can bring them back. The same
    // ExchangeLayout call stores or loads depending on the exchange it is given.
    Bar()->SetLock(false);
    Bar()->SetTabShortcut(3, 0, 0);
    auto load = ui::PropExchange::fromXml(xml, QStringLiteral("Settings"));
    ASSERT_NE(load, nullptr);
    frame->ExchangeLayout(*load, true);
    EXPECT_TRUE(Bar()->IsLock());
    EXPECT_EQ(Bar()->GetTabAccelKey(3), 'Q');
    ASSERT_EQ(Bar()->tabCount(), tabs);

    // A damaged file whose main-bar section lost its tabs keeps the bar's own.
    QByteArray cut = xml;
    const qsizetype from = cut.indexOf("<CommandSet0");
    const qsizetype to = cut.indexOf("</TabToolBar>");
    // indexOf gives -1 for text that is not found, so this keeps the removal from running with a
    // bad range. Cutting from the first tab's element up to the closing tag leaves a section that
    // still parses but has no tabs in it.
    ASSERT_TRUE(from > 0 && to > from);
    cut.remove(from, to - from);
    auto damaged = ui::PropExchange::fromXml(cut, QStringLiteral("Settings"));
    ASSERT_NE(damaged, nullptr);
    frame->ExchangeLayout(*damaged, true);
    // A section without tabs must not empty the bar: it keeps both its tabs and the shortcut
    // loaded before.
    EXPECT_EQ(Bar()->tabCount(), tabs);
    EXPECT_EQ(Bar()->GetTabAccelKey(3), 'Q');
}

TEST_F(MainBarFixture, BarsAreMadeAgainByTheirClassNames) {
    Make(8);
    auto* bars = dynamic_cast<CZRCommandBars*>(frame->commandBars());
    ASSERT_NE(bars, nullptr);
    // Has to come first, since CreateBarByName can make only the classes that have been
    // registered.
    for (ui::RuntimeClass& c : FrameRuntimeClasses())
        ui::AddRuntimeClass(std::move(c));
    for (const char* name : {"CZRToolBar", "CZRMenuBar", "CZRTabToolBar"}) {
        SCOPED_TRACE(name);
        // The test owns the new bar and drops it at the end of each pass, so the id 5100 can be
        // used again.
        const std::unique_ptr<ui::CommandBar> bar = ui::CreateBarByName(QLatin1String(name), *bars, 5100);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(BarClassName(*bar), QLatin1String(name));
        EXPECT_EQ(bar->barId(), 5100u);
    }
    EXPECT_EQ(ui::CreateBarByName(QStringLiteral("CXTPToolBar"), *bars, 5100), nullptr);
    // The bars already in the frame report the same names that CreateBarByName accepts, so a
    // stored name can be turned back into a bar.
    EXPECT_EQ(BarClassName(*Bar()), QStringLiteral("CZRTabToolBar"));
    EXPECT_EQ(BarClassName(*bars->findBar(1063)), QStringLiteral("CZRToolBar"));
    EXPECT_EQ(BarClassName(*bars->menuBar()), QStringLiteral("CZRMenuBar"));
}

TEST_F(MainBarFixture, ADuplicatedBarIsOfItsOwnClassWithItsControlsAndPopupsWhenAsked) {
    Make(8);
    auto* bars = dynamic_cast<CZRCommandBars*>(frame->commandBars());
    ASSERT_NE(bars, nullptr);
    ui::CommandBar* menu = bars->menuBar();
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->controlCount(), 0);
    ui::Control* file = menu->control(0);
    ASSERT_NE(file->popupBar(), nullptr);
    ASSERT_GT(file->popupBar()->controlCount(), 0);
    // Both kinds of copy have all the top-level controls, and their popups exist either way. Only
    // the recursive copy fills the popups; the other leaves them with 0 controls.
    for (const bool recursive : {true, false}) {
        SCOPED_TRACE(recursive);
        const std::unique_ptr<ui::CommandBar> copy = DuplicateBar(*bars, *menu, recursive);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(BarClassName(*copy), QStringLiteral("CZRMenuBar"));
        EXPECT_EQ(copy->barId(), menu->barId());
        EXPECT_EQ(copy->title(), menu->title());
        ASSERT_EQ(copy->controlCount(), menu->controlCount());
        EXPECT_EQ(copy->control(0)->caption(), file->caption());
        ASSERT_NE(copy->control(0)->popupBar(), nullptr);
        EXPECT_EQ(copy->control(0)->popupBar()->controlCount(),
                  recursive ? file->popupBar()->controlCount() : 0);
    }
    ui::CommandBar* view = bars->findBar(1063);
    ASSERT_NE(view, nullptr);
    const std::unique_ptr<ui::CommandBar> copy = DuplicateBar(*bars, *view, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(BarClassName(*copy), QStringLiteral("CZRToolBar"));
    // Only plain buttons are checked for their class; a copy made of the base button class would
    // look alike but lack what CZRControlButton adds.
    for (int i = 0; i < copy->controlCount(); ++i)
        if (copy->control(i)->type() == ui::ControlType::Button)
            EXPECT_NE(dynamic_cast<CZRControlButton*>(copy->control(i)), nullptr)
                << "buttons stay of their class";
    EXPECT_EQ(DuplicateBar(*bars, *Bar(), true), nullptr) << "the main bar has no copy of its own";
}

TEST_F(MainBarFixture, ToolbarsKeepTheirControlsInALayoutUntilTheWindowFirstShowsThenOnlyWhenChanged) {
    Make(8);
    ui::CommandBar* view = frame->commandBars()->findBar(1063);
    ui::CommandBar* menu = frame->commandBars()->menuBar();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(menu, nullptr);
    // Records the controls that later changes are measured against. It makes no difference yet,
    // because until the window has been shown every bar asked here wants to be stored.
    menu->recordInitialControls();
    // Make() shows the widget directly, which does not count; only ShowMainWindow() marks the
    // frame as shown.
    ASSERT_FALSE(frame->WasShown());
    EXPECT_TRUE(view->shouldSerializeBar());
    EXPECT_TRUE(menu->shouldSerializeBar());
    frame->ShowMainWindow();
    ASSERT_TRUE(frame->WasShown());
    EXPECT_FALSE(view->shouldSerializeBar());
    EXPECT_FALSE(menu->shouldSerializeBar());
    // Taking one control away makes the bar differ from its recorded state, so it has to be stored
    // again.
    view->removeControl(0);
    EXPECT_TRUE(view->shouldSerializeBar());
}

namespace {
// A toolbar whose hook takes one message and answers it.
struct HookingBar : CZRToolBar {
    using CZRToolBar::CZRToolBar;
    // Returning true ends the handling of the message, and result is then what send() gives back
    // to its caller. Other messages return false and go on their way.
    bool onHookMessage(ui::Window*, const ui::Message& m, ui::LResult& result) override {
        if (m.id != kTaken)
            return false;
        result = 42;
        return true;
    }
    static constexpr ui::MsgId kTaken = ui::msg::User + 77;
};
} // namespace

TEST_F(MainBarFixture, TheFramesMessagesPassTheBarsHooksFirst) {
    Make(8);
    // The bar is handed over to the command bars by unique_ptr, so the test keeps no pointer to
    // it.
    frame->commandBars()->addToolBar(
        std::make_unique<HookingBar>(frame->commandBars(), ui::CommandBar::Kind::ToolBar, 5200));
    EXPECT_EQ(frame->send(HookingBar::kTaken), 42);
    // The menu bar refreshes on the MDI client's messages but takes none of them.
    ui::CommandBar* menu = frame->commandBars()->menuBar();
    ASSERT_TRUE(OpenDrawing());
    // The hook is called directly here, with an MDI child open. Each message must come back false,
    // because true would keep it from the frame's own handling.
    ui::LResult result = 0;
    for (ui::MsgId id :
         {ui::msg::Size, ui::msg::MdiActivate, ui::msg::MdiMaximize, ui::msg::MdiCascade, ui::msg::Timer})
        EXPECT_FALSE(menu->onHookMessage(frame.get(), {id, 0, 0, {}, 0}, result)) << id;
}
