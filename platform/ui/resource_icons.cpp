#include "platform/ui/resource_icons.h"

#include <QFile>
#include <QPixmap>

QIcon LoadResourceIcon(unsigned id) {
    const QString path = QStringLiteral(":/icons/%1.png").arg(id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QPixmap LoadResourceBitmap(unsigned id) {
    const QString path = QStringLiteral(":/bitmaps/%1.png").arg(id);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

std::vector<QIcon> SplitBitmap(const QPixmap& strip, int width) {
    std::vector<QIcon> images;
    if (strip.isNull() || width <= 0 || width > strip.width())
        return images;
    for (int x = 0; x + width <= strip.width(); x += width)
        images.emplace_back(strip.copy(x, 0, width, strip.height()));
    return images;
}
