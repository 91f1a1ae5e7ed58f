/*
 * Chooses the start page's first header picture and its colour, and paints a wider picture when
 * the window outgrows it. The caller keeps the picture and passes it back to HeaderForWidth, which
 * returns it as it is or paints a new one from the resource.
 */
#include "library/start_page_header.h"

#include "platform/core/ini_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

StartPageHeader LoadStartPageHeader(const QString& headerFile, const QString& iniFile, const QImage& resource,
                                    int pageWidth) {
    if (QFileInfo(headerFile).isFile()) {
        QImageReader reader(headerFile, "BMP");
        if (QImage bitmap = reader.read(); !bitmap.isNull()) {
            const platform::IniFile ini(iniFile);
            const auto channel = [&ini](const char* key, int fallback) {
                // The mask keeps a channel within 0 to 255, the range QColor takes: 256 becomes 0.
                return ini.ReadInt(QStringLiteral("Background"), QString::fromLatin1(key), fallback) & 0xFF;
            };
            return {bitmap, QColor(channel("R", 190), channel("G", 216), channel("B", 247))};
        }
    }
    if (pageWidth > 0 && pageWidth < resource.width())
        return {resource.copy(0, 0, pageWidth, resource.height()), kStartPageBackground};
    return {resource, kStartPageBackground};
}

int WidenedHeaderWidth(int clientWidth) {
    const int beyond = std::max(0, clientWidth - kHeaderTileWidth);
    // Rounds up to whole tiles: a client of 2000 is 540 beyond the first tile, which makes one
    // tile and a width of 1926 + 1460 = 3386.
    const int tiles = (beyond + kHeaderTileWidth - 1) / kHeaderTileWidth;
    return kHeaderResourceWidth + tiles * kHeaderTileWidth;
}

QImage HeaderForWidth(const QImage& current, const QImage& resource, int clientWidth) {
    if (current.width() >= clientWidth)
        return current;
    if (resource.isNull())
        return current;
    QImage widened(WidenedHeaderWidth(clientWidth), kHeaderHeight, QImage::Format_RGB32);
    widened.fill(kStartPageBackground);
    QPainter painter(&widened);
    const int head = std::min(resource.width(), kHeaderResourceWidth);
    painter.drawImage(QPoint(0, 0), resource, QRect(0, 0, head, kHeaderHeight));
    // A resource that ends before the repeating part gives no tile, and the loop, which would not
    // advance, is skipped.
    const int tile = std::min(resource.width(), kHeaderResourceWidth) - kHeaderTileStart;
    if (tile > 0)
        for (int x = kHeaderResourceWidth; x < widened.width(); x += tile)
            painter.drawImage(QPoint(x, 0), resource, QRect(kHeaderTileStart, 0, tile, kHeaderHeight));
    return widened;
}
