#pragma once
// The graphics library's wrapper of a bitmap for saving and printing it.

#include <QImage>
#include <QString>

class QWidget;

class CWinBMP {
public:
    // Wraps the bitmap (not copied; it must outlive the wrapper). False without one.
    bool Create(const QImage* bitmap, const void* palette = nullptr);
    // Writes the picture to the path, or to a file the user chooses when the path is empty (PNG
    // when the name has no extension). False when cancelled or not written; a failure says why.
    bool Save(const QString& path = {}) const;
    const QImage* Bitmap() const { return m_bitmap; }

private:
    const QImage* m_bitmap = nullptr;
};

// Writes the picture whole or not at all, in the format its extension names (PNG, BMP, JPEG and
// whatever else the image writer knows). False with the reason in `why`.
bool WritePictureFile(const QImage& picture, const QString& path, QString* why);

// Prints the bitmap on one page, as large as the page takes it without distortion, after the
// print dialog. False when cancelled or there is nothing to print.
bool print_bitmap(const CWinBMP& bitmap, QWidget* owner = nullptr);
