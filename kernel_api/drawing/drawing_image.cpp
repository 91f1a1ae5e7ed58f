#include "kernel_api/drawing/drawing_image.h"

#include "kernel_api/drawing/drawing_painter.h"
#include "kernel_api/drawing/grb_file.h"

#include <QFileInfo>
#include <QPainter>

QImage VekLoadZRDocImage(const QString& path, int size) {
    // Reading a pipe or a device would never end.
    if (!QFileInfo(path).isFile())
        return {};
    const GrbReadResult read = readGrbFile(path);
    if (!read.content || read.content->pages.empty() || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const DrawingPage& page = read.content->pages.front();
    DrawingPainter().paintPage(painter, page, DrawingPainter::fitPage(page, QRectF(0, 0, size, size)));
    return image;
}
