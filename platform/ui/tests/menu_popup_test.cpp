// Menus as the user meets them: real popups opened from the menu bar, closed by a choice, by Esc
// or by the expander of hidden commands, and opened again.

#include "platform/ui/command_bars.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/tab_tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Kind = ui::MenuItem::Kind;

// Keeps the ids of the commands that reach the frame, in the order they were run, so the tests can
// tell a chosen entry from a menu that merely closed.
class Frame : public ui::FrameWindow {
public:
    Frame() {
        // The range includes both ends: the tests expect 11, 12 and 13 to arrive here.
        messageMap().onCommand(11, 13, [this](unsigned id) { chosen.push_back(id); });
    }
    std::vector<unsigned> chosen;
};

// Builds a shown, active frame whose File menu holds Eleven, the hidden Twelve and the submenu
// More with Thirteen.
struct MenuFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(frame.createFrame("Frame"));
        ui::CommandBars* bars = frame.initCommandBars(nullptr);
        // Command 12 stays out of the opened menu only while full menus are not always shown; the
        // expander test depends on both this option and the hidden list.
        bars->options().alwaysShowFullMenus = false;
        bars->setHiddenCommands({12});
        const ui::MenuTemplate menu{{{Kind::Popup,
                                      0,
                                      "&File",
                                      {{Kind::Command, 11, "Eleven", {}},
                                       {Kind::Command, 12, "Twelve", {}},
                                       {Kind::Popup, 0, "&More", {{Kind::Command, 13, "Thirteen", {}}}}}}}};
        ui::CommandBar* bar = bars->setMenu(menu, "Menu");
        ASSERT_TRUE(bar);
        fileTitle = bar->control(0)->action();
        file = bar->control(0)->popupBar();
        // More has the id 0 while its neighbours have 11 and 12, so looking up 0 in File finds the
        // submenu.
        more = file->findControl(0)->popupBar();
        frame.mainWidget()->resize(600, 400);
        frame.mainWidget()->show();
        frame.mainWidget()->activateWindow();
        // Menus take real mouse and key events, so the tests start only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.mainWidget()));
    }

    QMenuBar* menuBar() const { return frame.mainWidget()->menuBar(); }
    // Opens File from its title in the menu bar, as a click does.
    void openFile() {
        QTest::mouseClick(menuBar(), Qt::LeftButton, {}, menuBar()->actionGeometry(fileTitle).center());
        // Runs the event loop for a moment so that the popup can appear before the caller looks at
        // it.
        QTest::qWait(20);
    }
    // The entries a menu shows, "|" for a separator.
    static std::string shownIn(const QMenu* menu) {
        // Invisible entries are skipped, so hidden commands do not appear in the text; First, a
        // separator and Eleven give "First,|,Eleven".
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (action->isVisible())
                texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts.join(QLatin1Char(',')).toStdString();
    }
    static void click(QMenu* menu, QAction* action) {
        // The click lands at the centre of the entry's place in the menu, so the menu must be open
        // and the entry visible.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTest::qWait(20);
    }

    Frame frame;
    QAction* fileTitle = nullptr;
    // Borrowed pointers into the frame's bars; the fixture deletes none of them.
    ui::CommandBar* file = nullptr;
    ui::CommandBar* more = nullptr;
};

} // namespace

