#include "kernel_api/documents/document_icon.h"

#include "kernel_api/drawing/drawing_painter.h"
#include "kernel_api/drawing/grb_file.h"

#include <QPainter>
#include <QPixmap>

QIcon VekLoadDocIcon(const EmbeddedPath& path, int size) {
    if (path.file.isEmpty() || !path.storages.isEmpty())
        return {};
    const GrbReadResult read = readGrbFile(path.file);
    if (!read.content || read.content->pages.empty() || read.content->pages.front().elements.empty())
        return {};
    const DrawingPage& page = read.content->pages.front();
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawingPainter().paintPage(painter, page, DrawingPainter::fitPage(page, QRectF(0, 0, size, size)));
    painter.end();
    return QIcon(pixmap);
}
