#pragma once

#include "kernel_api/drawing/drawing_content.h"

#include <QColor>
#include <QRectF>
#include <QTransform>

#include <functional>

class QPainter;

// Paints a page and its elements for the drawing view and for previews. Geometry is given in
// world millimetres (y up); worldToDevice maps it onto the painter's device. Lines are one
// device pixel wide at every zoom.
class DrawingPainter {
public:
    using ColourResolver = std::function<QColor(int colourValue)>;
    explicit DrawingPainter(ColourResolver colours = standardColour);

    // The sheet (white with an outline) and then its elements in their order.
    void paintPage(QPainter& painter, const DrawingPage& page, const QTransform& worldToDevice) const;
    void paintElement(QPainter& painter, const DrawingElement& element,
                      const QTransform& worldToDevice) const;

    // Shows the whole page centred in the area, y up, keeping its proportions.
    static QTransform fitPage(const DrawingPage& page, const QRectF& deviceArea);

    // Colour values: an index into the kernel's colour table, else an RGB value in the
    // 0x00BBGGRR layout shifted left by 8 bits.
    static QColor standardColour(int colourValue);

private:
    ColourResolver colours_;
};
