// Draws the program's own object and command icons (32x32 PNG) into a folder, one file per resource
// id. Run it on resources/icons after changing a drawing and commit the images it writes.

#include "resources/icon_art/icon_shapes.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icons <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "draw_icons: no folder %s\n", argv[1]);
        return 2;
    }
    int failed = 0;
    for (const icon_art::Drawing& drawing : icon_art::Drawings()) {
        QImage image(icon_art::kSize, icon_art::kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            drawing.draw(painter);
        }
        const QString path = folder.filePath(QStringLiteral("%1.png").arg(drawing.id));
        if (!image.save(path)) {
            std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(path));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