TEST_F(MenuFixture, MenusAndSubmenusOpenAgainHoweverTheyClosed) {
    struct Case {
        const char* name;
        std::function<void(MenuFixture&)> close;
    };
    const std::vector<Case> cases = {
        {"a chosen entry", [](MenuFixture& f) { click(f.file->menu(), f.file->findControl(11)->action()); }},
        {"Esc", [](MenuFixture& f) { QTest::keyClick(f.file->menu(), Qt::Key_Escape); }},
        {"a chosen submenu entry",
         [](MenuFixture& f) {
             click(f.file->menu(), f.file->findControl(0)->action());
             // A failed ASSERT leaves only this lambda, and the loop below goes on with its own
             // checks.
             ASSERT_TRUE(f.more->menu());
             // The submenu may open with a delay after the click on its title, so its visibility
             // is awaited, for at most a second.
             ASSERT_TRUE(QTest::qWaitFor([&f] { return f.more->menu()->isVisible(); }, 1000));
             click(f.more->menu(), f.more->findControl(13)->action());
         }},
    };
    // Three rounds per way of closing mean that each menu is opened again twice after having been
    // closed that way.
    for (const Case& c : cases)
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            openFile();
            // The menu is asked for anew in each round instead of being held in a variable, so one
            // destroyed on closing shows up here.
            ASSERT_TRUE(file->menu()) << "the menu's window is gone";
            ASSERT_TRUE(file->menu()->isVisible());
            c.close(*this);
            QTest::qWait(20);
            EXPECT_FALSE(file->menu()->isVisible());
            QTest::keyClick(file->menu(), Qt::Key_Escape); // a menu the case left open
        }
    // Rounds with Esc add nothing, which leaves three times 11 from the entry and three times 13
    // from the submenu.
    EXPECT_EQ(frame.chosen, (std::vector<unsigned>{11, 11, 11, 13, 13, 13}));
}

TEST_F(MenuFixture, TheExpanderOpensTheMenuAgainWithItsHiddenCommands) {
    // The second round shows that the expansion lasts for one opening: command 12 must be hidden
    // again when File is reopened.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        openFile();
        ASSERT_TRUE(file->menu() && file->menu()->isVisible());
        EXPECT_FALSE(file->findControl(12)->action()->isVisible());
        // The expander is the menu's last entry.
        QAction* expander = file->menu()->actions().back();
        ASSERT_TRUE(expander->isVisible());
        click(file->menu(), expander);
        // Choosing the expander must leave the menu open, unlike choosing a command; the pointer
        // is read again because the menu is opened anew.
        ASSERT_TRUE(file->menu()) << "the menu's window is gone";
        EXPECT_TRUE(file->menu()->isVisible());
        EXPECT_TRUE(file->findControl(12)->action()->isVisible());
        click(file->menu(), file->findControl(12)->action());
        EXPECT_FALSE(file->menu()->isVisible());
    }
    EXPECT_EQ(frame.chosen, (std::vector<unsigned>{12, 12}));
}

// A popup's entries reach its menu when it first opens: as they stood then, in their order and
// groups, after its tear-off handle; one added later goes to its place at once.
TEST_F(MenuFixture, APopupShowsItsEntriesAsTheyStandWhenItFirstOpens) {
    const auto shown = [this] { return shownIn(file->menu()); };
    file->setTearOff({"File", 300, 0});
    // Position 0 puts First ahead of Eleven, which was there from the template.
    file->addControl(ui::ControlType::Button, 13, 0)->setCaption("First");
    file->findControl(11)->setBeginGroup(true);
    // An entry added and removed before the first opening must leave no trace in the menu.
    file->addControl(ui::ControlType::Button, 14)->setCaption("Gone");
    file->removeControl(file->indexOf(file->findControl(14)));
    EXPECT_EQ(file->menu()->actions().size(), 1) << "a popup never opened holds its tear-off handle only";

    openFile();
    ASSERT_TRUE(file->menu()->isVisible());
    // The handle leads, First stands at position 0, the separator comes from the group that Eleven
    // begins, and the expander closes the list because command 12 is still hidden.
    EXPECT_EQ(shown(), "- - - - - - - -,First,|,Eleven,&More,\u00BB");
    click(file->menu(), file->findControl(13)->action());
    EXPECT_EQ(frame.chosen, std::vector<unsigned>{13});

    // Position 1 counts controls, not the handle or separators: Late goes between First and
    // Eleven, and the separator stays with Eleven, whose group it starts.
    file->addControl(ui::ControlType::Button, 11, 1)->setCaption("Late");
    EXPECT_EQ(shown(), "- - - - - - - -,First,Late,|,Eleven,&More,\u00BB");
}

