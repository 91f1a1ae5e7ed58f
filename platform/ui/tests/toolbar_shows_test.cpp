// What a toolbar shows: a separator before each control that begins a shown group, whether the
// group began before or after the control was placed; on a tab toolbar only the shown tab's
// controls, as buttons in their order, with their groups, styles and up-to-date states.

#include "platform/ui/bar_controls.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/owner_draw_combo.h"
#include "platform/ui/tab_tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

// The bar as it shows: the captions of the shown actions, "|" for a shown separator.
QString Shown(const ui::CommandBar& bar) {
    QStringList items;
    for (const QAction* action : bar.controlHost()->actions())
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return items.join(' ');
}

TEST(BarGroups, ASeparatorStandsBeforeEachShownGroupAfterTheFirst) {
    ui::FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::CommandBar* bar = frame.initCommandBars(nullptr)->addToolBar("Bar", 100);
    ASSERT_NE(bar, nullptr);
    const auto add = [bar](const char* caption, int index = -1) {
        ui::Control* control = bar->addControl(ui::ControlType::Button, 1, index);
        control->setCaption(QString::fromLatin1(caption));
        return control;
    };
    add("A");
    auto grouped = std::make_shared<ui::Control>(bar, ui::ControlType::Button, 2);
    grouped->setCaption("B");
    grouped->setBeginGroup(true); // before it is on the bar
    ASSERT_NE(bar->insertControl(grouped), nullptr);
    add("C");
    ui::Control* d = add("D");
    d->setBeginGroup(true); // after
    EXPECT_EQ(Shown(*bar), "A | B C | D");

    add("E", 1); // before B's separator
    add("F", 4); // before D's separator: in B's group
    EXPECT_EQ(Shown(*bar), "A E | B C F | D");

    d->setBeginGroup(false);
    grouped->setVisible(false);
    bar->tidySeparators();
    EXPECT_EQ(Shown(*bar), "A E | C F D");
    bar->control(0)->setBeginGroup(true); // the first group gets none
    bar->control(1)->setVisible(false);
    bar->tidySeparators();
    EXPECT_EQ(Shown(*bar), "A | C F D");
}

