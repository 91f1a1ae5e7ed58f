#pragma once
// A picture of a drawing's first page for icons and previews. Reads and paints without windows,
// so it may run off the window's thread.

#include <QImage>
#include <QString>

// The first page drawn to fit a square of that many pixels; null when the file is not a drawing.
QImage VekLoadZRDocImage(const QString& path, int size);
