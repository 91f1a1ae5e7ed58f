/*
 * Paints a page through a transform that maps y-up world millimetres to the device. paintPage
 * draws the sheet and then passes the elements one by one to paintElement, which sets the pen from
 * the element's style and lets GeometryPainter draw the shape that its variant holds. Each step
 * saves and restores the painter, so transforms and pens do not leak into the next element.
 */
#include "kernel_api/drawing/drawing_painter.h"

#include "kernel_api/drawing/colour_table.h"
#include "kernel_api/drawing/fragment_reference.h"
#include "kernel_api/drawing/line_types.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

// Glyphs are laid out at this pixel size and scaled to the text's height, so that small texts
// keep their shape.
constexpr int kTextLayoutPixels = 100;

// Half the size of the cross that stands for a fragment whose drawing cannot be read, in mm.
constexpr double kMissingFragmentMark = 2.5;

QPointF toQt(DrawingPoint p) {
    return {p.x, p.y};
}

struct GeometryPainter {
    QPainter& painter;

    void operator()(const DrawingLine& g) const { painter.drawLine(toQt(g.start), toQt(g.end)); }
    void operator()(const DrawingCircle& g) const { painter.drawEllipse(toQt(g.centre), g.radius, g.radius); }
    void operator()(const DrawingArc& g) const {
        // QPainterPath counts angles for y pointing down; the world's y points up.
        const QRectF box(g.centre.x - g.radius, g.centre.y - g.radius, 2 * g.radius, 2 * g.radius);
        QPainterPath path;
        // For a start angle of 90, Qt's point at -90 lies at centre.y + radius, which the y flip
        // shows as the top of the circle.
        path.arcMoveTo(box, -g.startAngle);
        path.arcTo(box, -g.startAngle, -g.sweepAngle);
        painter.drawPath(path);
    }
    void operator()(const DrawingPolyline& g) const {
        QPolygonF polygon;
        for (const auto& p : g.points)
            polygon.append(toQt(p));
        if (g.closed)
            painter.drawPolygon(polygon);
        else
            painter.drawPolyline(polygon);
    }
    void operator()(const DrawingText& g) const {
        QFont font = painter.font();
        font.setPixelSize(kTextLayoutPixels);
        // The floor of 1 keeps the division below finite for a font that reports no cap height.
        // With a cap height of 70 pixels, a text 3.5 mm high is scaled by 0.05.
        const double capHeight = std::max(QFontMetricsF(font).capHeight(), 1.0);
        const double scale = g.height / capHeight;
        painter.save();
        painter.setFont(font);
        painter.translate(toQt(g.position));
        painter.rotate(g.angle);
        painter.scale(scale, -scale); // upright glyphs in a y-up world
        painter.drawText(QPointF(0, 0), g.text);
        painter.restore();
    }
    // Draws the referenced page shifted to the origin, unscaled, with the pen of the fragment
    // element itself: the styles of the inner elements are not applied. The local page object must
    // live through the loop, because it is what stops a nested fragment from opening the same
    // drawing again.
    void operator()(const DrawingFragment& g) const {
        const ReferencedPage page(g.path);
        if (!page) {
            // A drawing that cannot be shown leaves a mark where it stands.
            const double r = kMissingFragmentMark;
            painter.drawLine(toQt({g.origin.x - r, g.origin.y - r}), toQt({g.origin.x + r, g.origin.y + r}));
            painter.drawLine(toQt({g.origin.x - r, g.origin.y + r}), toQt({g.origin.x + r, g.origin.y - r}));
            return;
        }
        painter.save();
        painter.translate(toQt(g.origin));
        for (const DrawingElement& e : page->elements)
            std::visit(*this, e.geometry);
        painter.restore();
    }
};

} // namespace

DrawingPainter::DrawingPainter(ColourResolver colours) : colours_(std::move(colours)) {}

void DrawingPainter::paintPage(QPainter& painter, const DrawingPage& page,
                               const QTransform& worldToDevice) const {
    painter.save();
    painter.setTransform(worldToDevice, true);
    QPen outline(Qt::darkGray, 0);
    painter.setPen(outline);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(0, 0, page.width, page.height));
    painter.restore();
    // Runs after restore because paintElement combines worldToDevice with the painter's transform
    // itself; otherwise it would apply twice.
    for (const auto& element : page.elements)
        paintElement(painter, element, worldToDevice);
}

void DrawingPainter::paintElement(QPainter& painter, const DrawingElement& element,
                                  const QTransform& worldToDevice) const {
    painter.save();
    painter.setTransform(worldToDevice, true);
    const QColor colour = colours_(element.style.colour);
    painter.setPen(LineTypePen(QPen(colour, 0), int(element.style.lineStyle))); // width 0: one device pixel
    painter.setBrush(Qt::NoBrush);
    std::visit(GeometryPainter{painter}, element.geometry);
    painter.restore();
}

QTransform DrawingPainter::fitPage(const DrawingPage& page, const QRectF& deviceArea) {
    // The smaller ratio fits both sides; neither page side may be zero. A 420 x 297 page in a 210
    // x 210 area gets min(0.5, 0.707) = 0.5.
    const double scale = std::min(deviceArea.width() / page.width, deviceArea.height() / page.height);
    QTransform t;
    t.translate(deviceArea.center().x(), deviceArea.center().y());
    t.scale(scale, -scale);
    // The calls act on a point in reverse order: the page centre moves to the origin, is scaled
    // and flipped, then moves to the area's centre.
    t.translate(-page.width / 2, -page.height / 2);
    return t;
}

QColor DrawingPainter::standardColour(int colourValue) {
    return ColourOfValue(colourValue);
}
