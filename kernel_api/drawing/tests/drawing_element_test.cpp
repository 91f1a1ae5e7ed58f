#include "kernel_api/drawing/drawing_element.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct BoxCase {
    const char* name;
    ElementGeometry geometry;
    BoundingBox expected;
};

TEST(DrawingElement, BoundingBoxOfEveryKind) {
    const BoxCase cases[] = {
        {"line", DrawingLine{{5, 1}, {-2, 3}}, {-2, 1, 5, 3, false}},
        {"circle", DrawingCircle{{10, 20}, 5}, {5, 15, 15, 25, false}},
        {"arc in one quadrant",
         DrawingArc{{0, 0}, 10, 10, 30},
         {10 * std::cos(40 * M_PI / 180), 10 * std::sin(10 * M_PI / 180), 10 * std::cos(10 * M_PI / 180),
          10 * std::sin(40 * M_PI / 180), false}},
        {"arc over the top",
         DrawingArc{{0, 0}, 10, 45, 90},
         {-10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 10, false}},
        {"clockwise arc over the right",
         DrawingArc{{0, 0}, 10, 45, -90},
         {10 * std::sqrt(0.5), -10 * std::sqrt(0.5), 10, 10 * std::sqrt(0.5), false}},
        {"full turn", DrawingArc{{1, 1}, 2, 0, 360}, {-1, -1, 3, 3, false}},
        {"polyline", DrawingPolyline{{{0, 0}, {4, -1}, {2, 6}}, true}, {0, -1, 4, 6, false}},
        {"text upright",
         DrawingText{{1, 2}, 10, 0, "ab"},
         {1, 2, 1 + 2 * 10 * kTextWidthPerHeight, 12, false}},
        {"text turned a quarter",
         DrawingText{{0, 0}, 10, 90, "a"},
         {-10, 0, 0, 10 * kTextWidthPerHeight, false}},
    };
    for (const auto& c : cases) {
        const auto box = boundingBox(c.geometry);
        ASSERT_FALSE(box.empty) << c.name;
        EXPECT_NEAR(box.minX, c.expected.minX, 1e-9) << c.name;
        EXPECT_NEAR(box.minY, c.expected.minY, 1e-9) << c.name;
        EXPECT_NEAR(box.maxX, c.expected.maxX, 1e-9) << c.name;
        EXPECT_NEAR(box.maxY, c.expected.maxY, 1e-9) << c.name;
    }
}

TEST(DrawingElement, UnsoundGeometryIsNamed) {
    const double nan = std::nan("");
    const ElementGeometry unsound[] = {
        DrawingLine{{nan, 0}, {1, 1}},
        DrawingCircle{{0, 0}, 0},
        DrawingCircle{{0, 0}, -1},
        DrawingCircle{{0, INFINITY}, 1},
        DrawingArc{{0, 0}, 1, 0, 0},
        DrawingArc{{0, 0}, 1, 0, 361},
        DrawingArc{{0, 0}, 1, 400, 10},
        DrawingPolyline{{{0, 0}}, false},
        DrawingPolyline{{{0, 0}, {nan, 1}}, false},
        DrawingText{{0, 0}, 0, 0, "a"},
        DrawingText{{0, 0}, 1, nan, "a"},
    };
    for (const auto& g : unsound)
        EXPECT_FALSE(geometryProblem(g).isEmpty()) << "kind " << g.index();

    const ElementGeometry sound[] = {DrawingLine{{0, 0}, {0, 0}}, DrawingArc{{0, 0}, 1, -360, 360},
                                     DrawingPolyline{{{0, 0}, {1, 1}}, true}, DrawingText{{0, 0}, 1, 0, ""}};
    for (const auto& g : sound)
        EXPECT_TRUE(geometryProblem(g).isEmpty()) << "kind " << g.index();
}

} // namespace
