#pragma once
// Raster picture documents: the picture kept for the screen, its size, saving and printing it.

#include "platform/ui/document.h"

#include <QImage>
#include <QSize>
#include <QString>

// False for a BMP file (judged by its first bytes) whose pixels would run past the file's end;
// true for a whole one and for files of other kinds.
bool BitmapFileIsWhole(const QByteArray& header, qint64 fileSize);

// A picture document of any kind.
class CImageDoc : public ui::Document {
public:
    // The picture's width and height in pixels.
    virtual QSize GetPictureSize() const = 0;
};

class CDibDoc : public CImageDoc {
public:
    // Document commands: print the picture, save it under a name the user chooses.
    static constexpr unsigned kPrintPicture = 1027, kSavePicture = 1029, kSavePictureAs = 1093;

    CDibDoc();
    // False when the file cannot be read as a picture (OpenError then says why); the document
    // then keeps none.
    bool OnOpenDocument(const QString& path) override;
    // Writes the picture in the format of the path's extension, whole or not at all; false (with
    // a message) when it was not written.
    bool OnSaveDocument(const QString& path) override;
    QSize GetPictureSize() const override { return m_image.isNull() ? QSize(0, 0) : m_image.size(); }
    bool HasImage() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    const QString& OpenError() const { return m_error; }

    // Command 1027: the picture on one page, after the print dialog.
    bool PrintPicture();
    // Commands 1029 and 1093: the picture into a file the user chooses; the document's own path
    // and saved state stay as they were.
    bool SavePictureAs();

protected:
    QString FileFilter() const override;
    QString DefaultExtension() const override { return QStringLiteral(".png"); }

private:
    QImage m_image;
    QString m_error;
};
