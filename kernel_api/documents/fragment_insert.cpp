#include "kernel_api/documents/fragment_insert.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

DrawingPoint Moved(DrawingPoint p, double dx, double dy) {
    return {p.x + dx, p.y + dy};
}

ElementGeometry Moved(const ElementGeometry& geometry, double dx, double dy) {
    return std::visit(
        [&](auto shape) -> ElementGeometry {
            using Shape = decltype(shape);
            if constexpr (std::is_same_v<Shape, DrawingLine>) {
                shape.start = Moved(shape.start, dx, dy);
                shape.end = Moved(shape.end, dx, dy);
            } else if constexpr (std::is_same_v<Shape, DrawingPolyline>) {
                for (DrawingPoint& p : shape.points)
                    p = Moved(p, dx, dy);
            } else if constexpr (std::is_same_v<Shape, DrawingText>) {
                shape.position = Moved(shape.position, dx, dy);
            } else {
                shape.centre = Moved(shape.centre, dx, dy);
            }
            return shape;
        },
        geometry);
}

} // namespace

bool InsertFragment(CVek32Doc& document, int page, const QString& path, std::optional<DrawingPoint> at,
                    QString* problem) {
    Drawing& drawing = document.GetDrawing();
    // Only a regular file: reading a pipe or a device would hang the window.
    if (!QFileInfo(path).isFile()) {
        if (problem)
            *problem = QCoreApplication::translate("Fragment", "%1 is not a drawing file.").arg(path);
        return false;
    }
    const GrbReadResult read = readGrbFile(path);
    if (!read.content) {
        if (problem)
            *problem = read.status.message;
        return false;
    }
    if (page < 0 || page >= drawing.pageCount() || read.content->pages.empty() ||
        read.content->pages.front().elements.empty()) {
        if (problem)
            *problem = QCoreApplication::translate("Fragment", "The drawing has nothing to insert.");
        return false;
    }
    const double dx = at ? at->x : 0, dy = at ? at->y : 0;
    drawing.beginUndoBlock(
        QCoreApplication::translate("Fragment", "Insert %1").arg(QFileInfo(path).completeBaseName()));
    for (const DrawingElement& element : read.content->pages.front().elements)
        drawing.addElement(page, element.style, Moved(element.geometry, dx, dy));
    drawing.endUndoBlock();
    document.UpdateAllViews();
    return true;
}
