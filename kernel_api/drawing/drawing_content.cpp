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
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_'))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

namespace {
double DistanceToBox(const BoundingBox& box, DrawingPoint p) {
    const double dx = std::max({box.minX - p.x, 0.0, p.x - box.maxX});
    const double dy = std::max({box.minY - p.y, 0.0, p.y - box.maxY});
    return std::hypot(dx, dy);
}
} // namespace

ElementId PickElement(const DrawingPage& page, DrawingPoint point, double tolerance) {
    ElementId nearest = 0;
    double best = tolerance;
    for (const DrawingElement& element : page.elements)
        if (const double d = DistanceToBox(boundingBox(element.geometry), point); d <= best) {
            best = d;
            nearest = element.id;
        }
    return nearest;
}
