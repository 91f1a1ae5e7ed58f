/*
 * Tests docking panes and the status bar on real frames and Qt widgets. The docking test is one
 * long scenario in which each step builds on the state left by the one before, and a recording
 * frame shows what the manager reported. The status bar tests check laid-out rectangles in one
 * case and the stored pane values in the other.
 */
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/status_bar.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A frame that records every pane notification as its code and action, and supplies a window for
// pane 2 when asked. That window is made inside the condition, so it is attached just when its
// creation succeeded.
class Site : public ui::FrameWindow {
public:
    Site() {
        messageMap().onMessage(ui::msg::DockingPaneNotify, [this](const ui::Message& m) {
            const auto* n = ui::payloadAs<ui::PaneNotification>(m);
            // The -1 marks a message that came without a pane notification, which keeps it apart
            // from action 0.
            notes.push_back({m.wParam, n ? n->action : -1});
            if (m.wParam == ui::panenotify::ShowWindow && n && n->pane->id() == 2 &&
                lazy.createChild(this, 2, "STATIC"))
                n->pane->attach(&lazy);
            return ui::LResult{1};
        });
    }
    std::vector<std::pair<ui::WParam, int>> notes;
    ui::Window lazy;
};

} // namespace

TEST(Docking, PanesDockTabAndTellTheSiteWhatHappens) {
    Site site;
    ASSERT_TRUE(site.createFrame("Site"));
    ui::DockingPaneManager panes;
    EXPECT_EQ(panes.createPane(1, {240, 120}, ui::DockDirection::Left), nullptr) << "not installed yet";
    panes.install(&site);
    ui::DockingPane* first = panes.createPane(1, {240, 120}, ui::DockDirection::Left);
    ui::DockingPane* second = panes.createPane(2, {240, 120}, ui::DockDirection::Left);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(panes.createPane(1, {10, 10}, ui::DockDirection::Left), nullptr) << "ids are unique";
    EXPECT_EQ(panes.findPane(2), second);

    ui::Window content;
    ASSERT_TRUE(content.createChild(&site, 1, "STATIC"));
    first->attach(&content);
    first->setTitle("Properties");
    EXPECT_EQ(first->dock()->widget(), content.widget());
    EXPECT_EQ(first->dock()->windowTitle(), "Properties");

    panes.attachPane(second, first);
    EXPECT_EQ(site.mainWidget()->tabifiedDockWidgets(first->dock()).size(), 1);

    // A pane without a window asks the site for one before it shows.
    panes.showPane(second, false);
    // Stops the test here when nothing was recorded, as the next line reads the first note.
    ASSERT_FALSE(site.notes.empty());
    // Action 0 rather than -1 also proves that the message carried its payload.
    EXPECT_EQ(site.notes[0], (std::pair<ui::WParam, int>{ui::panenotify::ShowWindow, 0}));
    EXPECT_EQ(second->window(), &site.lazy);

    panes.closePane(first);
    EXPECT_TRUE(first->isClosed());
    panes.showPane(first, false);
    EXPECT_FALSE(first->isClosed());

    // Closed by its own close button, the pane reports the action.
    site.notes.clear();
    // Closes the Qt dock widget itself, not through the manager, so the manager has to notice it.
    // The notes were cleared first, so the last one must come from this close.
    second->dock()->close();
    EXPECT_TRUE(second->isClosed());
    EXPECT_EQ(site.notes.back(),
              (std::pair<ui::WParam, int>{ui::panenotify::Action, ui::paneaction::Closed}));

    panes.toggleAutoHide(first);
    EXPECT_TRUE(first->isAutoHidden());
    panes.destroyPane(second);
    EXPECT_EQ(panes.findPane(2), nullptr);
}

// Panes stand in pane order; stretching ones share the free width by their widths, however often
// their styles and widths change, and fixed ones keep theirs.
TEST(StatusBar, StretchingPanesShareTheWidthByTheirLatestWidths) {
    ui::FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::StatusBar bar;
    ASSERT_TRUE(bar.create(&frame, 0xE801));
    ASSERT_TRUE(bar.setIndicators({0, 100, 101}));
    frame.mainWidget()->resize(800, 300);
    frame.mainWidget()->show();
    // The steps add up, so their order matters. The first fixes pane 2 at 50 pixels, which is
    // checked after every step. Once panes 0 and 1 both stretch, widths 1 and 3 give 1/3, then 3
    // and 3 give 1; adding a raised border keeps 1, and going back to 1 and 3 gives 1/3 again. A
    // ratio of 0 means that it is not checked yet.
    const struct {
        int pane;
        unsigned style;
        int width;
        double ratio; // the first pane's width over the second's
    } steps[] = {
        {2, 0, 50, 0},
        {0, ui::panestyle::Stretch, 1, 0},
        {1, ui::panestyle::Stretch, 3, 1.0 / 3},
        {0, ui::panestyle::Stretch, 3, 1},
        {1, ui::panestyle::Stretch | ui::panestyle::PopOut, 3, 1},
        {0, ui::panestyle::Stretch, 1, 1.0 / 3},
    };
    for (const auto& step : steps) {
        bar.setPaneInfo(step.pane, bar.paneId(step.pane), step.style, step.width);
        // Lets the pending layout run, so the rectangles below show the new widths.
        QApplication::processEvents();
        SCOPED_TRACE(step.pane);
        EXPECT_LT(bar.paneRect(0).x(), bar.paneRect(1).x());
        EXPECT_LT(bar.paneRect(1).x(), bar.paneRect(2).x());
        EXPECT_EQ(bar.paneRect(2).width(), 50);
        if (step.ratio > 0)
            EXPECT_NEAR(double(bar.paneRect(0).width()) / bar.paneRect(1).width(), step.ratio, 0.05);
    }
}

TEST(StatusBar, PanesByIndicatorWithWidthStyleAndText) {
    ui::FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Frame"));
    ui::StatusBar bar;
    EXPECT_FALSE(bar.setIndicators({0})) << "no window yet";
    ASSERT_TRUE(bar.create(&frame, 0xE801));
    EXPECT_EQ(frame.mainWidget()->statusBar(), bar.statusWidget());
    ASSERT_TRUE(bar.setIndicators({0, 100, 101}));
    // The result is a position, not an id: 101 stands third in the list, hence 2, and an id that
    // is not there gives -1.
    EXPECT_EQ(bar.commandToIndex(101), 2);
    EXPECT_EQ(bar.commandToIndex(5), -1);
    bar.setPaneInfo(2, 101, ui::panestyle::PopOut, 100);
    bar.setPaneText(2, "X=1");
    EXPECT_EQ(bar.paneText(2), "X=1");
    // This reads back the stored width; the frame is never shown here, so it says nothing about
    // the pane's size on screen.
    EXPECT_EQ(bar.paneWidth(2), 100);
    EXPECT_EQ(bar.paneStyle(2), ui::panestyle::PopOut);
}
