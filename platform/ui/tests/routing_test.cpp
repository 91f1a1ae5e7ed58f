#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string trail;

class Doc : public ui::CommandTarget {
public:
    Doc() {
        messageMap().onCommand(2, [](unsigned) { trail += "doc2 "; });
        messageMap().onCommand(3, [](unsigned) { trail += "doc3 "; });
    }
};

class TestView : public ui::View {
public:
    explicit TestView(Doc* doc) : doc_(doc) {
        messageMap().onCommand(1, [](unsigned) { trail += "view1 "; });
    }
    ui::CommandTarget* document() const override { return doc_; }

private:
    Doc* doc_;
};

class App : public ui::CommandTarget {
public:
    App() {
        messageMap().onCommand(4, [](unsigned) { trail += "app4 "; });
        messageMap().onCommandEx(5, 5, [](unsigned) {
            trail += "app5-declined ";
            return false;
        });
    }
};

class Frame : public ui::MdiFrameWindow {
public:
    Frame() {
        messageMap().onCommand(1, 3, [](unsigned id) { trail += "frame" + std::to_string(id) + " "; });
        messageMap().onUpdate(10, [](ui::CommandUpdate& u) {
            u.enable(false);
            u.setCheck(1);
            u.setText("Ten");
        });
        messageMap().onCommand(11, [](unsigned) {});
    }
};

struct RoutingFixture : ::testing::Test {
    void SetUp() override {
        trail.clear();
        ASSERT_TRUE(frame.createFrame("Frame"));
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
    TestView view{&doc};
};

} // namespace

TEST_F(RoutingFixture, CommandsGoViewThenDocumentThenFrameThenApplication) {
    ASSERT_EQ(frame.activeChild(), &child);
    for (unsigned id : {1u, 2u, 3u, 4u, 5u, 6u})
        frame.send(ui::msg::Command, id);
    EXPECT_EQ(trail, "view1 doc2 doc3 app4 app5-declined ");
}

TEST_F(RoutingFixture, UpdateRequestsAreAppliedAndUnhandledIdsComeOutDisabled) {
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
    edit->findControl(13)->setFlags(ui::controlflag::ManualUpdate);
    edit->updateControls();
    EXPECT_FALSE(edit->findControl(10)->isEnabled());
    EXPECT_TRUE(edit->findControl(10)->isChecked());
    EXPECT_EQ(edit->findControl(10)->caption(), "Ten");
    EXPECT_TRUE(edit->findControl(11)->isEnabled()) << "a command handler alone enables";
    EXPECT_FALSE(edit->findControl(12)->isEnabled()) << "nobody handles 12";
    EXPECT_TRUE(edit->findControl(13)->isEnabled()) << "manual update is left alone";
}

TEST_F(RoutingFixture, ClickingAControlSendsItsCommandToTheSite) {
    auto* bars = frame.initCommandBars(nullptr);
    ui::CommandBar* tools = bars->addToolBar("Tools", 7);
    ASSERT_TRUE(tools);
    tools->addControl(ui::ControlType::Button, 4)->action()->trigger();
    EXPECT_EQ(trail, "app4 ");
    EXPECT_EQ(bars->findBar(7), tools);
}

TEST_F(RoutingFixture, AcceleratorsTranslateKeysWithTheirModifiers) {
    ui::ShortcutManager keys;
    keys.setAccelerators({ui::parseAccelerator("Ctrl+S", 57603), ui::parseAccelerator("F1", 57670),
                          ui::parseAccelerator("Shift+Del", 57635)});
    const auto keyDown = [](ui::WParam vk, Qt::KeyboardModifiers mods) {
        return ui::Message{ui::msg::KeyDown, vk, 0, ui::KeyInput{0, static_cast<int>(mods.toInt())}};
    };
    EXPECT_EQ(keys.translate(keyDown('S', Qt::ControlModifier)), 57603u);
    EXPECT_EQ(keys.translate(keyDown('S', Qt::NoModifier)), 0u);
    EXPECT_EQ(keys.translate(keyDown(ui::key::F1, Qt::NoModifier)), 57670u);
    EXPECT_EQ(keys.translate(keyDown(ui::key::Delete, Qt::ShiftModifier)), 57635u);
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
    emit file->menu()->aboutToShow();
    EXPECT_TRUE(file->findControl(4)->action()->isVisible());
    EXPECT_FALSE(file->findControl(11)->action()->isVisible());
    QAction* expander = file->menu()->actions().back();
    EXPECT_TRUE(expander->isVisible());
    expander->trigger();
    emit file->menu()->aboutToShow();
    EXPECT_TRUE(file->findControl(11)->action()->isVisible());
}

TEST_F(RoutingFixture, MdiMessagesArrangeAndAnswerTheActiveChild) {
    EXPECT_EQ(static_cast<ui::WindowHandle>(frame.send(ui::msg::MdiGetActive)), child.handle());
    EXPECT_EQ(frame.send(ui::msg::MdiCascade), 1);
    EXPECT_EQ(frame.children(), std::vector<ui::MdiChildWindow*>{&child});
}
