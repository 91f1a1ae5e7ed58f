/*
 * Tests the bounding boxes and soundness checks of drawing elements. The first two tests run
 * tables of geometries held in memory. The last one writes real drawing files to a temporary
 * folder, because a fragment's box comes from the drawing its path names, and so each file must be
 * written before the box is asked for.
 */
#include "kernel_api/drawing/drawing_element.h"

#include "kernel_api/drawing/drawing_content.h"
#include "kernel_api/drawing/grb_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct BoxCase {
    const char* name;
    ElementGeometry geometry;
    BoundingBox expected;
};

TEST(DrawingElement, BoundingBoxOfEveryKind) {
    // Arcs give a start angle and a signed sweep in degrees. From 10 over 30 the arc ends at 40
    // and crosses no axis, so its end points set the box. From 45 over 90 it passes 90, so the top
    // is the full radius 10; from 45 over -90 it passes 0, so the right side is.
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
        // An empty box ends the whole test here, while a wrong bound below is only recorded and
        // the next case still runs. The tolerance absorbs rounding in the sines and cosines.
        ASSERT_FALSE(box.empty) << c.name;
        EXPECT_NEAR(box.minX, c.expected.minX, 1e-9) << c.name;
        EXPECT_NEAR(box.minY, c.expected.minY, 1e-9) << c.name;
        EXPECT_NEAR(box.maxX, c.expected.maxX, 1e-9) << c.name;
        EXPECT_NEAR(box.maxY, c.expected.maxY, 1e-9) << c.name;
    }
}

TEST(DrawingElement, UnsoundGeometryIsNamed) {
    const double nan = std::nan("");
    // The arcs mark the limits: a sweep of 0 or 361 and a start of 400 are refused, while a start
    // of -360 with a sweep of 360 passes below.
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

    // A line without length and an empty text count as sound geometry, and two points are enough
    // even for a closed polyline.
    const ElementGeometry sound[] = {DrawingLine{{0, 0}, {0, 0}}, DrawingArc{{0, 0}, 1, -360, 360},
                                     DrawingPolyline{{{0, 0}, {1, 1}}, true}, DrawingText{{0, 0}, 1, 0, ""}};
    for (const auto& g : sound)
        EXPECT_TRUE(geometryProblem(g).isEmpty()) << "kind " << g.index();
}

} // namespace

TEST(DrawingElement, AFragmentSpansItsDrawingAtItsOriginAndFollowsTheFile) {
    QTemporaryDir dir;
    const QString part = dir.filePath("part.grb");
    // A failed ASSERT returns only from this lambda, so the test itself would run on to the checks
    // after it.
    const auto write = [](const QString& path, std::vector<DrawingElement> elements) {
        DrawingContent content;
        content.pages = {DrawingPage{"Sheet 1", 297, 210, std::move(elements)}};
        content.nextId = 100;
        ASSERT_TRUE(writeGrbFile(content, path).ok());
    };
    write(part, {{1, {}, DrawingLine{{0, 0}, {10, 5}}}});
    const DrawingFragment placed{{100, 200}, part};
    // The line's box of 0, 0 to 10, 5 is shifted by the fragment's origin: 100 + 10 = 110 and 200
    // + 5 = 205.
    EXPECT_EQ(boundingBox(placed), (BoundingBox{100, 200, 110, 205, false}));

    // A changed file is read again (its size changes with the longer line).
    write(part, {{1, {}, DrawingLine{{0, 0}, {-20.5, 5}}}});
    // The line now runs to the left, so minX is 100 - 20.5 = 79.5 and maxX is the origin's own
    // 100.
    EXPECT_EQ(boundingBox(placed), (BoundingBox{79.5, 200, 100, 205, false}));

    // A file that cannot be read, or a drawing holding itself, ends at the fragment's own point.
    EXPECT_EQ(boundingBox(DrawingFragment{{3, 4}, dir.filePath("gone.grb")}),
              (BoundingBox{3, 4, 3, 4, false}));
    const QString loop = dir.filePath("loop.grb");
    write(loop, {{1, {}, DrawingFragment{{1, 1}, loop}}, {2, {}, DrawingLine{{0, 0}, {2, 2}}}});
    // The inner fragment adds no more than its point 1, 1, which lies within the line from 0, 0 to
    // 2, 2, so the line alone sets the box.
    EXPECT_EQ(boundingBox(DrawingFragment{{0, 0}, loop}), (BoundingBox{0, 0, 2, 2, false}));
    EXPECT_EQ(geometryProblem(DrawingFragment{{0, 0}, ""}), "a fragment needs the file of its drawing");
}
