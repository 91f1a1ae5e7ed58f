/*
 * Checks how ZRGC widens a window to its client and how it maps points, against numbers worked out
 * by hand. Results of scaling are compared within 1e-9, while the window set is compared exactly,
 * since normalising just picks the smaller and larger corners.
 */
#include "kernel_api/drawing/zr_gc.h"

#include <gtest/gtest.h>

TEST(ZRGC, TheWindowWidensToTheClientsProportionsAboutItsCentre) {
    // In the second case the client allows 200/10 = 20 pixels a unit across but 100/10 = 10 down.
    // The smaller scale gives a width of 200/10 = 20 about the centre 5, hence -5 to 15.
    const struct Case {
        const char* name;
        QRect client;
        ZRRect set;
        ZRRect shown;
    } cases[] = {
        {"same proportions", {0, 0, 200, 100}, {0, 0, 20, 10}, {0, 0, 20, 10}},
        {"a tall window in a wide client", {0, 0, 200, 100}, {0, 0, 10, 10}, {-5, 0, 15, 10}},
        {"a wide window in a tall client", {0, 0, 100, 200}, {0, 0, 10, 10}, {0, -5, 10, 15}},
        {"given corners in any order", {0, 0, 200, 100}, {20, 10, 0, 0}, {0, 0, 20, 10}},
        {"no client: as set", {0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
        {"an empty window: as set", {0, 0, 200, 100}, {3, 0, 3, 10}, {3, 0, 3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZRGC gc(c.client, c.set);
        EXPECT_EQ(gc.GetWindowSet(), c.set.normalized());
        const ZRRect shown = gc.GetWindow();
        EXPECT_NEAR(shown.x1, c.shown.x1, 1e-9);
        EXPECT_NEAR(shown.y1, c.shown.y1, 1e-9);
        EXPECT_NEAR(shown.x2, c.shown.x2, 1e-9);
        EXPECT_NEAR(shown.y2, c.shown.y2, 1e-9);
    }
}

TEST(ZRGC, DeviceAndWorldPointsMapBothWaysWithYUp) {
    const ZRGC gc(QRect(10, 20, 200, 100), {0, 0, 20, 10});
    const DrawingPoint topLeft = gc.DCtoWC(QPointF(10, 20));
    EXPECT_NEAR(topLeft.x, 0, 1e-9);
    EXPECT_NEAR(topLeft.y, 10, 1e-9);
    // The far corner is left plus width, 10 + 200, one past what QRect::right() returns.
    const DrawingPoint bottomRight = gc.DCtoWC(QPointF(210, 120));
    EXPECT_NEAR(bottomRight.x, 20, 1e-9);
    EXPECT_NEAR(bottomRight.y, 0, 1e-9);
    // The scale is 200/20 = 10, so x is 10 + 5 * 10 = 60 and y is 20 + (10 - 2.5) * 10 = 95.
    const QPointF back = gc.WCtoDC({5, 2.5});
    EXPECT_NEAR(back.x(), 60, 1e-9);
    EXPECT_NEAR(back.y(), 95, 1e-9);
    // Without a client nothing is mapped, and nothing divides by zero.
    const ZRGC none(QRect(), {0, 0, 20, 10});
    EXPECT_TRUE(none.WorldToDevice().isIdentity());
}
