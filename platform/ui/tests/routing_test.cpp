/*
 * Checks how commands and their update requests travel through a frame with one open drawing, and
 * what menus, toolbars, accelerators and child windows make of them. Doc, TestView, App and Frame
 * register handlers for overlapping ids and add their names to a shared trail, so the order of the
 * route can be read from a string. The fixture links them: the frame owns the active child, the
 * child has an active view, the view names its document, and the application is the last stop.
 * Further tests check the cascade's geometry, first as plain numbers and then on real child
 * windows.
 */
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/mdi_arrange.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>

namespace {

// Shared by the handlers of all the targets below; SetUp empties it, so no test sees the trail of
// another.
std::string trail;

class Doc : public ui::CommandTarget {
public:
    Doc() {
        messageMap().onCommand(2, [](unsigned) { trail += "doc2 "; });
        messageMap().onCommand(3, [](unsigned) { trail += "doc3 "; });
        // Does nothing when run. Its being registered is what enables command 20 while this
        // document is on the route.
        messageMap().onCommand(20, [](unsigned) {});
    }
};

class TestView : public ui::View {
public:
    explicit TestView(Doc* doc) : doc_(doc) {
        messageMap().onCommand(1, [](unsigned) { trail += "view1 "; });
    }
    // The route gets from the view to its document through this.
    ui::CommandTarget* document() const override { return doc_; }

private:
    Doc* doc_;
};

class App : public ui::CommandTarget {
public:
    App() {
        messageMap().onCommand(4, [](unsigned) { trail += "app4 "; });
        // Returning false declines the command, which then counts as not handled. The trail still
        // shows that the application was asked.
        messageMap().onCommandEx(5, 5, [](unsigned) {
            trail += "app5-declined ";
            return false;
        });
    }
};

class Frame : public ui::MdiFrameWindow {
public:
    Frame() {
        // Covers 1 to 3 as well, ids that the view or the document also handle. A "frame" entry in
        // the trail would mean that the frame was asked too early.
        messageMap().onCommand(1, 3, [](unsigned id) { trail += "frame" + std::to_string(id) + " "; });
        // Id 10 has an update handler and no command handler, 11 the reverse. Between them they
        // show which of the two decides the enabled state.
        messageMap().onUpdate(10, [](ui::CommandUpdate& u) {
            u.enable(false);
            u.setCheck(1);
            u.setText("Ten");
        });
        messageMap().onCommand(11, [](unsigned) {});
        messageMap().onUpdate(20, [](ui::CommandUpdate& u) { u.setCheck(1); });
    }
};

struct RoutingFixture : ::testing::Test {
    void SetUp() override {
        trail.clear();
        ASSERT_TRUE(frame.createFrame("Frame"));
        // The application target is global and points into this fixture, so TearDown clears it
        // before app is destroyed.
        ui::setApplicationTarget(&app);
        ASSERT_TRUE(child.create(&frame, "Drawing1"));
        view.createChild(&child, 1, "View");
        child.setActiveView(&view);
        frame.activateChild(&child);
    }
    void TearDown() override { ui::setApplicationTarget(nullptr); }
    Frame frame;
    App app;
    Doc doc;
    ui::MdiChildWindow child;
    // Declared after doc, whose address it keeps, so it is destroyed first.
    TestView view{&doc};
};

} // namespace

TEST_F(RoutingFixture, CommandsGoViewThenDocumentThenFrameThenApplication) {
    ASSERT_EQ(frame.activeChild(), &child);
    for (unsigned id : {1u, 2u, 3u, 4u, 5u, 6u})
        frame.send(ui::msg::Command, id);
    // Command 1 stops at the view, 2 and 3 at the document, 4 at the application. 5 is declined
    // there, and 6 leaves no trace as nobody handles it.
    EXPECT_EQ(trail, "view1 doc2 doc3 app4 app5-declined ");
}

