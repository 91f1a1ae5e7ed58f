#include "kernel_api/drawing/drawing_content.h"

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
