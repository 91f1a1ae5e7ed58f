// The regeneration check: what stands wrong in a page, element by element.
#include "kernel_api/drawing/drawing_check.h"

#include <gtest/gtest.h>

namespace {

struct CheckCase {
    const char* name;
    // The position in this list fixes the id, so an expected {3, 1} means the third element lying
    // on the first.
    std::vector<ElementGeometry> elements; // ids 1, 2, ... on a 100 x 50 page
    std::vector<DrawingFault> expected;
};

TEST(DrawingCheck, FindsElementsOffThePageLinesWithoutLengthAndElementsOnEachOther) {
    using enum DrawingFaultCode;
    // Touching the edge still counts as on the page: the clean circle spans y from 25 - 25 = 0 to
    // 25 + 25 = 50. The one over the bottom reaches 2 - 3 = -1.
    const CheckCase cases[] = {
        {"clean", {DrawingLine{{0, 0}, {100, 50}}, DrawingCircle{{50, 25}, 25}}, {}},
        {"a line beyond the right edge", {DrawingLine{{10, 10}, {101, 10}}}, {{OffPage, {1}}}},
        {"a circle over the bottom", {DrawingCircle{{50, 2}, 3}}, {{OffPage, {1}}}},
        {"a line of no length", {DrawingLine{{5, 5}, {5, 5}}}, {{ZeroLength, {1}}}},
        {"two circles on each other",
         {DrawingCircle{{50, 25}, 5}, DrawingLine{{1, 1}, {2, 2}}, DrawingCircle{{50, 25}, 5}},
         {{Coincident, {3, 1}}}},
        {"three equal lines: each later one names the first",
         {DrawingLine{{1, 1}, {9, 9}}, DrawingLine{{1, 1}, {9, 9}}, DrawingLine{{1, 1}, {9, 9}}},
         {{Coincident, {2, 1}}, {Coincident, {3, 1}}}},
        {"the same line reversed is another line",
         {DrawingLine{{1, 1}, {9, 9}}, DrawingLine{{9, 9}, {1, 1}}},
         {}},
    };
    for (const CheckCase& c : cases) {
        DrawingContent content;
        DrawingPage page{QStringLiteral("P"), 100, 50, {}};
        ElementId id = 1;
        for (const ElementGeometry& geometry : c.elements)
            page.elements.push_back({id++, {}, geometry});
        content.pages.push_back(page);
        // Compares the whole list, so an extra fault, a missing one or another order fails the
        // case. With three equal lines the third must name element 1, not element 2.
        EXPECT_EQ(checkDrawing(content), c.expected) << c.name;
    }
}

} // namespace
