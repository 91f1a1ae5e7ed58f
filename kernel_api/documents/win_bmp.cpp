/*
 * Saves a picture to a file and prints it on a page. CWinBMP only points at an image owned
 * elsewhere; its Save settles the file name and shows failures, while WritePictureFile does the
 * writing and hands back the reason.
 */
#include "kernel_api/documents/win_bmp.h"

#include "platform/core/user_interaction.h"
#include "platform/ui/printing.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

bool CWinBMP::Create(const QImage* bitmap, const void*) {
    // A null image counts as none, and a failed call also drops the bitmap wrapped before.
    m_bitmap = bitmap && !bitmap->isNull() ? bitmap : nullptr;
    return m_bitmap;
}

bool CWinBMP::Save(const QString& path) const {
    if (!m_bitmap)
        return false;
    QString target = path;
    if (target.isEmpty()) {
        platform::FileChooserRequest request;
        request.caption = QStringLiteral("Save picture");
        request.filter =
            QStringLiteral("PNG pictures (*.png);;BMP pictures (*.bmp);;JPEG pictures (*.jpg *.jpeg)");
        request.save = true;
        target = platform::CurrentUserInteraction().ChooseFile(request);
        if (target.isEmpty())
            return false;
        // Only a chosen name gets this default; a path from the caller without an extension is
        // refused by WritePictureFile.
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".png");
    }
    QString why;
    if (WritePictureFile(*m_bitmap, target, &why))
        return true;
    platform::ShowMessageBox(QStringLiteral("The picture cannot be saved as \"%1\": %2").arg(target, why),
                             QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return false;
}

bool WritePictureFile(const QImage& picture, const QString& path, QString* why) {
    // Lower case, to match the writer's format names: "Plan.PNG" gives "png".
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (picture.isNull() || format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        if (why)
            *why = picture.isNull()
                       ? QStringLiteral("There is no picture.")
                       : QStringLiteral("The file name names no picture format that can be written.");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so each failure
    // below leaves an existing picture untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(picture)) {
        if (why)
            *why = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

bool print_bitmap(const CWinBMP& bitmap, QWidget* owner) {
    const QImage* picture = bitmap.Bitmap();
    if (!picture)
        return false;
    return ui::PrintPage(owner, [picture](QPainter& painter, const QRect& page) {
        // A 1000 by 2000 picture on a 1000 by 1400 page shrinks to 700 by 1400 and starts 150 from
        // the left. It is centred across but kept at the top.
        const QSize size = picture->size().scaled(page.size(), Qt::KeepAspectRatio);
        const QRect target(page.topLeft() + QPoint((page.width() - size.width()) / 2, 0), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *picture);
    });
}
