/*
 * Checks LineEnd against a table of pointer positions with the length, the angle, both or neither
 * fixed.
 */
#include "kernel_api/commands/line_command.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LineEndCase {
    const char* what;
    DrawingPoint pointer;
    // 0 leaves the length to the pointer.
    double length;
    // Degrees; optional because 0 is itself a direction.
    std::optional<double> angle;
    DrawingPoint end;
};

TEST(LineEnd, TheFixedLengthAndAngleReplaceWhatThePointerGives) {
    const DrawingPoint start{10, 20};
    // The pointer lies (3, 4) from the start, a distance of 5. Length 10 doubles that to (6, 8),
    // giving (16, 28).
    const LineEndCase cases[] = {
        {"the pointer alone", {13, 24}, 0, std::nullopt, {13, 24}},
        {"a fixed length along the pointer", {13, 24}, 10, std::nullopt, {16, 28}},
        {"a fixed angle at the pointer's distance", {13, 24}, 0, 90.0, {10, 25}},
        {"both fixed: the pointer does not matter", {-100, 7}, 2, 180.0, {8, 20}},
        {"a negative angle runs clockwise", {10, 20}, 4, -90.0, {10, 16}},
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawingPoint end = LineEnd(start, c.pointer, c.length, c.angle);
        EXPECT_NEAR(end.x, c.end.x, 1e-9);
        EXPECT_NEAR(end.y, c.end.y, 1e-9);
    }
}

} // namespace