TEST_F(RoutingFixture, UpdateRequestsAreAppliedAndUnhandledIdsComeOutDisabled) {
    // An item is given as its kind, id, text and the items below it.
    ui::MenuTemplate menu{{{ui::MenuItem::Kind::Popup,
                            0,
                            "&Edit",
                            {{ui::MenuItem::Kind::Command, 10, "ten", {}},
                             {ui::MenuItem::Kind::Command, 11, "eleven", {}},
                             {ui::MenuItem::Kind::Command, 12, "twelve", {}},
                             {ui::MenuItem::Kind::Command, 13, "thirteen", {}}}}}};
    auto* bars = frame.initCommandBars(nullptr);
    ui::CommandBar* bar = bars->setMenu(menu, "Menu");
    ASSERT_TRUE(bar);
    EXPECT_EQ(frame.mainWidget()->menuBar(), bar->menuBar());
    ui::CommandBar* edit = bar->control(0)->popupBar();
    // Keeps 13 out of the update pass. It has no handler either, so without the flag it would come
    // out disabled like 12.
    edit->findControl(13)->setFlags(ui::controlflag::ManualUpdate);
    edit->updateControls();
    EXPECT_FALSE(edit->findControl(10)->isEnabled());
    EXPECT_TRUE(edit->findControl(10)->isChecked());
    EXPECT_EQ(edit->findControl(10)->caption(), "Ten");
    EXPECT_TRUE(edit->findControl(11)->isEnabled()) << "a command handler alone enables";
    EXPECT_FALSE(edit->findControl(12)->isEnabled()) << "nobody handles 12";
    EXPECT_TRUE(edit->findControl(13)->isEnabled()) << "manual update is left alone";
}

// The drawing's command handler comes and goes with its view; the frame's update only checks.
TEST_F(RoutingFixture, AnUpdateThatSetsNoStateLeavesEnablingToTheCommandHandler) {
    ui::MenuTemplate menu{
        {{ui::MenuItem::Kind::Popup, 0, "&File", {{ui::MenuItem::Kind::Command, 20, "twenty", {}}}}}};
    ui::CommandBar* file = frame.initCommandBars(nullptr)->setMenu(menu, "Menu")->control(0)->popupBar();
    // Without a view the route no longer reaches the document, and its handler for 20 is out of
    // play. The frame's update for 20 sets a check mark but says nothing about enabling, so it
    // must not enable the command by itself.
    child.setActiveView(nullptr);
    file->updateControls();
    EXPECT_FALSE(file->findControl(20)->isEnabled()) << "no view, no handler";
    child.setActiveView(&view);
    file->updateControls();
    EXPECT_TRUE(file->findControl(20)->isEnabled()) << "the view's document handles it again";
    EXPECT_TRUE(file->findControl(20)->isChecked());
}

TEST_F(RoutingFixture, ClickingAControlSendsItsCommandToTheSite) {
    auto* bars = frame.initCommandBars(nullptr);
    ui::CommandBar* tools = bars->addToolBar("Tools", 7);
    ASSERT_TRUE(tools);
    // Triggering the action stands for a click. Neither the view, the document nor the frame
    // handles 4, so it travels on to the application.
    tools->addControl(ui::ControlType::Button, 4)->action()->trigger();
    EXPECT_EQ(trail, "app4 ");
    EXPECT_EQ(bars->findBar(7), tools);
}

TEST_F(RoutingFixture, AcceleratorsTranslateKeysWithTheirModifiers) {
    ui::ShortcutManager keys;
    keys.setAccelerators({ui::parseAccelerator("Ctrl+S", 57603), ui::parseAccelerator("F1", 57670),
                          ui::parseAccelerator("Shift+Del", 57635)});
    // The key goes in the wParam and its modifiers in the payload. The payload's first field stays
    // 0, so translate has to find the key by the wParam.
    const auto keyDown = [](ui::WParam vk, Qt::KeyboardModifiers mods) {
        return ui::Message{ui::msg::KeyDown, vk, 0, ui::KeyInput{0, static_cast<int>(mods.toInt())}};
    };
    EXPECT_EQ(keys.translate(keyDown('S', Qt::ControlModifier)), 57603u);
    // The modifiers must match too: a plain S is no accelerator and gives 0.
    EXPECT_EQ(keys.translate(keyDown('S', Qt::NoModifier)), 0u);
    EXPECT_EQ(keys.translate(keyDown(ui::key::F1, Qt::NoModifier)), 57670u);
    EXPECT_EQ(keys.translate(keyDown(ui::key::Delete, Qt::ShiftModifier)), 57635u);
    // Renames the key in the displayed text; the accelerator itself stays the same.
    keys.setKeyName(ui::key::Control, "Strg");
    EXPECT_EQ(keys.shortcutText(57603), "Strg+S");
    keys.setEnabled(false);
    EXPECT_EQ(keys.translate(keyDown('S', Qt::ControlModifier)), 0u);
}

