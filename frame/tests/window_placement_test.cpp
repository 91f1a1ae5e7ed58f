/*
 * Checks how a saved window rectangle is fitted to the screens now present. A table pairs saved
 * rectangles and screens with the expected result, and a last case covers a rectangle whose sides
 * are swapped.
 */
#include "frame/window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, ASavedRectangleIsBroughtOntoTheScreens) {
    const QRect screen(0, 0, 1920, 1040); // the primary screen's area
    const QRect right(1920, 0, 1280, 1000);
    // A window may hang over an edge as long as it starts on a screen: 1500 + 800 passes 1920 and
    // stays. A left edge at 2500 is beyond it, so x becomes 1920 - 800 = 1120. With both screens
    // the limit is 3200, which gives 2400.
    const struct {
        const char* what;
        QRect saved;
        std::vector<QRect> screens;
        QRect fitted;
    } cases[] = {
        {"on the screen: as it was", {100, 100, 800, 600}, {screen}, {100, 100, 800, 600}},
        {"hanging off the right: as it was", {1500, 100, 800, 600}, {screen}, {1500, 100, 800, 600}},
        {"left beyond the width: its right edge on the screen's",
         {2500, 100, 800, 600},
         {screen},
         {1120, 100, 800, 600}},
        {"bottom beyond the height: its bottom on the screen's",
         {100, 700, 800, 600},
         {screen},
         {100, 440, 800, 600}},
        {"left of and above every screen: moved on", {-2000, -900, 800, 600}, {screen}, {0, 0, 800, 600}},
        {"larger than the screen: made to fit", {-50, -50, 4000, 3000}, {screen}, screen},
        {"on the second screen: as it was", {2000, 100, 800, 600}, {screen, right}, {2000, 100, 800, 600}},
        {"beyond the second screen: onto it", {3500, 100, 800, 600}, {screen, right}, {2400, 100, 800, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitWindowRect(c.saved, c.screens), c.fitted) << c.what;

    // Left and right swapped are put in order before the checks.
    const QRect swapped(QPoint(900, 100), QPoint(100, 700));
    EXPECT_EQ(FitWindowRect(swapped, {screen}), swapped.normalized());
}

} // namespace
