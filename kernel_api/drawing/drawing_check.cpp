/*
 * Walks the pages once and reports elements that leave the page, lines without length and elements
 * that repeat an earlier one's geometry. Indexes are grouped by bounding box, so the costly
 * geometry comparison runs only within a group.
 */
#include "kernel_api/drawing/drawing_check.h"

#include <map>
#include <tuple>

namespace {

bool isZeroLength(const ElementGeometry& geometry) {
    const auto* line = std::get_if<DrawingLine>(&geometry);
    return line && line->start == line->end;
}

// Touching the page edge is still on the page, and an empty box is not reported.
bool isOffPage(const DrawingPage& page, const ElementGeometry& geometry) {
    const BoundingBox box = boundingBox(geometry);
    return !box.empty && (box.minX < 0 || box.minY < 0 || box.maxX > page.width || box.maxY > page.height);
}

} // namespace

std::vector<DrawingFault> checkDrawing(const DrawingContent& content) {
    std::vector<DrawingFault> faults;
    for (const DrawingPage& page : content.pages) {
        // Equal geometry has an equal box: only elements of one box are compared.
        std::map<std::tuple<double, double, double, double>, std::vector<std::size_t>> byBox;
        for (std::size_t i = 0; i < page.elements.size(); ++i) {
            const DrawingElement& element = page.elements[i];
            if (isOffPage(page, element.geometry))
                faults.push_back({DrawingFaultCode::OffPage, {element.id}});
            if (isZeroLength(element.geometry))
                faults.push_back({DrawingFaultCode::ZeroLength, {element.id}});
            // The first earlier element with the same geometry: one fault for the pair.
            const BoundingBox box = boundingBox(element.geometry);
            // The box only narrows the search: a line and its reverse share one, yet their
            // geometry differs.
            std::vector<std::size_t>& sameBox = byBox[{box.minX, box.minY, box.maxX, box.maxY}];
            for (std::size_t j : sameBox)
                if (page.elements[j].geometry == element.geometry) {
                    // Stopping at the first match keeps it to one fault per repeat: equal elements
                    // 4, 5 and 6 give {5, 4} and {6, 4}.
                    faults.push_back({DrawingFaultCode::Coincident, {element.id, page.elements[j].id}});
                    break;
                }
            sameBox.push_back(i);
        }
    }
    return faults;
}