TEST_F(RoutingFixture, HiddenCommandsWaitForTheExpandedMenu) {
    ui::MenuTemplate menu{
        {{ui::MenuItem::Kind::Popup,
          0,
          "&File",
          {{ui::MenuItem::Kind::Command, 4, "four", {}}, {ui::MenuItem::Kind::Command, 11, "eleven", {}}}}}};
    auto* bars = frame.initCommandBars(nullptr);
    bars->options().alwaysShowFullMenus = false;
    bars->setHiddenCommands({11});
    ui::CommandBar* file = bars->setMenu(menu, "Menu")->control(0)->popupBar();
    // Emitting the signal prepares the menu as opening it would, with no popup on the screen.
    emit file->menu()->aboutToShow();
    EXPECT_TRUE(file->findControl(4)->action()->isVisible());
    EXPECT_FALSE(file->findControl(11)->action()->isVisible());
    // The entry that unfolds the menu comes last, after the commands.
    QAction* expander = file->menu()->actions().back();
    EXPECT_TRUE(expander->isVisible());
    // Unfolding holds for the next opening alone: the one after it, further down, hides 11 again.
    expander->trigger();
    emit file->menu()->aboutToShow();
    EXPECT_TRUE(file->findControl(11)->action()->isVisible());
    // Once used, a hidden command shows in the short menu too.
    emit file->menu()->aboutToShow();
    EXPECT_FALSE(file->findControl(11)->action()->isVisible());
    bars->markCommandUsed(11);
    emit file->menu()->aboutToShow();
    EXPECT_TRUE(file->findControl(11)->action()->isVisible());
    // With 11 in use nothing is left to unfold, so the entry goes too.
    EXPECT_FALSE(expander->isVisible());
}

TEST_F(RoutingFixture, MdiMessagesArrangeAndAnswerTheActiveChild) {
    // The message's result carries the handle of the active child.
    EXPECT_EQ(static_cast<ui::WindowHandle>(frame.send(ui::msg::MdiGetActive)), child.handle());
    EXPECT_EQ(frame.send(ui::msg::MdiCascade), 1);
    EXPECT_EQ(frame.children(), std::vector<ui::MdiChildWindow*>{&child});
}

TEST(CascadeRect, EachChildAStepOnAndAllAsBigAsTheStepsLeave) {
    struct Case {
        QRect client;
        int index;
        int step;
        QRect rect;
    };
    // Worked through for 800 x 600 and a step of 25: a third of 600 is 200, which holds 200 / 25 =
    // 8 steps. The children give up those 200 pixels both ways and become 600 x 400. Positions 0
    // to 8 lie along the diagonal, so index 9 is back at the corner. For 100 x 60 a third of the
    // height is 20, less than one step, so the child fills the client.
    const Case cases[] = {
        {{0, 0, 800, 600}, 0, 25, {0, 0, 600, 400}},     // eight steps of 25 fit a third of 600
        {{0, 0, 800, 600}, 3, 25, {75, 75, 600, 400}},   // each child a step on
        {{0, 0, 800, 600}, 9, 25, {0, 0, 600, 400}},     // past the last step: back to the corner
        {{0, 0, 100, 60}, 2, 25, {0, 0, 100, 60}},       // no room for a step: the whole client
        {{0, 0, 800, 600}, 1, 0, {1, 1, 600, 400}},      // a step is at least a pixel
        {{10, 20, 800, 600}, 1, 25, {35, 45, 600, 400}}, // from the client's corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height() << " #" << c.index);
        EXPECT_EQ(ui::CascadeRect(c.client, c.index, c.step), c.rect);
    }
}

TEST_F(RoutingFixture, ChildFramesOpenCascadedAtAUsableSizeAndCascadeAgain) {
    // Sized and shown before the new children are made, as their rects are worked out from the
    // client area.
    frame.mainWidget()->resize(1000, 700);
    frame.mainWidget()->show();
    ui::MdiChildWindow second, third;
    ASSERT_TRUE(second.create(&frame, "Drawing2"));
    ASSERT_TRUE(third.create(&frame, "Drawing3"));
    const QSize client = frame.mdiArea()->viewport()->size();
    // Usable means at least half the client area in both directions.
    const auto usable = [client](const ui::MdiChildWindow& c) {
        const QSize size = c.subWindow()->size();
        return size.width() >= client.width() / 2 && size.height() >= client.height() / 2;
    };
    // The fixture's own child takes place 0, so the second window stands at 1 and the third at 2.
    EXPECT_EQ(second.subWindow()->geometry(), frame.childCascadeRect(1));
    EXPECT_EQ(third.subWindow()->geometry(), frame.childCascadeRect(2));
    EXPECT_GT(third.subWindow()->x(), second.subWindow()->x());
    EXPECT_TRUE(usable(second) && usable(third));

    // One child is made tiny and another maximized, so the cascade has to restore both a size and
    // a window state.
    third.subWindow()->resize(50, 40);
    second.subWindow()->showMaximized();
    frame.send(ui::msg::MdiCascade);
    for (const ui::MdiChildWindow* c : {&child, &second, &third}) {
        EXPECT_FALSE(c->subWindow()->isMaximized());
        EXPECT_TRUE(usable(*c));
    }
}
