// Toolbar buttons as the mouse works them: a double click reaches the control that takes it,
// once, and is no second click.

#include "platform/ui/command_bars.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/tests/mouse_gestures.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

class CountingControl : public ui::Control {
public:
    CountingControl(ui::CommandBar* parent, unsigned id, bool takesDoubleClicks)
        : ui::Control(parent, ui::ControlType::Button, id), takes(takesDoubleClicks) {}
    void onExecute() override { ++executed; }
    bool onDoubleClick() override {
        ++doubleClicked;
        return takes;
    }
    bool takes;
    int executed = 0;
    int doubleClicked = 0;
};

TEST(ToolBarButton, ADoubleClickGoesToTheControlOnceAndIsNoSecondClickWhenTaken) {
    ui::FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::CommandBar* bar = frame.initCommandBars(nullptr)->addToolBar("Bar", 100);
    ASSERT_NE(bar, nullptr);
    frame.mainWidget()->show();
    const struct {
        bool takes;
        int executed; // a double click left to Qt is a second click
    } cases[] = {{true, 1}, {false, 2}};
    unsigned id = 10;
    for (const auto& c : cases) {
        auto control = std::make_shared<CountingControl>(bar, id++, c.takes);
        ASSERT_NE(bar->insertControl(control), nullptr);
        QToolButton* button = testmouse::ButtonOf(*control);
        ASSERT_NE(button, nullptr);
        testmouse::DoubleClick(button);
        EXPECT_EQ(control->doubleClicked, 1) << c.takes;
        EXPECT_EQ(control->executed, c.executed) << c.takes;
        EXPECT_FALSE(button->isDown()) << c.takes;
        // A restyled button is not watched twice.
        control->setStyle(ui::ButtonStyle::IconAndCaption);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(control->doubleClicked, 2) << c.takes;
    }
}

} // namespace
