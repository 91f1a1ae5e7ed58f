/*
 * Finds an annotation's drawing file and copies the remarks from its page, with an empty result at
 * each step that fails.
 */
#include "kernel_api/drawing/annotation.h"

#include "kernel_api/drawing/fragment_reference.h"

#include <QDir>

#include <variant>

QString Annotation::FilePath(const QString& drawingFolder) const {
    // An item with a handle, or without a file name, has no path. An absolute name ignores the
    // folder.
    if (m_item.handle.notNull() || m_item.File.isEmpty())
        return {};
    return QDir::cleanPath(QDir(drawingFolder).absoluteFilePath(m_item.File));
}

std::vector<DrawingElement> Annotation::Remarks(const QString& drawingFolder) const {
    const QString path = FilePath(drawingFolder);
    if (path.isEmpty())
        return {};
    const ReferencedPage page(path);
    if (!page)
        return {};
    // Copied by value, so the remarks outlast the page read here.
    std::vector<DrawingElement> remarks;
    for (const DrawingElement& element : page->elements)
        if (!std::holds_alternative<DrawingFragment>(element.geometry))
            remarks.push_back(element);
    return remarks;
}
