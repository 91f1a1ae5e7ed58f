#pragma once

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

// Elements of a drawing page. World coordinates are millimetres with y pointing up;
// angles are degrees, counter-clockwise from the positive x axis.

using ElementId = std::uint64_t; // 0 is "no element"

struct DrawingPoint {
    double x = 0;
    double y = 0;
    bool operator==(const DrawingPoint&) const = default;
};

// Axis-aligned box; an empty box contains nothing, a single point gives a box of size 0.
struct BoundingBox {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    bool empty = true;

    void include(DrawingPoint p);
    void include(const BoundingBox& other);
    bool operator==(const BoundingBox&) const = default;
};

// An index into the kernel's line-type table (line_types.h).
enum class LineStyle : int { Solid = 0, Dashed = 1, DashDot = 2, Dotted = 3, DashDotDot = 4, LongDash = 5 };
inline constexpr int kLineStyleCount = 6;

// Colour is the kernel's colour value: an index into the colour table, or an RGB value shifted
// left by 8 bits.
struct ElementStyle {
    int layer = 0;
    int colour = 0;
    LineStyle lineStyle = LineStyle::Solid;
    bool operator==(const ElementStyle&) const = default;
};

struct DrawingLine {
    DrawingPoint start;
    DrawingPoint end;
    bool operator==(const DrawingLine&) const = default;
};

struct DrawingCircle {
    DrawingPoint centre;
    double radius = 1;
    bool operator==(const DrawingCircle&) const = default;
};

// An arc runs from startAngle over sweepAngle (negative: clockwise), |sweepAngle| <= 360.
struct DrawingArc {
    DrawingPoint centre;
    double radius = 1;
    double startAngle = 0;
    double sweepAngle = 90;
    bool operator==(const DrawingArc&) const = default;
};

struct DrawingPolyline {
    std::vector<DrawingPoint> points;
    bool closed = false;
    bool operator==(const DrawingPolyline&) const = default;
};

// A single-line text whose baseline starts at position; height is the capital height in mm.
struct DrawingText {
    DrawingPoint position;
    double height = 3.5;
    double angle = 0;
    QString text;
    bool operator==(const DrawingText&) const = default;
};

// A drawing placed by reference to its file: the first page of that drawing, its origin at
// `origin`. The file is read when shown, so the fragment follows its changes.
struct DrawingFragment {
    DrawingPoint origin;
    QString path;
    bool operator==(const DrawingFragment&) const = default;
};

using ElementGeometry =
    std::variant<DrawingLine, DrawingCircle, DrawingArc, DrawingPolyline, DrawingText, DrawingFragment>;

struct DrawingElement {
    ElementId id = 0;
    ElementStyle style;
    ElementGeometry geometry;
    // The name the user gave it (the find box looks elements up by it); empty for none.
    QString name;
    bool operator==(const DrawingElement&) const = default;
};

BoundingBox boundingBox(const ElementGeometry& geometry);

// Why the geometry cannot stand in a drawing (not finite, zero radius, too few points...);
// empty when it is sound.
QString geometryProblem(const ElementGeometry& geometry);

// Text width is estimated from the height; the painter's font decides the real one.
inline constexpr double kTextWidthPerHeight = 0.7;
