/*
 * Paints the library browser's icons in code, each on its own small transparent pixmap. A few
 * functions draw the base shapes, and a table of closures combines them with colours and status
 * dots, so one shape serves several states. An icon's place in that table is its number, so the
 * entries must keep their order.
 */
#include "kernel_api/documents/lib_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <functional>

namespace {

using Paint = std::function<void(QPainter&)>;

QIcon Draw(const Paint& paint) {
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so the parts left unpainted need this fill.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

void Box(QPainter& p, const QColor& fill) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(fill);
    // Half-unit coordinates put the one-pixel pen on whole pixels: an edge at 2.5 covers 2 to 3,
    // while one at 2 would blur over two pixels.
    p.drawRect(QRectF(2.5, 3.5, 11, 10));
    p.drawLine(QPointF(2.5, 6.5), QPointF(13.5, 6.5));
}

void Folder(QPainter& p, bool open) {
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 3, 5, 2));
    // The flap is drawn last to cover the body, and its top edge is shifted right of the bottom
    // one so that it seems to lean.
    if (open) {
        p.setBrush(QColor(250, 225, 140));
        QPainterPath flap;
        flap.moveTo(3, 7.5);
        flap.lineTo(15, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        p.drawPath(flap);
    }
}

void Books(QPainter& p, const QColor& colour, bool open) {
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    if (open) {
        p.drawRect(QRectF(1.5, 4.5, 6, 9));
        p.drawRect(QRectF(8.5, 4.5, 6, 9));
    } else {
        p.drawRect(QRectF(2.5, 2.5, 4, 11));
        p.drawRect(QRectF(7.5, 2.5, 4, 11));
        p.drawRect(QRectF(11.5, 4.5, 3, 9));
    }
}

void Page(QPainter& p) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
    p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
}

void Picture(QPainter& p) {
    p.setPen(QColor(70, 70, 70));
    p.setBrush(QColor(170, 210, 250));
    p.drawRect(QRectF(1.5, 3.5, 13, 10));
    p.setBrush(QColor(70, 150, 70));
    p.drawEllipse(QRectF(4, 7, 5, 5));
}

// The dot covers the lower right corner of what is already painted, so it comes after the base
// shape.
void Mark(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(9.5, 9.5, 6, 6));
}

void Missing(QPainter& p) {
    // Books sets its own pen, so the pen for the cross has to be set after it.
    Books(p, QColor(190, 190, 190), false);
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

} // namespace

void LoadStandardLibIcons(std::vector<QIcon>& images) {
    const QColor used(70, 110, 190), unused(160, 160, 170);
    const QColor active(255, 210, 60), pdm(40, 170, 90);
    // The closures refer to the colours above, which is fine because they run before this function
    // returns. Unused numbers need a closure that paints nothing, since calling an empty
    // std::function throws.
    const std::array<Paint, 15> icons{{
        [](QPainter& p) { Box(p, QColor(210, 220, 240)); }, // 0 workspace
        [](QPainter& p) { Folder(p, false); },              // 1 group
        [](QPainter& p) { Folder(p, true); },               // 2 group, expanded
        [&](QPainter& p) { Books(p, used, false); },        // 3 library
        [&](QPainter& p) { Books(p, used, true); },         // 4 library, expanded
        [](QPainter& p) { Page(p); },                       // 5 file
        [](QPainter& p) { Picture(p); },                    // 6 picture
        [](QPainter&) {},                                   // 7 unused
        [](QPainter& p) { Missing(p); },                    // 8 library without its folder
        [](QPainter&) {},                                   // 9 unused
        [&](QPainter& p) {
            Box(p, QColor(210, 220, 240));
            Mark(p, active);
        },                                             // 10 active workspace
        [&](QPainter& p) { Books(p, unused, false); }, // 11 library not in use
        [&](QPainter& p) { Books(p, unused, true); },  // 12 library not in use, expanded
        [&](QPainter& p) {
            Box(p, QColor(210, 220, 240));
            Mark(p, pdm);
        }, // 13 workspace in the PDM
        [&](QPainter& p) {
            Box(p, QColor(250, 235, 170));
            Mark(p, pdm);
        }, // 14 active, in the PDM
    }};
    // The icons are appended, so their numbers are indexes only if the vector was empty; after 4
    // earlier images, number 1 sits at index 5.
    for (const Paint& paint : icons)
        images.push_back(Draw(paint));
}

QIcon VekLoadDocIcon(const QString&, int) {
    return {};
}
