/*
 * Collects the files that a drawing's fragment elements point to, walking pages and elements in
 * order. Each path is resolved and cleaned before it is compared, so two spellings of one file
 * give a single link.
 */
#include "kernel_api/documents/file_links.h"

#include "kernel_api/cartula_api.h"

#include <QDir>
#include <QFileInfo>

#include <variant>

namespace {

bool HeldByPdm(const QString& path) {
    try {
        return !Tessel().FindFile(path).isNull();
    } catch (const ZRPDMExceptionProxy&) {
        return false; // a fault while asking: the file counts as outside
    }
}

} // namespace

std::vector<FileLink> FileLinksOf(const DrawingContent& content, const QString& drawingPath) {
    std::vector<FileLink> links;
    const QDir folder = QFileInfo(drawingPath).absoluteDir();
    for (const DrawingPage& page : content.pages)
        for (const DrawingElement& element : page.elements) {
            const auto* fragment = std::get_if<DrawingFragment>(&element.geometry);
            if (!fragment || fragment->path.isEmpty())
                continue;
            // For a drawing in /a/b, "../c/x" becomes /a/c/x.
            const QString path = QDir::cleanPath(
                QFileInfo(fragment->path).isAbsolute() ? fragment->path : folder.filePath(fragment->path));
            // The first element's stored spelling is the one kept.
            if (std::any_of(links.begin(), links.end(), [&](const FileLink& l) { return l.path == path; }))
                continue;
            unsigned flags = filelink::Drawing;
            flags |= QFileInfo(path).isFile() ? 0 : filelink::Missing;
            // Independent of the disk test: a file gone from disk but held by the PDM gets 0x200 +
            // 0x1 + 0x40 = 0x241.
            flags |= HeldByPdm(path) ? filelink::InRepository : filelink::External;
            links.push_back({fragment->path, path, flags});
        }
    return links;
}
