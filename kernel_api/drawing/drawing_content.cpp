/*
 * Answers questions about plain drawing content: whether page sizes and variable names are
 * acceptable, which layer has a number, and which element lies near a point. It also completes the
 * layer table, so that the numbers in use have a layer to refer to.
 */
#include "kernel_api/drawing/drawing_content.h"

#include <algorithm>
#include <cmath>

BoundingBox DrawingPage::elementsBox() const {
    BoundingBox box;
    for (const auto& element : elements)
        box.include(boundingBox(element.geometry));
    return box;
}

QString pageSizeProblem(double width, double height) {
    const auto sound = [](double side) { return std::isfinite(side) && side > 0 && side <= kMaxPageSide; };
    return sound(width) && sound(height)
               ? QString()
               : QStringLiteral("the page size must be positive and at most %1 mm").arg(kMaxPageSide);
}

bool isValidVariableName(const QString& name) {
    // One leading '$' is set aside before the check, so "$" alone and "$1a" are refused while
    // "$a1" passes.
    const QStringView rest = name.startsWith(u'$') ? QStringView(name).mid(1) : QStringView(name);
    if (rest.isEmpty() || !(rest.front().isLetter() || rest.front() == u'_'))
        return false;
    for (QChar c : rest)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

const DrawingLayer* DrawingContent::layer(int number) const {
    const auto found =
        std::find_if(layers.begin(), layers.end(), [&](auto& l) { return l.number == number; });
    return found == layers.end() ? nullptr : &*found;
}

bool DrawingGroup::contains(ElementId id) const {
    return std::find(members.begin(), members.end(), id) != members.end();
}

std::vector<DrawingLayer> DefaultLayers() {
    using L = DrawingLayer;
    // The fields are number, name, colour, flags and line width; colours count only where
    // OwnColour is set.
    return {
        {0, QStringLiteral("Main"), 0, 0, 0},
        {1, QStringLiteral("Thin lines"), 0, 0, 0},
        {2, QStringLiteral("Axes"), 1, L::OwnColour, 0},
        {3, QStringLiteral("Dimensions"), 3, L::OwnColour, 0},
        {4, QStringLiteral("Hatching"), 0, 0, 0.25},
        {5, QStringLiteral("Text"), 0, 0, 0},
        {6, QStringLiteral("Hidden lines"), 7, L::OwnColour | L::NoSnap, 0},
        {7, QStringLiteral("Construction"), 14, L::OwnColour | L::NotPrinted | L::Background, 0},
    };
}

void EnsureLayers(DrawingContent& content) {
    if (content.layers.empty())
        content.layers = DefaultLayers();
    // The current style's layer counts as used, even if no element is on it yet.
    std::vector<int> used{content.current.layer};
    for (const auto& page : content.pages)
        for (const auto& element : page.elements)
            used.push_back(element.style.layer);
    // The table is searched again for each number, so one that occurs many times gets a single new
    // layer.
    for (int number : used)
        if (!content.layer(number))
            content.layers.push_back({number, QStringLiteral("Layer %1").arg(number), 0, 0, 0});
}

namespace {
// Zero inside the box. For a box from 0 to 10 both ways, the point (13, 14) gives dx 3, dy 4 and
// distance 5.
double DistanceToBox(const BoundingBox& box, DrawingPoint p) {
    const double dx = std::max({box.minX - p.x, 0.0, p.x - box.maxX});
    const double dy = std::max({box.minY - p.y, 0.0, p.y - box.maxY});
    return std::hypot(dx, dy);
}
} // namespace

ElementId PickElement(const DrawingPage& page, DrawingPoint point, double tolerance) {
    ElementId nearest = 0;
    double best = tolerance;
    // best starts at the tolerance and shrinks with each hit. Since equality also counts, a
    // distance of exactly the tolerance is a hit, and among equally near elements the later in the
    // list wins.
    for (const DrawingElement& element : page.elements)
        if (const double d = DistanceToBox(boundingBox(element.geometry), point); d <= best) {
            best = d;
            nearest = element.id;
        }
    return nearest;
}
