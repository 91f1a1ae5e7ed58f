/*
 * Computes the bounding box of each kind of element geometry and explains why a geometry is
 * unsound. boundingBox and geometryProblem dispatch on the variant to the boxOf and problemOf
 * overloads. Boxes grow point by point from an empty one, except for the circle, whose box is
 * direct. A fragment's box calls back into boundingBox for the elements of the page it refers to.
 */
#include "kernel_api/drawing/drawing_element.h"

#include "kernel_api/drawing/fragment_reference.h"

#include <cmath>
#include <numbers>

void BoundingBox::include(DrawingPoint p) {
    // The first point replaces the default zeros; otherwise the box would wrongly stretch to the
    // origin.
    if (empty) {
        *this = {p.x, p.y, p.x, p.y, false};
        return;
    }
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

void BoundingBox::include(const BoundingBox& other) {
    if (other.empty)
        return;
    // Two opposite corners are enough to cover an axis-aligned box.
    include(DrawingPoint{other.minX, other.minY});
    include(DrawingPoint{other.maxX, other.maxY});
}

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

DrawingPoint onCircle(DrawingPoint centre, double radius, double angleDegrees) {
    return {centre.x + radius * std::cos(angleDegrees * kDegree),
            centre.y + radius * std::sin(angleDegrees * kDegree)};
}

BoundingBox boxOf(const DrawingLine& line) {
    BoundingBox box;
    box.include(line.start);
    box.include(line.end);
    return box;
}

BoundingBox boxOf(const DrawingCircle& circle) {
    const auto& c = circle.centre;
    return {c.x - circle.radius, c.y - circle.radius, c.x + circle.radius, c.y + circle.radius, false};
}

// The end points, and every axis crossing the arc passes over.
BoundingBox boxOf(const DrawingArc& arc) {
    // Ordering the ends lets a clockwise arc take the same path: start 30 with sweep -60 runs from
    // -30 to 30.
    const double from = std::min(arc.startAngle, arc.startAngle + arc.sweepAngle);
    const double to = std::max(arc.startAngle, arc.startAngle + arc.sweepAngle);
    BoundingBox box;
    box.include(onCircle(arc.centre, arc.radius, from));
    box.include(onCircle(arc.centre, arc.radius, to));
    // The extremes of a circle lie at multiples of 90 degrees. From 45 to 135 the loop starts at
    // 90, adds the topmost point and stops before 180. A crossing exactly at an end is already
    // covered by the end points.
    for (double axis = std::ceil(from / 90.0) * 90.0; axis < to; axis += 90.0)
        box.include(onCircle(arc.centre, arc.radius, axis));
    return box;
}

BoundingBox boxOf(const DrawingPolyline& polyline) {
    BoundingBox box;
    for (const auto& p : polyline.points)
        box.include(p);
    return box;
}

BoundingBox boxOf(const DrawingText& text) {
    // Four characters of height 3.5 come to 3.5 * 0.7 * 4 = 9.8 mm.
    const double width = text.height * kTextWidthPerHeight * double(text.text.size());
    const double c = std::cos(text.angle * kDegree);
    const double s = std::sin(text.angle * kDegree);
    BoundingBox box;
    // u runs along the baseline and v up from it; each corner is turned by the text angle about
    // the position.
    for (auto [u, v] : {std::pair{0.0, 0.0}, {width, 0.0}, {0.0, text.height}, {width, text.height}})
        box.include(DrawingPoint{text.position.x + u * c - v * s, text.position.y + u * s + v * c});
    return box;
}

BoundingBox boxOf(const DrawingFragment& fragment) {
    BoundingBox box;
    // Added first, so the fragment has a box, if only a point, even when its page yields nothing.
    box.include(fragment.origin);
    // The page's elements have coordinates of their own drawing, so their boxes are shifted by the
    // origin. Empty ones are skipped, as building a box from their zeros would mark it non-empty.
    if (const ReferencedPage page(fragment.path); page)
        for (const DrawingElement& e : page->elements)
            if (BoundingBox inner = boundingBox(e.geometry); !inner.empty)
                box.include(BoundingBox{inner.minX + fragment.origin.x, inner.minY + fragment.origin.y,
                                        inner.maxX + fragment.origin.x, inner.maxY + fragment.origin.y,
                                        false});
    return box;
}

bool finite(DrawingPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

QString problemOf(const DrawingLine& line) {
    return finite(line.start) && finite(line.end) ? QString() : QStringLiteral("a line point is not finite");
}

QString radiusProblem(DrawingPoint centre, double radius) {
    if (!finite(centre))
        return QStringLiteral("the centre is not finite");
    // The finiteness test is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(radius) || radius <= 0)
        return QStringLiteral("the radius must be a positive number");
    return {};
}

QString problemOf(const DrawingCircle& circle) {
    return radiusProblem(circle.centre, circle.radius);
}

QString problemOf(const DrawingArc& arc) {
    if (auto problem = radiusProblem(arc.centre, arc.radius); !problem.isEmpty())
        return problem;
    if (!std::isfinite(arc.startAngle) || std::abs(arc.startAngle) > 360.0)
        return QStringLiteral("the start angle must lie between -360 and 360 degrees");
    // A full turn of 360 either way is allowed; zero is not, as the arc would be a single point.
    if (!std::isfinite(arc.sweepAngle) || arc.sweepAngle == 0 || std::abs(arc.sweepAngle) > 360.0)
        return QStringLiteral("the sweep angle must be non-zero and lie between -360 and 360 degrees");
    return {};
}

QString problemOf(const DrawingPolyline& polyline) {
    if (polyline.points.size() < 2)
        return QStringLiteral("a polyline needs at least two points");
    for (const auto& p : polyline.points)
        if (!finite(p))
            return QStringLiteral("a polyline point is not finite");
    return {};
}

QString problemOf(const DrawingText& text) {
    if (!finite(text.position))
        return QStringLiteral("the text position is not finite");
    if (!std::isfinite(text.height) || text.height <= 0)
        return QStringLiteral("the text height must be a positive number");
    if (!std::isfinite(text.angle))
        return QStringLiteral("the text angle is not finite");
    return {};
}

QString problemOf(const DrawingFragment& fragment) {
    if (!finite(fragment.origin))
        return QStringLiteral("the fragment's origin is not finite");
    // Only an empty path is refused here; whether the file can be read is not examined.
    if (fragment.path.isEmpty())
        return QStringLiteral("a fragment needs the file of its drawing");
    return {};
}

} // namespace

BoundingBox boundingBox(const ElementGeometry& geometry) {
    // The overload is picked at compile time, so a new alternative in ElementGeometry needs both a
    // boxOf and a problemOf before this builds.
    return std::visit([](const auto& g) { return boxOf(g); }, geometry);
}

QString geometryProblem(const ElementGeometry& geometry) {
    return std::visit([](const auto& g) { return problemOf(g); }, geometry);
}
