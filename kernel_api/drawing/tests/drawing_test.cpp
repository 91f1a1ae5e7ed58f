/*
 * Exercises the in-memory drawing: editing pages, elements and variables, grouping edits into undo
 * steps, and tracking whether the drawing differs from its saved state. Each test starts from a
 * fixture with one empty page; adding that page is itself an undo step, so full undo lists end in
 * "Add page". Edits go through the drawing's own calls, and results are read back as content, undo
 * names and the modified state. Time comes from a fixture variable, so time stamps can be compared
 * exactly.
 */
#include "kernel_api/drawing/drawing.h"

#include <gtest/gtest.h>

namespace {

class DrawingTest : public ::testing::Test {
protected:
    // The drawing's clock reads this member through the captured pointer, so a test moves time by
    // assigning to it. It is declared before the drawing and so is initialised first.
    std::int64_t now = 1000;
    Drawing drawing{{}, [this] { return now; }};

    // Clearing the flag makes the single page the saved state, but keeps the undo step that added
    // it.
    void SetUp() override {
        ASSERT_EQ(drawing.addPage("Sheet 1", 297, 210), 0);
        drawing.setModified(false);
    }

    // x tells the lines apart in comparisons; the returned id counts up from 1.
    ElementId addLine(double x) { return drawing.addElement(0, {}, DrawingLine{{x, 0}, {x, 10}}); }
    std::size_t elementCount() const { return drawing.page(0).elements.size(); }
};

// The refusal value depends on the call: -1 for pages and variables, id 0 for new elements, false
// for changes and removals.
TEST_F(DrawingTest, RefusesWhatCannotStandInADrawing) {
    EXPECT_EQ(drawing.addPage("Huge", kMaxPageSide * 2, 10), -1);
    EXPECT_EQ(drawing.addPage("Flat", 10, 0), -1);
    EXPECT_EQ(drawing.addElement(1, {}, DrawingLine{}), 0u);
    EXPECT_EQ(drawing.addElement(0, {}, DrawingCircle{{0, 0}, 0}), 0u);
    EXPECT_FALSE(drawing.changeElement(99, {}, DrawingLine{}));
    EXPECT_FALSE(drawing.removeElement(99));
    EXPECT_EQ(drawing.setVariable("2x", 1), -1);
    // A refused call must neither mark the drawing modified nor leave an undo step.
    EXPECT_FALSE(drawing.isModified());
    EXPECT_EQ(drawing.undoNames(), QStringList{"Add page"});
}

TEST_F(DrawingTest, BlockUndoesAndRedoesAsOneStep) {
    const ElementId first = addLine(1);
    drawing.beginUndoBlock("Frame");
    const ElementId second = addLine(2);
    drawing.beginUndoBlock("inner"); // nested blocks join the outer one
    ASSERT_TRUE(drawing.changeElement(first, {3, 1, LineStyle::Dashed}, DrawingCircle{{5, 5}, 2}));
    EXPECT_EQ(drawing.setVariable("width", 12.5), 0);
    drawing.endUndoBlock();
    // The first end closes only the inner block, so the outer one still collects edits.
    EXPECT_EQ(drawing.undoMode(), 1);
    EXPECT_FALSE(drawing.canUndo()); // nothing undoes from inside an open block
    EXPECT_EQ(drawing.undo(), 0);
    drawing.endUndoBlock();
    EXPECT_EQ(drawing.undoMode(), 0);
    EXPECT_EQ(drawing.undoNames(), QStringList({"Frame", "Add element", "Add page"}));

    // Taken before the undo, so that redo is compared with the whole content and not only with the
    // fields edited here.
    const DrawingContent after = drawing.content();
    ASSERT_EQ(drawing.undo(), 1);
    EXPECT_EQ(elementCount(), 1u);
    EXPECT_EQ(drawing.element(first)->geometry, ElementGeometry(DrawingLine{{1, 0}, {1, 10}}));
    EXPECT_EQ(drawing.element(second), nullptr);
    EXPECT_EQ(drawing.variableIndex("width"), -1);
    EXPECT_EQ(drawing.redoNames(), QStringList({"Frame"}));

    ASSERT_EQ(drawing.redo(), 1);
    EXPECT_EQ(drawing.content(), after);
    // Asking for more steps than exist performs those there are and returns their number, here 3
    // of 5.
    EXPECT_EQ(drawing.undo(5), 3); // the block, the first line, the page
    EXPECT_EQ(drawing.pageCount(), 0);
    EXPECT_EQ(drawing.redo(5), 3);
    EXPECT_EQ(drawing.content(), after);
}

TEST_F(DrawingTest, EmptyBlockLeavesNoStepAndNewEditDropsRedo) {
    addLine(1);
    drawing.beginUndoBlock("Nothing");
    drawing.endUndoBlock();
    drawing.endUndoBlock(); // unmatched: ignored
    EXPECT_EQ(drawing.undoNames(), QStringList({"Add element", "Add page"}));
    drawing.undo();
    EXPECT_TRUE(drawing.canRedo());
    const ElementId again = addLine(2);
    EXPECT_FALSE(drawing.canRedo());
    EXPECT_EQ(again, 2u); // ids are never handed out twice, even after undo
}

TEST_F(DrawingTest, RemovedElementComesBackInItsPlace) {
    addLine(1);
    const ElementId middle = addLine(2);
    addLine(3);
    const auto before = drawing.content();
    ASSERT_TRUE(drawing.removeElement(middle));
    EXPECT_EQ(elementCount(), 2u);
    drawing.undo();
    EXPECT_EQ(drawing.content(), before);
    // Positions count from 0, so the second of three lines is back at 1 and not appended at 2.
    EXPECT_EQ(drawing.findElement(middle)->position, 1);
}

TEST_F(DrawingTest, VariableChangeUndoesToItsOldValue) {
    drawing.setVariable("a", 1);
    drawing.setVariable("a", 2);
    // Setting a known name changes its entry instead of adding a second one, yet each call is its
    // own undo step.
    EXPECT_EQ(drawing.content().variables.size(), 1u);
    drawing.undo();
    EXPECT_EQ(drawing.content().variables.at(0).value, 1);
    drawing.undo();
    EXPECT_TRUE(drawing.content().variables.empty());
}

TEST_F(DrawingTest, FirstModificationTimeFollowsTheClock) {
    // Zero stands for a drawing without unsaved modifications.
    EXPECT_EQ(drawing.firstModifyTime(), 0);
    now = 2000;
    addLine(1);
    EXPECT_TRUE(drawing.isModified());
    EXPECT_EQ(drawing.firstModifyTime(), 2000);
    now = 3000;
    addLine(2); // still the first unsaved modification
    EXPECT_EQ(drawing.firstModifyTime(), 2000);

    drawing.setModified(false); // saved
    EXPECT_EQ(drawing.firstModifyTime(), 0);
    drawing.undo();
    EXPECT_TRUE(drawing.isModified());
    // An undo away from the saved state counts as a modification and takes the clock's current
    // time.
    EXPECT_EQ(drawing.firstModifyTime(), 3000);

    // Autosave puts its own time after saving; a later edit keeps it.
    drawing.setModified(false);
    drawing.setFirstModifyTime(3500);
    now = 4000;
    addLine(3);
    EXPECT_EQ(drawing.firstModifyTime(), 3500);
}

TEST_F(DrawingTest, OldestStepsAreForgotten) {
    // With the fixture's page there are kMaxUndoSteps + 11 steps, so the oldest 11 go: the page
    // and the first ten lines. These ten lines survive a full undo.
    for (std::size_t i = 0; i < kMaxUndoSteps + 10; ++i)
        addLine(double(i));
    EXPECT_EQ(drawing.undo(int(kMaxUndoSteps) + 100), int(kMaxUndoSteps));
    EXPECT_EQ(elementCount(), 10u);
}

} // namespace