TEST(TabToolBar, OnlyTheShownTabsControlsAreButtons) {
    ui::FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::CommandBars* bars = frame.initCommandBars(nullptr);
    auto* bar = static_cast<ui::TabToolBar*>(bars->addToolBar(std::make_unique<ui::TabToolBar>(bars, 200)));
    bar->insertCategory(-1, "Draw", {10, 11, 0, 12});
    bar->selectTab(0);
    bar->insertCategory(-1, "Edit", {20, 0, 21});
    bar->insertCategory(1, "View", {30});
    for (int i = 0; i < bar->controlCount(); ++i)
        bar->control(i)->setCaption(QString::number(bar->control(i)->id()));
    const auto buttonOf = [bar](unsigned id) {
        auto* host = qobject_cast<QToolBar*>(bar->controlHost());
        return qobject_cast<QToolButton*>(host->widgetForAction(bar->findControl(id)->action()));
    };

    EXPECT_EQ(Shown(*bar), "10 11 | 12");
    EXPECT_EQ(buttonOf(20), nullptr) << "a hidden tab's control has no button";
    bar->findControl(21)->setStyle(ui::ButtonStyle::IconAndCaption); // while it has none

    const struct {
        int tab;
        const char* buttons;
    } shown[] = {{2, "20 | 21"}, {1, "30"}, {0, "10 11 | 12"}, {2, "20 | 21"}};
    for (const auto& s : shown) {
        bar->selectTab(s.tab);
        EXPECT_EQ(Shown(*bar), s.buttons) << "tab " << s.tab;
    }
    ASSERT_NE(buttonOf(21), nullptr);
    EXPECT_EQ(buttonOf(21)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(buttonOf(10), nullptr);

    // A control put before 21 joins 20's group, as 21 begins its own; a removed one goes.
    bar->addControl(ui::ControlType::Button, 22, bar->indexOf(bar->findControl(21)))->setCaption("22");
    bar->findControl(22)->setCategory("Edit");
    EXPECT_EQ(Shown(*bar), "20 22 | 21");
    bar->removeControl(bar->indexOf(bar->findControl(20)));
    bar->tidySeparators();
    EXPECT_EQ(Shown(*bar), "22 | 21");
}

// The update pass leaves a hidden tab's controls alone; they are brought up to date as their tab
// shows, before anything draws them.
TEST(TabToolBar, AHiddenTabsControlsAreUpdatedWhenTheirTabShows) {
    std::map<unsigned, int> asked;
    struct Frame : ui::FrameWindow {
        explicit Frame(std::map<unsigned, int>& asked) {
            for (unsigned id : {10u, 20u})
                messageMap().onUpdate(id, [&asked, id](ui::CommandUpdate& u) {
                    ++asked[id];
                    u.enable(false);
                });
        }
    } frame(asked);
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::CommandBars* bars = frame.initCommandBars(nullptr);
    auto* bar = static_cast<ui::TabToolBar*>(bars->addToolBar(std::make_unique<ui::TabToolBar>(bars, 200)));
    bar->insertCategory(-1, "Draw", {10});
    bar->insertCategory(-1, "Edit", {20});
    bar->selectTab(0);
    asked.clear();
    bar->updateControls();
    EXPECT_EQ(asked[10], 1);
    EXPECT_EQ(asked[20], 0);
    bar->selectTab(1);
    EXPECT_EQ(asked[20], 1);
    EXPECT_FALSE(bar->findControl(20)->isEnabled());
}

// A hidden tab's control keeps what it is given until its tab shows: then its button shows it,
// carries out its command and opens its popup.
TEST(TabToolBar, AHiddenTabsButtonShowsWhatItWasGivenAndWorks) {
    std::vector<unsigned> executed;
    struct Frame : ui::FrameWindow {
        explicit Frame(std::vector<unsigned>& executed) {
            messageMap().onCommand(20, 29, [&executed](unsigned id) { executed.push_back(id); });
        }
    } frame(executed);
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::CommandBars* bars = frame.initCommandBars(nullptr);
    auto* bar = static_cast<ui::TabToolBar*>(bars->addToolBar(std::make_unique<ui::TabToolBar>(bars, 200)));
    bar->insertCategory(-1, "Draw", {10});
    bar->insertCategory(-1, "Edit", {20, 21, 22, 23});
    bar->selectTab(0);
    bar->setBarVisible(true);
    frame.mainWidget()->show();
    QPixmap red(16, 16);
    red.fill(Qt::red);

    ui::Control* plain = bar->findControl(20);
    plain->setCaption("&Line");
    ui::Control* given = bar->findControl(21);
    given->setCaption("Circle");
    given->setTooltip("Draws a circle");
    given->setIcon(QIcon(red));
    given->setChecked(true);
    ui::Control* disabled = bar->findControl(22);
    disabled->setCaption("Arc");
    disabled->setFlags(ui::controlflag::ManualUpdate); // else the update pass enables it
    disabled->setEnabled(false);
    bar->findControl(23)->setVisible(false);
    auto popup = bar->makeControl(ui::ControlType::Popup, 24);
    popup->setCategory("Edit");
    popup->setOutOfCategory(true);
    popup->popupBar()->addControl(ui::ControlType::Button, 25)->setCaption("Inner");
    ASSERT_NE(bar->insertControl(popup), nullptr);

    // What its readers see before the tab shows.
    EXPECT_EQ(plain->tooltip(), "Line") << "no tooltip of its own: its caption without the mnemonic";
    EXPECT_EQ(given->tooltip(), "Draws a circle");
    EXPECT_TRUE(given->isChecked());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_FALSE(given->icon().isNull());

    bar->selectTab(1);
    QApplication::processEvents(); // the bar lays its new buttons out
    auto* host = qobject_cast<QToolBar*>(bar->controlHost());
    const auto buttonOf = [host](const ui::Control* c) {
        return qobject_cast<QToolButton*>(host->widgetForAction(c->action()));
    };
    const struct {
        const ui::Control* control;
        const char* text;
        const char* tooltip;
        bool enabled, checked, icon;
    } shown[] = {
        {plain, "&Line", "Line", true, false, false},
        {given, "Circle", "Draws a circle", true, true, true},
        {disabled, "Arc", "Arc", false, false, false},
    };
    for (const auto& s : shown) {
        QToolButton* button = buttonOf(s.control);
        ASSERT_NE(button, nullptr) << s.text;
        EXPECT_EQ(button->defaultAction()->text(), s.text);
        EXPECT_EQ(button->toolTip(), s.tooltip);
        EXPECT_EQ(button->isEnabled(), s.enabled) << s.text;
        EXPECT_EQ(button->isChecked(), s.checked) << s.text;
        EXPECT_TRUE(button->isVisibleTo(host)) << s.text;
        EXPECT_EQ(!button->icon().isNull(), s.icon) << s.text;
    }
    ASSERT_NE(buttonOf(bar->findControl(23)), nullptr);
    EXPECT_FALSE(buttonOf(bar->findControl(23))->isVisibleTo(host)) << "hidden before its tab showed";
    buttonOf(plain)->click();
    buttonOf(disabled)->click();
    EXPECT_EQ(executed, std::vector<unsigned>{20}) << "the disabled one does nothing";
    ASSERT_NE(buttonOf(popup.get()), nullptr);
    EXPECT_EQ(buttonOf(popup.get())->defaultAction()->menu(), popup->popupBar()->menu());
    EXPECT_EQ(buttonOf(popup.get())->popupMode(), QToolButton::InstantPopup);
}

// A hidden tab's combo box is made when its tab shows or someone reads it: either way it stands
// on the bar as given (its kind, width, typing, entries, enabled state) and a pick executes it.
TEST(TabToolBar, AHiddenTabsComboBoxShowsAsGivenAndWorks) {
    for (const bool readBefore : {false, true}) {
        SCOPED_TRACE(readBefore ? "read before its tab shows" : "untouched until its tab shows");
        std::vector<unsigned> executed;
        struct Frame : ui::FrameWindow {
            explicit Frame(std::vector<unsigned>& executed) {
                messageMap().onCommand(30, 31, [&executed](unsigned id) { executed.push_back(id); });
                messageMap().onUpdate(31, [](ui::CommandUpdate& u) { u.enable(false); });
            }
        } frame(executed);
        ASSERT_TRUE(frame.createFrame("Frame"));
        ui::CommandBars* bars = frame.initCommandBars(nullptr);
        auto* bar =
            static_cast<ui::TabToolBar*>(bars->addToolBar(std::make_unique<ui::TabToolBar>(bars, 200)));
        bar->insertCategory(-1, "Draw", {10});
        bar->insertCategory(-1, "Edit", {});
        bar->selectTab(0);
        bar->setBarVisible(true);
        frame.mainWidget()->show();

        struct Kind : QComboBox {};
        int made = 0;
        const auto add = [&](unsigned id, int width, bool editable) {
            auto combo = std::make_shared<ui::ComboBoxControl>(bar, id, width, editable, [&made] {
                ++made;
                return new Kind;
            });
            combo->setCategory("Edit");
            combo->setOutOfCategory(true);
            return static_cast<ui::ComboBoxControl*>(bar->insertControl(combo));
        };
        ui::ComboBoxControl* typed = add(30, 90, true);
        ui::ComboBoxControl* disabled = add(31, 0, false);
        bar->updateControls();
        EXPECT_EQ(made, 0) << "made with no one to see it";
        if (readBefore) {
            typed->comboBox()->addItems({"A", "B"});
            disabled->comboBox()->addItem("C");
        }

        bar->selectTab(1);
        QApplication::processEvents();
        EXPECT_EQ(made, 2);
        auto* host = qobject_cast<QToolBar*>(bar->controlHost());
        for (ui::ComboBoxControl* c : {typed, disabled}) {
            ASSERT_NE(dynamic_cast<Kind*>(c->comboBox()), nullptr) << c->id();
            EXPECT_EQ(host->widgetForAction(c->action()), c->comboBox()) << c->id();
            EXPECT_TRUE(c->comboBox()->isVisibleTo(host)) << c->id();
        }
        EXPECT_TRUE(typed->comboBox()->isEditable());
        EXPECT_EQ(typed->comboBox()->maximumWidth(), 90);
        EXPECT_EQ(typed->comboBox()->minimumWidth(), 90);
        EXPECT_FALSE(disabled->comboBox()->isEditable());
        EXPECT_TRUE(typed->comboBox()->isEnabled());
        EXPECT_FALSE(disabled->comboBox()->isEnabled()) << "its update said so";
        EXPECT_EQ(typed->comboBox()->count(), readBefore ? 2 : 0);

        typed->comboBox()->addItem("D");
        typed->comboBox()->setCurrentIndex(0);
        emit typed->comboBox()->activated(0);
        EXPECT_EQ(executed, std::vector<unsigned>{30});
    }
}

// A hidden tab's label is made when its tab shows: with the icon and width it was given.
TEST(TabToolBar, AHiddenTabsLabelShowsItsIconAndWidth) {
    ui::FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::CommandBars* bars = frame.initCommandBars(nullptr);
    auto* bar = static_cast<ui::TabToolBar*>(bars->addToolBar(std::make_unique<ui::TabToolBar>(bars, 200)));
    bar->insertCategory(-1, "Draw", {10});
    bar->insertCategory(-1, "Edit", {});
    bar->selectTab(0);
    bar->setBarVisible(true);
    frame.mainWidget()->resize(800, 400); // room for every label on the bar
    frame.mainWidget()->show();
    QPixmap red(16, 16);
    red.fill(Qt::red);

    const struct {
        unsigned id;
        bool icon;
        int width, shownWidth;
    } cases[] = {{40, true, 0, 24}, {41, false, 60, 60}, {42, true, 90, 90}};
    std::vector<ui::StaticControl*> labels;
    for (const auto& c : cases) {
        auto label = std::make_shared<ui::StaticControl>(bar, c.id, 0);
        label->setCategory("Edit");
        label->setOutOfCategory(true);
        if (c.icon)
            label->setIcon(QIcon(red));
        label->setWidth(c.width);
        labels.push_back(static_cast<ui::StaticControl*>(bar->insertControl(label)));
    }

    bar->selectTab(1);
    QApplication::processEvents();
    auto* host = qobject_cast<QToolBar*>(bar->controlHost());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        QLabel* label = labels[i]->label();
        EXPECT_EQ(host->widgetForAction(labels[i]->action()), label);
        EXPECT_TRUE(label->isVisibleTo(host));
        EXPECT_EQ(label->width(), cases[i].shownWidth);
        EXPECT_EQ(label->height(), 24);
        EXPECT_EQ(label->pixmap().isNull(), !cases[i].icon);
        if (cases[i].icon)
            EXPECT_EQ(label->pixmap().toImage(), red.toImage());
    }
}

