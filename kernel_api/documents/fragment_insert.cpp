/*
 * Puts another drawing file onto a page in one of two ways: by copying the shifted elements of its
 * first page, or by adding one element that refers to the file. Both ways first pass the same
 * check, which reads the file, so a refusal comes before an undo block opens. After that each
 * wraps its additions in one undo block and refreshes the views.
 */
#include "kernel_api/documents/fragment_insert.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

DrawingPoint Moved(DrawingPoint p, double dx, double dy) {
    return {p.x + dx, p.y + dy};
}

// The visitor takes the shape by value, so the source geometry stays as it was. A shape type not
// named in a branch falls to the last one and must have a centre, otherwise this does not compile.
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
            } else if constexpr (std::is_same_v<Shape, DrawingFragment>) {
                shape.origin = Moved(shape.origin, dx, dy);
            } else {
                shape.centre = Moved(shape.centre, dx, dy);
            }
            return shape;
        },
        geometry);
}

} // namespace

namespace {

// The drawing of the file, when it is a whole drawing with something to insert on its first page
// and the page is one of the document's; why not is in the problem.
std::optional<DrawingContent> ReadInsertable(const Drawing& drawing, int page, const QString& path,
                                             QString* problem) {
    const auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // Only a regular file: reading a pipe or a device would hang the window.
    if (!QFileInfo(path).isFile())
        return refuse(QCoreApplication::translate("Fragment", "%1 is not a drawing file.").arg(path));
    GrbReadResult read = readGrbFile(path);
    if (!read.content)
        return refuse(read.status.message);
    // Pages count from 0, so a document of 3 pages accepts 0 to 2. A file whose first page is
    // empty is refused even when later pages hold elements.
    if (page < 0 || page >= drawing.pageCount() || read.content->pages.empty() ||
        read.content->pages.front().elements.empty())
        return refuse(QCoreApplication::translate("Fragment", "The drawing has nothing to insert."));
    return std::move(read.content);
}

QString InsertStepName(const QString& path) {
    return QCoreApplication::translate("Fragment", "Insert %1").arg(QFileInfo(path).completeBaseName());
}

} // namespace

bool InsertFragment(CVek32Doc& document, int page, const QString& path, std::optional<DrawingPoint> at,
                    QString* problem) {
    Drawing& drawing = document.GetDrawing();
    const std::optional<DrawingContent> content = ReadInsertable(drawing, page, path, problem);
    if (!content)
        return false;
    // The point is an offset added to the file's own coordinates: with (10, 5), a line from (1, 1)
    // to (3, 1) lands at (11, 6) to (13, 6).
    const double dx = at ? at->x : 0, dy = at ? at->y : 0;
    drawing.beginUndoBlock(InsertStepName(path));
    for (const DrawingElement& element : content->pages.front().elements)
        drawing.addElement(page, element.style, Moved(element.geometry, dx, dy));
    drawing.endUndoBlock();
    document.UpdateAllViews();
    return true;
}

bool PlaceFragment(CVek32Doc& document, int page, const QString& path, std::optional<DrawingPoint> at,
                   QString* problem) {
    Drawing& drawing = document.GetDrawing();
    // The content is read only as a check and then dropped; the element keeps just the path.
    if (!ReadInsertable(drawing, page, path, problem))
        return false;
    drawing.beginUndoBlock(InsertStepName(path));
    // The absolute path keeps the reference independent of the current directory.
    const ElementId placed =
        drawing.addElement(page, ElementStyle{},
                           DrawingFragment{at.value_or(DrawingPoint{}), QFileInfo(path).absoluteFilePath()});
    drawing.endUndoBlock();
    document.UpdateAllViews();
    return placed != 0;
}
