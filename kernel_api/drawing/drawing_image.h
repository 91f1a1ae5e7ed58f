#pragma once
// A picture of a drawing's first page for icons and previews. Reads and paints without windows,
// so it may run off the window's thread.

#include <QImage>
#include <QString>

struct DrawingPage;

// The first page drawn to fit a square of that many pixels; null when the file is not a drawing.
QImage VekLoadZRDocImage(const QString& path, int size);
// The page drawn to fit a square of that many pixels, on transparent.
QImage DrawPageImage(const DrawingPage& page, int size);

// What a file holds for the library browser's previews.
enum OstrelFileType : int {
    FileTypeNoPreview = -2, // not a regular file: nothing is read
    FileTypeBitmap = 0,     // a ".bmp" picture
    FileTypePicture = 1,    // another picture Qt's image reader takes
    FileTypeNothing = 2,    // a file with nothing to show
    FileTypeDrawing = 2000, // a ".grb" drawing
};
OstrelFileType VekGetFileType(const QString& path);

// A picture file read to fit a square of that many pixels; null when it does not read. Pictures
// too large to decode are refused unread.
QImage VekLoadPictureImage(const QString& path, int size);
// The picture a file gives at that size by its type: a drawing's first page or the picture itself.
QImage VekLoadPreviewImage(const QString& path, int size);