// Tabs put in before the strip shows stand where Qt's own tab bar puts them: the same texts,
// rects and sizes, hidden and shown, and a click on one shows its category.
TEST(TabToolBar, TabsPutInBeforeItShowsStandAsInAPlainTabBar) {
    ui::FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::CommandBars* bars = frame.initCommandBars(nullptr);
    auto* bar = static_cast<ui::TabToolBar*>(bars->addToolBar(std::make_unique<ui::TabToolBar>(bars, 200)));
    QTabBar plain;
    plain.setDrawBase(false);
    plain.setExpanding(false);
    plain.setDocumentMode(true);
    const QStringList captions = {"Startup", "2D", "&Sketch", "3D", "Assembly", "W", "Workplane (Sketch)"};
    for (int i = 0; i < captions.size(); ++i) {
        // In the middle too, as a tab of an add-on comes in before the last ones.
        const int at = i == 3 ? 1 : -1;
        bar->insertCategory(at, captions[i], {static_cast<unsigned>(100 + i)});
        plain.insertTab(at, captions[i]);
    }
    bar->addTab("Last", 0);
    plain.addTab("Last");
    bar->selectTab(0);
    plain.setCurrentIndex(0);
    const auto expectSameTabs = [&](const char* when) {
        SCOPED_TRACE(when);
        const QTabBar* strip = bar->tabBar();
        ASSERT_EQ(strip->count(), plain.count());
        for (int i = 0; i < plain.count(); ++i) {
            EXPECT_EQ(strip->tabText(i), plain.tabText(i)) << i;
            EXPECT_EQ(strip->tabRect(i), plain.tabRect(i)) << i;
        }
        EXPECT_EQ(strip->sizeHint(), plain.sizeHint());
        EXPECT_EQ(strip->minimumSizeHint(), plain.minimumSizeHint());
    };
    expectSameTabs("hidden");

    bar->setBarVisible(true);
    frame.mainWidget()->resize(900, 300);
    frame.mainWidget()->show();
    QApplication::processEvents();
    expectSameTabs("shown");
    bar->insertCategory(2, "Late", {120});
    plain.insertTab(2, "Late");
    expectSameTabs("a tab put in while shown");

    // A click on the second tab, put in before the first ones, shows its category.
    QTabBar* strip = bar->tabBar();
    ASSERT_EQ(strip->tabText(1), "3D");
    emit strip->tabBarClicked(1);
    EXPECT_EQ(bar->selectedTab(), 1);
    EXPECT_EQ(strip->currentIndex(), 1);
    EXPECT_TRUE(bar->findControl(103)->action()->isVisible());
    EXPECT_FALSE(bar->findControl(100)->action()->isVisible());
}

// An owner-drawn combo's list waits inside it until the combo first drops down: then it stands in
// the popup with the combo's items, drawn by it, and a click on an item picks it.
TEST(OwnerDrawComboBox, ItsListStandsInThePopupWhenItFirstDropsDown) {
    QWidget window;
    window.resize(300, 200);
    auto* combo = new ui::OwnerDrawComboBox(&window);
    std::vector<int> drawn;
    combo->setItemPainter([&drawn](QPainter&, const QRect&, int item) { drawn.push_back(item); });
    combo->addItems({"A", "B", "C"});
    ui::ComboBoxList* list = combo->list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->combo(), combo);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible()) << "shown before the combo dropped down";

    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 1000));
    EXPECT_EQ(combo->view(), list);
    EXPECT_EQ(list->model()->rowCount(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&drawn] { return drawn.size() >= 3; }, 1000)) << "the list draws its items";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 1000));
    EXPECT_EQ(combo->currentIndex(), 1);

    // A list given after it dropped down goes in at once, in place of the one it had.
    QPointer<ui::ComboBoxList> before = list;
    combo->setItemPainter([](QPainter&, const QRect&, int) {});
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(combo->view(), combo->list());
}

} // namespace