TEST_F(DrawingTest, UndoingOrRedoingBackToTheSavedStateLeavesItUnmodified) {
    int turns = 0;
    drawing.setModifiedObserver([&] { ++turns; });
    addLine(1);
    addLine(2);
    EXPECT_EQ(turns, 1);
    drawing.setModified(false); // saved with two lines
    drawing.undo();
    EXPECT_TRUE(drawing.isModified());
    drawing.redo();
    EXPECT_FALSE(drawing.isModified());
    drawing.undo(2);
    EXPECT_TRUE(drawing.isModified());
    drawing.redo(2);
    EXPECT_FALSE(drawing.isModified());
    // The observer runs when the flag flips, not on every edit: first line, save, undo, redo,
    // undo(2) and redo(2) make six.
    EXPECT_EQ(turns, 6);

    // A new edit after an undo drops the saved state from the redo list: no way back to it.
    drawing.undo();
    addLine(3);
    drawing.undo();
    EXPECT_TRUE(drawing.isModified());
    // Marked modified from outside, no undo reaches the saved state.
    drawing.setModified(false);
    drawing.setModified(true);
    addLine(4);
    drawing.undo();
    EXPECT_TRUE(drawing.isModified());
}

TEST_F(DrawingTest, TheSavedStateIsLostWithTheOldestStep) {
    drawing.setModified(false);
    // One step too many for the list, besides the page's own step: the first line can no longer be
    // undone, and the saved state had no lines.
    for (std::size_t i = 0; i < kMaxUndoSteps + 1; ++i)
        addLine(double(i));
    EXPECT_EQ(drawing.undo(int(kMaxUndoSteps) + 1), int(kMaxUndoSteps));
    EXPECT_TRUE(drawing.isModified()) << "one line is left that the saved file does not have";
}
