/*
 * Turns files into images bounded by a square of the asked size, for previews. VekLoadPreviewImage
 * asks VekGetFileType what the path holds and hands it to the drawing loader, which parses the
 * file and paints its first page, or to the picture loader, which decodes to the wanted size. A
 * failure comes back as a null image without a reason.
 */
#include "kernel_api/drawing/drawing_image.h"

#include "kernel_api/drawing/drawing_painter.h"
#include "kernel_api/drawing/grb_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

QImage VekLoadZRDocImage(const QString& path, int size) {
    // Reading a pipe or a device would never end.
    if (!QFileInfo(path).isFile())
        return {};
    const GrbReadResult read = readGrbFile(path);
    if (!read.content || read.content->pages.empty())
        return {};
    return DrawPageImage(read.content->pages.front(), size);
}

QImage DrawPageImage(const DrawingPage& page, int size) {
    if (size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the fill must come before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawingPainter().paintPage(painter, page, DrawingPainter::fitPage(page, QRectF(0, 0, size, size)));
    return image;
}

// The suffix alone settles "grb" and "bmp", in either case of letters, so such a file may still
// fail to load; others are opened and probed by QImageReader.
OstrelFileType VekGetFileType(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return FileTypeNoPreview;
    const QString suffix = info.suffix().toLower();
    if (suffix == QStringLiteral("grb"))
        return FileTypeDrawing;
    if (suffix == QStringLiteral("bmp"))
        return FileTypeBitmap;
    return QImageReader::imageFormat(path).isEmpty() ? FileTypeNothing : FileTypePicture;
}

QImage VekLoadPictureImage(const QString& path, int size) {
    if (!QFileInfo(path).isFile() || size <= 0)
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // A huge picture would take the memory of thousands of thumbnails.
    constexpr qint64 kMaxPixels = 100LL * 1000 * 1000;
    // The qint64 product cannot overflow: 20000 x 6000 gives 120 million pixels and is refused
    // before decoding.
    if (!full.isValid() || qint64(full.width()) * full.height() > kMaxPixels)
        return {};
    // A 4000 x 3000 picture at size 128 is read as 128 x 96.
    reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio));
    return reader.read();
}

QImage VekLoadPreviewImage(const QString& path, int size) {
    switch (VekGetFileType(path)) {
    case FileTypeDrawing:
        return VekLoadZRDocImage(path, size);
    case FileTypeBitmap:
    case FileTypePicture:
        return VekLoadPictureImage(path, size);
    default:
        return {};
    }
}
