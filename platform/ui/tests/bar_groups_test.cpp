// Groups on a toolbar: a separator stands before each control that begins a shown group, whether
// the group began before or after the control was placed, and wherever later controls go.

#include "platform/ui/command_bars.h"
#include "platform/ui/frame_window.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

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

} // namespace