// A popup's menu is made when first needed. Its title, tear-off handle and entries are the same
// whether they were given before its menu existed or after: on a tab shown later its button
// holds the menu, which opens with them all, runs its entries and tears off.
TEST_F(MenuFixture, APopupGivenAllBeforeItsMenuIsMadeOpensWithIt) {
    for (const bool menuFirst : {false, true}) {
        SCOPED_TRACE(menuFirst ? "its menu read first" : "its menu made when its button shows");
        ui::CommandBars* bars = frame.commandBars();
        // Both passes run in one frame, so the ids differ: bars 200 and 201 tear off as 300 and
        // 301, and the second pass cannot find the bar torn off in the first.
        const unsigned barId = menuFirst ? 201 : 200;
        auto* bar =
            static_cast<ui::TabToolBar*>(bars->addToolBar(std::make_unique<ui::TabToolBar>(bars, barId)));
        bar->insertCategory(-1, "Draw", {});
        bar->insertCategory(-1, "Edit", {});
        // Draw is shown while the popup is built and inserted for Edit, so its button is not
        // needed until the tab changes.
        bar->selectTab(0);
        bar->setBarVisible(true);
        auto control = bar->makeControl(ui::ControlType::Popup, 0);
        control->setCategory("Edit");
        control->setOutOfCategory(true);
        ui::CommandBar* palette = control->popupBar();
        // Reading menu() makes the menu here, so the title, handle and entries below must reach an
        // existing one; in the other pass they are set before the test asks for it.
        if (menuFirst)
            ASSERT_NE(palette->menu(), nullptr);
        palette->setTitle("Palette");
        palette->setTearOff({"Torn", barId + 100, 0});
        palette->addControl(ui::ControlType::Button, 11)->setCaption("Eleven");
        palette->addControl(ui::ControlType::Button, 13)->setCaption("Thirteen");
        palette->findControl(13)->setBeginGroup(true);
        ASSERT_NE(bar->insertControl(control), nullptr);
        EXPECT_EQ(palette->title(), "Palette");
        EXPECT_FALSE(palette->isBarVisible());
        EXPECT_TRUE(palette->isWindow());

        bar->selectTab(1);
        // Lets pending events run, so that the bar can finish showing the Edit tab before its
        // button is looked up.
        QApplication::processEvents();
        auto* host = qobject_cast<QToolBar*>(bar->controlHost());
        // widgetForAction gives null for an action that is not on the tool bar, so the check below
        // also proves that the control was placed there.
        auto* button = qobject_cast<QToolButton*>(host->widgetForAction(control->action()));
        ASSERT_NE(button, nullptr);
        QMenu* menu = palette->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(button->defaultAction()->menu(), menu);
        EXPECT_EQ(menu->windowTitle(), "Palette");

        // popup() returns at once, unlike exec(), so the test can go on to click in the open menu.
        menu->popup(frame.mainWidget()->mapToGlobal(QPoint(100, 100)));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000));
        EXPECT_TRUE(palette->isBarVisible());
        // No expander ends this list, since the hidden command 12 is not among the palette's
        // entries.
        EXPECT_EQ(shownIn(menu), "- - - - - - - -,Eleven,|,Thirteen");
        EXPECT_EQ(menu->actions().value(0)->toolTip(), "Torn");
        click(menu, palette->findControl(13)->action());
        EXPECT_FALSE(menu->isVisible());

        menu->popup(frame.mainWidget()->mapToGlobal(QPoint(100, 100)));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000));
        // The first entry is the tear-off handle; choosing it creates a bar with the id given to
        // setTearOff, which is awaited because it need not exist as soon as the click returns.
        click(menu, menu->actions().value(0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bars->findBar(barId + 100) != nullptr; }, 1000));
        ui::CommandBar* torn = bars->findBar(barId + 100);
        // The handle and the separator are not controls, so the torn-off bar counts 2 and Thirteen
        // has index 1.
        ASSERT_EQ(torn->controlCount(), 2);
        EXPECT_EQ(torn->control(1)->caption(), "Thirteen");
        EXPECT_EQ(torn->title(), "Torn");
    }
    // Each pass adds a single 13, so choosing the tear-off handle sent no command to the frame.
    EXPECT_EQ(frame.chosen, (std::vector<unsigned>{13, 13}));
}
