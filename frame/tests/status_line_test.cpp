/*
 * Checks the status line's rate limit and bar geometry as plain values, then the line itself on a
 * shown frame, and last the slot through which the kernel finds it. In the fixture's tests the
 * clock and the task bar button are replaced: time moves when a test changes now, and what a
 * progress sends out ends up in TaskbarRecord.
 */
#include "frame/frame_parts_proxy.h"
#include "frame/main_frame.h"
#include "frame/status_line.h"
#include "platform/ui/frame_window.h"

#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Calls in bursts: each burst makes its calls at consecutive milliseconds from its time.
struct Burst {
    std::uint32_t at;
    int calls;
    int passing;
};

// The sum is unsigned, so a burst can run over the wrap of the tick count.
int Passing(StatusRateLimit& limit, const Burst& burst, bool progressRuns = true) {
    int passed = 0;
    for (int i = 0; i < burst.calls; ++i)
        passed += limit.Allow(burst.at + static_cast<std::uint32_t>(i), progressRuns) ? 1 : 0;
    return passed;
}

TEST(StatusRateLimit, PassesTwentyCallsPerWindowAndOnlyOneAfterAFullWindow) {
    // A window lasts 120 ms. In the second case the one opened at 200 fills up, so the one at 320
    // passes a single call; 440 sees just one call, so 560 passes 20 again. In the third, 10 and 9
    // make 19 in the window that starts with the constructor. In the last, the final four calls
    // land on ticks 0 to 3, still under 120 after the window began.
    const struct {
        const char* what;
        std::uint32_t start;
        std::vector<Burst> bursts;
    } cases[] = {
        {"100 calls within 120 ms: 20 pass", 0, {{200, 100, 20}}},
        {"after a full window one call per window, until a window has fewer calls",
         0,
         {{200, 100, 20}, {320, 100, 1}, {440, 1, 1}, {560, 100, 20}}},
        {"calls within a window that began before count on", 0, {{0, 10, 10}, {60, 15, 9}}},
        {"a tick count that wraps stays in its window", 0xFFFFFF00u, {{0xFFFFFFA0u, 100, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StatusRateLimit limit(c.start);
        for (const Burst& burst : c.bursts)
            EXPECT_EQ(Passing(limit, burst), burst.passing) << "burst at " << burst.at;
    }
    StatusRateLimit idle(0);
    EXPECT_EQ(Passing(idle, {5, 100, 100}, false), 100) << "without progress every call passes";
}

TEST(StatusLine, TheProgressBarTakesTheRightTwoFifthsOfThePaneOnePixelIn) {
    // Second row: 100 - (int)(100 / 5.0 * 2) = 60, so x is 10 + 60 + 1 = 71; the width is 40 - 1 =
    // 39 and the height 20 - 2 = 18.
    const struct {
        QRect pane;
        QRect area;
    } cases[] = {
        {{0, 0, 357, 17}, {215, 1, 141, 15}}, // 356 - (int)(356 / 5.0 * 2) = 214
        {{10, 2, 101, 20}, {71, 3, 39, 18}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressArea(c.pane), c.area) << c.pane.width();
    EXPECT_TRUE(ProgressArea({0, 0, 3, 3}).isEmpty()) << "too small a pane for a bar";
}

// What reaches the task bar button.
struct TaskbarRecord {
    std::vector<TaskbarProgress::State> states;
    std::vector<std::pair<int, int>> values;
};
class RecordingTaskbar : public TaskbarProgress {
public:
    // Writes into a record the test keeps, because the status line takes ownership of the
    // recorder.
    explicit RecordingTaskbar(TaskbarRecord& record) : m_record(record) {}
    void SetState(State state) override { m_record.states.push_back(state); }
    void SetValue(int done, int total) override { m_record.values.emplace_back(done, total); }

private:
    TaskbarRecord& m_record;
};

struct StatusLineFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(frame.createFrame(QStringLiteral("Status")));
        ASSERT_TRUE(line.create(&frame, 59393));
        ASSERT_TRUE(line.SetupPanes(1024));
        frame.mainWidget()->resize(1024, 600);
        frame.mainWidget()->show();
        // The line reads its time from now, so a test moves the clock by changing that member.
        line.SetClock([this] { return now; });
        line.SetTaskbar(std::make_unique<RecordingTaskbar>(taskbar));
    }
    QString Pane(int index) const { return line.paneText(index); }

    ui::FrameWindow frame;
    CStatusLine line;
    std::uint32_t now = 1000;
    TaskbarRecord taskbar;
};

TEST_F(StatusLineFixture, TextsGoToTheirPanes) {
    EXPECT_EQ(Pane(0), ">");
    EXPECT_FALSE(Pane(1).isEmpty());
    EXPECT_EQ(Pane(2), "");

    // Prompt and message are cut at the first line break, while the extra text keeps it. The flag
    // of SetX and SetY asks for the prefix, as in "X=12.5".
    line.SetPrompt("Give the start point\nsecond line", 0);
    line.SetMessage("Line added\nmore", true);
    line.SetX("12.5", true, 0);
    line.SetY("-3", false, 0);
    line.SetExtraText("one\ntwo", 0);
    EXPECT_EQ(Pane(0), "Give the start point");
    EXPECT_EQ(Pane(1), "Line added");
    EXPECT_EQ(line.Message(), "Line added");
    EXPECT_EQ(Pane(2), "X=12.5");
    EXPECT_EQ(Pane(3), "-3");
    EXPECT_EQ(Pane(4), "one\ntwo");

    // An empty text clears its pane, prefix or not.
    line.SetX("", true, 0);
    line.SetY(QString(), true, 0);
    EXPECT_EQ(Pane(2), "");
    EXPECT_EQ(Pane(3), "");
}

TEST_F(StatusLineFixture, NestedProgressKeepsTheOuterBarAndSilencesAllButThePrompt) {
    ASSERT_EQ(line.BeginProgress(), 1);
    QProgressBar* bar = line.ProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // On the right two fifths of the message pane, as the pane changes size too.
    QWidget* pane = line.paneWidget(1);
    EXPECT_EQ(bar->parentWidget(), pane);
    EXPECT_EQ(bar->geometry(), ProgressArea(pane->rect()));
    frame.mainWidget()->resize(800, 600);
    // Applies the layouts from the outside in without an event loop, so the pane has its new size
    // when the bar is compared.
    frame.mainWidget()->layout()->activate();
    line.statusWidget()->layout()->activate();
    EXPECT_EQ(bar->geometry(), ProgressArea(pane->rect()));
    line.SetProgressPos(30);

    // Begin and End return 1 just for the outermost level, here 0. Until the inner End the bar
    // stays at 30 and the texts other than the prompt are dropped.
    EXPECT_EQ(line.BeginProgress(), 0);
    EXPECT_EQ(line.ProgressDepth(), 2);
    line.SetMessage("inner", false);
    line.SetX("1", true, 0);
    line.SetExtraText("inner", 0);
    line.SetProgressPos(90);
    line.StepProgress();
    line.SetPrompt("still shown", 0);
    EXPECT_NE(Pane(1), "inner");
    EXPECT_EQ(Pane(2), "");
    EXPECT_EQ(Pane(4), "");
    EXPECT_EQ(bar->value(), 30);
    EXPECT_EQ(Pane(0), "still shown");

    EXPECT_EQ(line.EndProgress(), 0);
    EXPECT_EQ(line.ProgressBar(), bar);
    EXPECT_EQ(line.EndProgress(), 1);
    EXPECT_EQ(line.ProgressBar(), nullptr);

    // One End too many leaves no depth behind: the next progress works as the first.
    EXPECT_EQ(line.EndProgress(), 0);
    EXPECT_EQ(line.ProgressDepth(), 0);
    EXPECT_EQ(line.BeginProgress(), 1);
    EXPECT_EQ(line.EndProgress(), 1);
    using State = TaskbarProgress::State;
    // The nested pair sends nothing. The second None comes from the surplus End, and the last two
    // states from the progress begun after it.
    EXPECT_EQ(taskbar.states, (std::vector<State>{State::Indeterminate, State::None, State::None,
                                                  State::Indeterminate, State::None}));
}

TEST_F(StatusLineFixture, StepsWrapAtTheEndAndReachTheTaskbarWithinTheRateLimit) {
    ASSERT_EQ(line.BeginProgress(), 1);
    QProgressBar* bar = line.ProgressBar();
    line.SetProgressRange(50);
    line.SetProgressStep(20);
    // 40 + 20 would pass 50, so the bar goes back to 0 and does not stop at the end; a step that
    // lands on 50 exactly stays there.
    const struct {
        int before;
        int after;
    } steps[] = {{0, 20}, {20, 40}, {40, 0}, {50, 0}}; // at the upper bound it still steps
    for (const auto& s : steps) {
        line.SetProgressPos(s.before);
        line.StepProgress();
        EXPECT_EQ(bar->value(), s.after) << s.before;
    }
    line.SetProgressPos(80);
    EXPECT_EQ(bar->value(), 50) << "a position past the end stops at the end";

    // 100 steps within one window: 20 reach the task bar and the repaint.
    taskbar.values.clear();
    // Opens a new window. The few steps before did not fill the last one, so this one passes 20
    // calls and not 1.
    now += 500;
    line.SetProgressStep(1);
    line.SetProgressPos(0);
    for (int i = 0; i < 100; ++i)
        line.StepProgress();
    EXPECT_EQ(bar->value(), 49) << "1 to 50, then 0, then 1 to 49";
    ASSERT_EQ(taskbar.values.size(), 20u);
    EXPECT_EQ(taskbar.values.front(), std::make_pair(1, 50));
    now += 120;
    line.StepProgress();
    EXPECT_EQ(taskbar.values.size(), 21u) << "the next window lets one through";
    line.EndProgress();
}

TEST(StatusLineProxySlot, TheKernelReachesTheMainFramesStatusLine) {
    EXPECT_EQ(GetFramePartsProxy().GetStatusLineProxy(), nullptr) << "no main frame";
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    // The slot finds the line through the main window pointer, which is why it gave null before
    // that was set.
    EXPECT_EQ(GetFramePartsProxy().GetStatusLineProxy(), static_cast<StatusLineProxy*>(&frame.StatusLine()));
    ui::setMainWindow(nullptr);
}

} // namespace
