#pragma once
// Icons and bitmaps of the resource module by number.

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

// The icon resource id, or a null icon when the module has none under it.
QIcon LoadResourceIcon(unsigned id);
// The bitmap resource id (a strip of images side by side), or a null pixmap.
QPixmap LoadResourceBitmap(unsigned id);
// The same bitmap as an image, or a null image; unlike a pixmap it may be read on any thread.
QImage LoadResourceImage(unsigned id);
// The strip cut into images of the given width, left to right, as tall as the strip; none when
// the width does not fit the strip.
std::vector<QIcon> SplitBitmap(const QPixmap& strip, int width);
