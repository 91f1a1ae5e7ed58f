/*
 * Keeps one raster picture in memory for showing, printing and saving. Opening a file first clears
 * the old picture and error, rejects a BMP cut short, decodes the rest through QImageReader and
 * stores it in a 32-bit format. The menu commands are enabled while a picture is held; printing
 * and saving under a chosen name hand that picture to a temporary CWinBMP.
 */
#include "library/dib_doc.h"

#include "kernel_api/documents/win_bmp.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdlib>

namespace {

// The wait cursor while a large picture is read.
class WaitCursor {
public:
    // Override cursors form a stack in Qt, so the destructor pops exactly what this pushes. Being
    // a local object, it does so on every return of OnOpenDocument, the failing ones too.
    WaitCursor() {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
};

constexpr int kPictureAllocationLimitMb = 512;

// Reads little-endian by starting at the last byte: 2A 01 gives 0x01, then 0x012A, which is 298.
// The caller must have checked that at + size lies within the bytes.
quint32 Little(const QByteArray& bytes, int at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

} // namespace

bool BitmapFileIsWhole(const QByteArray& header, qint64 fileSize) {
    // The shorter header's last field, its bit count, ends at byte 26, so from here on those reads
    // stay within the array.
    if (header.size() < 26 || !header.startsWith("BM"))
        return true; // not a BMP file: its own reader judges it
    const quint32 declaredSize = Little(header, 2, 4);
    const qint64 dataStart = Little(header, 10, 4);
    const quint32 infoSize = Little(header, 14, 4);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    if (infoSize == 12) {
        width = static_cast<qint16>(Little(header, 18, 2));
        height = static_cast<qint16>(Little(header, 20, 2));
        bits = Little(header, 24, 2);
    } else if (infoSize >= 40 && header.size() >= 34) {
        // The height is read as signed because a BMP stored top row first has a negative one; the
        // size sum below takes its absolute value.
        width = static_cast<qint32>(Little(header, 18, 4));
        height = static_cast<qint32>(Little(header, 22, 4));
        bits = Little(header, 28, 2);
        compression = Little(header, 30, 4);
    } else {
        return false;
    }
    // Uncompressed rows are padded to four bytes; compressed data has only the declared size.
    constexpr qint64 kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        // For 10 pixels of 24 bits: (240 + 31) / 32 = 8 whole words, so 32 bytes for 30 of data.
        // With 20 rows from offset 54 the file needs 694 bytes.
        const qint64 rowBytes = (std::abs(width) * bits + 31) / 32 * 4;
        return dataStart + rowBytes * std::abs(height) <= fileSize;
    }
    return declaredSize == 0 || declaredSize <= fileSize;
}

CDibDoc::CDibDoc() {
    messageMap().onCommand(kPrintPicture, [this](unsigned) { PrintPicture(); });
    messageMap().onCommand(kSavePicture, [this](unsigned) { SavePictureAs(); });
    messageMap().onCommand(kSavePictureAs, [this](unsigned) { SavePictureAs(); });
    const auto enableWithPicture = [this](ui::CommandUpdate& update) { update.enable(HasImage()); };
    messageMap().onUpdate(kPrintPicture, enableWithPicture);
    messageMap().onUpdate(kSavePicture, enableWithPicture);
    messageMap().onUpdate(kSavePictureAs, enableWithPicture);
}

bool CDibDoc::OnOpenDocument(const QString& path) {
    WaitCursor wait;
    // Cleared before the first check, so that a failed open leaves neither the former picture nor
    // an outdated error.
    m_image = QImage();
    m_error.clear();
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("The file does not exist or is no file.");
        return false;
    }
    // The reader refuses pictures past its allocation limit before it decodes them, and a cut
    // file gives no picture rather than a half one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    // peek leaves the read position at the start, where QImageReader must begin; 64 bytes cover
    // each header field that is examined.
    if (!BitmapFileIsWhole(file.peek(64), file.size())) {
        m_error = QStringLiteral("The file ends before its picture does.");
        return false;
    }
    QImageReader reader(&file);
    // Scanned sheets run to tens of megapixels; past this the reader refuses before decoding.
    reader.setAllocationLimit(kPictureAllocationLimitMb);
    QImage read = reader.read();
    if (read.isNull()) {
        m_error = reader.errorString();
        return false;
    }
    // The screen's own format, so that painting converts nothing.
    m_image = read.hasAlphaChannel() ? read.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                     : read.convertToFormat(QImage::Format_RGB32);
    SetModifiedFlag(false);
    return true;
}

bool CDibDoc::OnSaveDocument(const QString& path) {
    QString why;
    // The modified flag falls only after a successful write; a failure keeps it and shows the
    // reason.
    if (WritePictureFile(m_image, path, &why)) {
        SetModifiedFlag(false);
        return true;
    }
    platform::ShowMessageBox(QStringLiteral("The picture cannot be saved as \"%1\": %2").arg(path, why),
                             QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return false;
}

bool CDibDoc::PrintPicture() {
    CWinBMP bitmap;
    // A picture that CWinBMP does not accept ends the command here, before print_bitmap is called.
    return bitmap.Create(&m_image) && print_bitmap(bitmap);
}

bool CDibDoc::SavePictureAs() {
    CWinBMP bitmap;
    return bitmap.Create(&m_image) && bitmap.Save();
}

QString CDibDoc::FileFilter() const {
    return QStringLiteral("PNG pictures (*.png);;BMP pictures (*.bmp);;JPEG pictures (*.jpg *.jpeg)");
}
