/*
 * Paints the program's icons from vector shapes in a coordinate space of about 32 by 32 units,
 * with y growing downwards. Small helpers set pen and brush and draw one primitive, larger ones
 * compose bases and corner badges from them, and the table at the end joins an id, a name and a
 * lambda that calls these helpers. A caller walks Drawings() and hands each entry a painter. Later
 * strokes cover earlier ones, so the order of calls in a drawing matters. The named helpers that
 * fill leave the brush empty again, and unfilled paths and ellipses rely on that.
 */
#include "resources/icon_art/icon_shapes.h"

#include <QPainterPath>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace icon_art {
namespace {

using Draw = std::function<void(QPainter&)>;
using P = QPointF;

// One palette for all: geometry blue, 3D orange, annotation purple, files teal, add green, remove red.
const QColor Ink(0x33, 0x33, 0x33), Blue(0x2f, 0x6f, 0xcf), Green(0x2e, 0x9a, 0x48), Red(0xd0, 0x3a, 0x2f),
    Orange(0xe0, 0x8a, 0x1e), Purple(0x8a, 0x4f, 0xc0), Teal(0x1e, 0x8f, 0x9a), Yellow(0xf0, 0xc0, 0x30),
    Grey(0x8a, 0x8a, 0x8a), Paper(0xff, 0xff, 0xff), Sky(0xcf, 0xe2, 0xf8), Sand(0xf6, 0xdf, 0xb0);

QPen PenOf(const QColor& c, double w, Qt::PenStyle style = Qt::SolidLine) {
    return QPen(c, w, style, Qt::RoundCap, Qt::RoundJoin);
}

// Sets the pen and leaves it set, but does not touch the brush.
void Line(QPainter& p, P a, P b, const QColor& c = Blue, double w = 2.5, Qt::PenStyle style = Qt::SolidLine) {
    p.setPen(PenOf(c, w, style));
    p.drawLine(a, b);
}

// The fill takes effect only with closed set, since drawPolyline does not fill. A closed outline
// joins the last point to the first, so callers do not repeat it.
void Poly(QPainter& p, std::initializer_list<P> points, const QColor& c = Blue, double w = 2.5,
          bool closed = false, const QBrush& fill = Qt::NoBrush) {
    const QPolygonF polygon(points);
    p.setPen(PenOf(c, w));
    p.setBrush(fill);
    if (closed)
        p.drawPolygon(polygon);
    else
        p.drawPolyline(polygon);
    // Without this reset a following drawPath or drawEllipse that sets just its pen would be
    // filled with this shape's colour.
    p.setBrush(Qt::NoBrush);
}

// The outline straddles the radius: radius 13 with a 1.5 wide pen reaches 13.75, so around (16,
// 16) it covers 2.25 to 29.75. The style comes last, so a dashed circle must name its fill too.
void Circle(QPainter& p, P centre, double r, const QColor& c = Blue, double w = 2.5,
            const QBrush& fill = Qt::NoBrush, Qt::PenStyle style = Qt::SolidLine) {
    p.setPen(PenOf(c, w, style));
    p.setBrush(fill);
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
}

// Drawn without an outline, so the radius is the true size. The painter is left with no pen, and
// direct painter calls after a Dot must set one first.
void Dot(QPainter& p, P at, const QColor& c = Ink, double r = 2.5) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, r, r);
    p.setBrush(Qt::NoBrush);
}

// The border is centred on the rectangle's edge, so half its width lies outside: width 2 on a box
// from 3 to 29 covers 2 to 30.
void Box(QPainter& p, QRectF r, const QColor& c = Blue, double w = 2, const QBrush& fill = Qt::NoBrush,
         Qt::PenStyle style = Qt::SolidLine) {
    p.setPen(PenOf(c, w, style));
    p.setBrush(fill);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

// An arc of the circle at centre with radius r, angles in degrees counter-clockwise from 3 o'clock.
void Arc(QPainter& p, P centre, double r, double from, double span, const QColor& c = Blue, double w = 2.5) {
    p.setPen(PenOf(c, w));
    // Qt takes a bounding box and sixteenths of a degree. Centre (16, 20), radius 11, from 0 span
    // 180 becomes the box (5, 9) of size 22 with angles 0 and 2880: the upper half, ending at (27,
    // 20) and (5, 20).
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), int(from * 16), int(span * 16));
}

// The head has a fixed size whatever the length, so a very short arrow serves as a bare head at
// the end of an arc. With equal points atan2 gives 0 and the head points right.
void Arrow(QPainter& p, P from, P to, const QColor& c = Ink, double w = 2) {
    Line(p, from, to, c, w);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    // Each wing is 5 long and 0.5 radians, about 29 degrees, off the shaft. A tip at (26, 22)
    // pointing right gets wing ends near (21.6, 24.4) and (21.6, 19.6).
    const double head = 5, wing = 0.5;
    Poly(p,
         {P(to.x() - head * std::cos(angle - wing), to.y() - head * std::sin(angle - wing)), to,
          P(to.x() - head * std::cos(angle + wing), to.y() - head * std::sin(angle + wing))},
         c, w);
}

void Text(QPainter& p, QRectF r, const QString& glyphs, const QColor& c = Ink) {
    // Letters as strokes: the build machine's fonts must not change the images.
    p.setPen(PenOf(c, 2.2));
    for (const QChar ch : glyphs) {
        const double x = r.left(), y = r.top(), w = r.width() / glyphs.size(), h = r.height();
        // Glyph points are fractions of the cell, (0, 0) at the upper left and (1, 1) at the lower
        // right. In a 22 by 22 cell at (5, 5), at(0.5, 1) is (16, 27).
        auto at = [&](double fx, double fy) { return P(x + fx * w, y + fy * h); };
        switch (ch.unicode()) {
        case 'T':
            p.drawLine(at(0.1, 0), at(0.9, 0));
            p.drawLine(at(0.5, 0), at(0.5, 1));
            break;
        case 'A':
            p.drawPolyline(QPolygonF({at(0.1, 1), at(0.5, 0), at(0.9, 1)}));
            p.drawLine(at(0.3, 0.6), at(0.7, 0.6));
            break;
        case 'B':
            // One stroke: up the stem, round the upper bowl to the stem, back along the middle bar
            // and round the lower bowl, which reaches 0.9 where the upper one stops at 0.8.
            p.drawPolyline(QPolygonF({at(0.2, 1), at(0.2, 0), at(0.7, 0), at(0.8, 0.25), at(0.7, 0.5),
                                      at(0.2, 0.5), at(0.8, 0.5), at(0.9, 0.75), at(0.8, 1), at(0.2, 1)}));
            break;
        case 'I':
            // Slanted on purpose, from 0.6 at the top to 0.4 at the foot: the italic icon draws
            // this letter and adds its own serifs.
            p.drawLine(at(0.6, 0), at(0.4, 1));
            break;
        case 'x':
            // Starts at 0.3 of the height, which gives the letter lower-case proportions.
            p.drawLine(at(0.2, 0.3), at(0.8, 1));
            p.drawLine(at(0.8, 0.3), at(0.2, 1));
            break;
        case '?':
            // A negative span runs clockwise: from 9 o'clock over the top to 45 degrees below 3
            // o'clock, which leaves the hook open at the lower left.
            p.drawArc(QRectF(at(0.2, 0), at(0.8, 0.5)), 180 * 16, -225 * 16);
            p.drawLine(at(0.5, 0.55), at(0.5, 0.7));
            // A point drawn with a round-capped pen comes out as a disc as wide as the strokes,
            // here 2.2.
            p.drawPoint(at(0.5, 0.95));
            break;
        case '!':
            p.drawLine(at(0.5, 0), at(0.5, 0.65));
            p.drawPoint(at(0.5, 0.95));
            break;
        case 'i':
            p.drawPoint(at(0.5, 0.05));
            p.drawLine(at(0.5, 0.35), at(0.5, 1));
            break;
        case 'R':
            p.drawPolyline(
                QPolygonF({at(0.2, 1), at(0.2, 0), at(0.7, 0), at(0.85, 0.25), at(0.7, 0.5), at(0.2, 0.5)}));
            p.drawLine(at(0.5, 0.5), at(0.85, 1));
            break;
        case 'D':
            // The first point is repeated at the end because a polyline does not close itself.
            p.drawPolyline(QPolygonF({at(0.2, 0), at(0.6, 0), at(0.85, 0.25), at(0.85, 0.75), at(0.6, 1),
                                      at(0.2, 1), at(0.2, 0)}));
            break;
        case 'L':
            p.drawPolyline(QPolygonF({at(0.2, 0), at(0.2, 1), at(0.85, 1)}));
            break;
        // A character without a case draws nothing, so a new letter in a drawing needs its strokes
        // added here.
        default:
            break;
        }
    }
}

// Corner badges: a white disc at the lower right that carries a sign.
void BadgeDisc(QPainter& p, const QColor& c) {
    // Covers about 16 to 32 in both directions with its border. The white fill hides what lies
    // beneath, so a badge goes on after its base.
    Circle(p, P(24, 24), 7, c, 1.8, Paper);
}
void Plus(QPainter& p) {
    BadgeDisc(p, Green);
    Line(p, P(24, 20), P(24, 28), Green, 2.4);
    Line(p, P(20, 24), P(28, 24), Green, 2.4);
}
void Minus(QPainter& p) {
    BadgeDisc(p, Red);
    Line(p, P(20, 24), P(28, 24), Red, 2.4);
}
void Cross(QPainter& p) {
    BadgeDisc(p, Red);
    // The diagonal arms reach 3 across and 3 down, about 4.2 from the centre, which matches the
    // arms of 4 in the plus sign.
    Line(p, P(21, 21), P(27, 27), Red, 2.4);
    Line(p, P(27, 21), P(21, 27), Red, 2.4);
}
void Check(QPainter& p) {
    BadgeDisc(p, Green);
    Poly(p, {P(20.5, 24), P(23, 27), P(27.5, 21)}, Green, 2.4);
}
void Padlock(QPainter& p, bool open = false) {
    Box(p, QRectF(19, 23, 10, 8), Ink, 1.5, Yellow);
    // The shackle is a half circle standing on the body's top edge at y 23. Closed, its legs are
    // at 20.5 and 27.5, inside the body from 19 to 29; open, it moves 2 to the right and the leg
    // at 29.5 hangs past the body.
    Arc(p, P(open ? 26 : 24, 23), 3.5, 0, 180, Ink, 1.8);
}
// Two curves share the corners (17, 24) and (31, 24). A quadratic curve goes half way to its
// control point, so controls at y 16 and 32 give lids at y 20 and 28. Shut greys the pupil and
// strikes the eye through.
void Eye(QPainter& p, bool shut = false) {
    QPainterPath eye;
    eye.moveTo(17, 24);
    eye.quadTo(24, 16, 31, 24);
    eye.quadTo(24, 32, 17, 24);
    p.setPen(PenOf(Ink, 1.6));
    p.setBrush(Paper);
    p.drawPath(eye);
    Dot(p, P(24, 24), shut ? Grey : Blue, 2.5);
    if (shut)
        Line(p, P(18, 30), P(30, 18), Red, 2);
}
// Eight thick strokes, 45 degrees apart, form the teeth from 0.6 to 1.1 of the radius. For radius
// 6 they run from 3.6 to 6.6.
void Gear(QPainter& p, P c = P(24, 24), double r = 6, const QColor& colour = Grey) {
    p.setPen(PenOf(colour, 3.2));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        p.drawLine(P(c.x() + r * 0.6 * std::cos(a), c.y() + r * 0.6 * std::sin(a)),
                   P(c.x() + r * 1.1 * std::cos(a), c.y() + r * 1.1 * std::sin(a)));
    }
    // Painted last: its white centre covers the inner ends of the teeth and its ring at 0.7 of the
    // radius ties them together.
    Circle(p, c, r * 0.7, colour, 2.6, Paper);
}
void Star(QPainter& p, P c = P(24, 24), double r = 7, const QColor& colour = Yellow) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Starts at minus 90 degrees, which is straight up because y grows downwards, and steps 36
        // degrees. Odd points are pulled in to 0.45 of the radius, so radius 7 gives tips at 7 and
        // notches at 3.15.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5, rr = i % 2 ? r * 0.45 : r;
        star << P(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.setPen(PenOf(Ink, 1.2));
    p.setBrush(colour);
    p.drawPolygon(star);
    p.setBrush(Qt::NoBrush);
}
void Pin(QPainter& p) {
    Circle(p, P(24, 21), 4, Red, 1.5, Red);
    Line(p, P(24, 25), P(24, 31), Ink, 2);
}

// Bases.
void Sheet(QPainter& p, const QColor& edge = Ink, QRectF r = QRectF(6, 3, 20, 26)) {
    // The upper right corner is cut off by 6 in both directions whatever the size of the sheet, so
    // the rectangle must be wider and higher than that.
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - 6, r.top());
    sheet.lineTo(r.right(), r.top() + 6);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.setPen(PenOf(edge, 1.6));
    p.setBrush(Paper);
    p.drawPath(sheet);
    p.setBrush(Qt::NoBrush);
    // The folded flap. With the default sheet it goes from (20, 3) down to (20, 9) and across to
    // (26, 9), the two ends of the cut.
    Poly(p, {P(r.right() - 6, r.top()), P(r.right() - 6, r.top() + 6), P(r.right(), r.top() + 6)}, edge, 1.4);
}
void Folder(QPainter& p, bool open = false, const QColor& c = Yellow) {
    Poly(p, {P(3, 9), P(11, 9), P(14, 12), P(29, 12), P(29, 27), P(3, 27)}, Ink, 1.5, true, c);
    // The front flap is drawn over the body: it shares the bottom edge from 3 to 29, while its top
    // is moved right, from 8 to 31, so that it seems to lean forward.
    if (open)
        Poly(p, {P(3, 27), P(8, 16), P(31, 16), P(29, 27)}, Ink, 1.5, true, c.lighter(120));
}
// The front is a square of 15 at (5, 12); the other two faces come from moving its corners by 7
// right and 7 up, so (20, 12) goes to (27, 5). Other drawings trace these corners by number and
// must change along with them. Face 0 lights none.
void Cube(QPainter& p, const QColor& c = Orange, int face = 0) {
    // face: 1 front, 2 top, 3 right lit up.
    const QColor light = c.lighter(150), front = face == 1 ? Sky : light,
                 top = face == 2 ? Sky : c.lighter(170), right = face == 3 ? Sky : c;
    Poly(p, {P(5, 12), P(20, 12), P(20, 27), P(5, 27)}, Ink, 1.6, true, front);
    Poly(p, {P(5, 12), P(12, 5), P(27, 5), P(20, 12)}, Ink, 1.6, true, top);
    Poly(p, {P(20, 12), P(27, 5), P(27, 20), P(20, 27)}, Ink, 1.6, true, right);
}
// Built in layers: the body, the lower ellipse over the body's bottom line, a cover, the sides
// again and last the lid, whose ellipse hides the body's top line.
void Cylinder(QPainter& p, const QColor& c = Orange) {
    p.setPen(PenOf(Ink, 1.6));
    p.setBrush(c.lighter(140));
    p.drawRect(QRectF(8, 9, 16, 16));
    p.drawEllipse(QRectF(8, 21, 16, 8));
    p.setPen(Qt::NoPen);
    // Has no pen and wipes the upper half of the lower ellipse, which would otherwise cross the
    // body as an arc between y 21 and 25. It starts at 8.8, half the 1.6 pen inside the left side,
    // to spare the side lines.
    p.drawRect(QRectF(8.8, 9, 14.4, 16));
    p.setPen(PenOf(Ink, 1.6));
    p.drawLine(P(8, 13), P(8, 25));
    p.drawLine(P(24, 13), P(24, 25));
    p.setBrush(c.lighter(170));
    p.drawEllipse(QRectF(8, 5, 16, 8));
    p.setBrush(Qt::NoBrush);
}
void Window(QPainter& p, QRectF r, const QColor& title = Blue) {
    Box(p, r, Ink, 1.4, Paper);
    // The title strip is inset by 0.7, half the 1.4 border, so that the frame stays visible around
    // it.
    p.fillRect(QRectF(r.left() + 0.7, r.top() + 0.7, r.width() - 1.4, 4), title);
}
void Magnifier(QPainter& p, P c = P(13, 13), double r = 8) {
    Circle(p, c, r, Ink, 2.4, Sky);
    // At 45 degrees the rim lies 0.7 of the radius away on each axis, so the handle starts on it
    // and runs on to 1.6. Centre 13 and radius 8 give a handle from 18.6 to 25.8.
    Line(p, P(c.x() + r * 0.7, c.y() + r * 0.7), P(c.x() + r * 1.6, c.y() + r * 1.6), Ink, 3.5);
}
void Stack(QPainter& p, const QColor& c) {
    // Goes from the bottom sheet to the top one, each 5 higher, so that the nearer sheet covers
    // the one below. The last, centred at y 8, has the full colour and the others a lighter one.
    for (int i = 0; i < 3; ++i)
        Poly(p, {P(4, 18 - i * 5), P(16, 24 - i * 5), P(28, 18 - i * 5), P(16, 12 - i * 5)}, Ink, 1.3, true,
             i == 2 ? c : c.lighter(150));
}
void Books(QPainter& p, const QColor& c = Teal) {
    Box(p, QRectF(4, 6, 6, 22), Ink, 1.3, c);
    Box(p, QRectF(11, 8, 6, 20), Ink, 1.3, c.lighter(140));
    Poly(p, {P(19, 10), P(24, 9), P(28, 27), P(23, 28)}, Ink, 1.3, true, Orange);
}
void Person(QPainter& p, const QColor& c = Teal) {
    Circle(p, P(12, 9), 4.5, Ink, 1.5, c.lighter(150));
    // Two mirrored curves rise from (3, 27) and (21, 27) and meet at (12, 15), just under the
    // head, which ends at 13.5.
    QPainterPath body;
    body.moveTo(3, 27);
    body.quadTo(4, 15, 12, 15);
    body.quadTo(20, 15, 21, 27);
    body.closeSubpath();
    p.setPen(PenOf(Ink, 1.5));
    p.setBrush(c);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
}
void Wrench(QPainter& p, const QColor& c = Grey) {
    Line(p, P(8, 24), P(20, 12), c, 4.5);
    Circle(p, P(22, 10), 5, c, 3);
}
void Clipboard(QPainter& p) {
    Box(p, QRectF(6, 6, 20, 23), Ink, 1.5, Sand);
    Box(p, QRectF(11, 3, 10, 6), Ink, 1.5, Grey);
}
void Scissors(QPainter& p) {
    Circle(p, P(9, 23), 4, Ink, 2);
    Circle(p, P(23, 23), 4, Ink, 2);
    // Each blade leaves the ring on one side and ends at the top on the other; the two cross near
    // (16, 13).
    Line(p, P(11, 20), P(22, 4), Ink, 2.2);
    Line(p, P(21, 20), P(10, 4), Ink, 2.2);
}
void Bulb(QPainter& p) {
    Circle(p, P(16, 12), 8, Ink, 1.6, Yellow);
    Box(p, QRectF(12, 21, 8, 7), Ink, 1.5, Grey);
}
void Screen(QPainter& p, const QColor& fill = Sky) {
    Box(p, QRectF(3, 4, 26, 18), Ink, 1.8, fill);
    Line(p, P(16, 22), P(16, 27), Ink, 2);
    Line(p, P(9, 28), P(23, 28), Ink, 2);
}
void Grid(QPainter& p, const QColor& c = Grey) {
    // Both loops take 6, 11, 16, 21 and 26, which makes 25 dots. One of them is at (16, 16), the
    // spot that the grid snap marks.
    for (int y = 6; y <= 26; y += 5)
        for (int x = 6; x <= 26; x += 5)
            Dot(p, P(x, y), c, 1.2);
}
// A snap: a geometry line with the snapped spot marked by a yellow square.
void SnapMark(QPainter& p, P at) {
    // A filled square of 8 centred on the spot. It hides the geometry under it, so it is called
    // after the lines.
    Box(p, QRectF(at.x() - 4, at.y() - 4, 8, 8), Ink, 1.5, Yellow);
}
// A constraint: geometry in blue with its sign in purple.
void Sign(QPainter& p, const QString& letters) {
    // The white plate hides whatever reaches the lower right corner. The letter gets a cell of 8
    // set in by 2.5 on each side, since the plate is 13 wide.
    Box(p, QRectF(17, 17, 13, 13), Purple, 1.5, Paper);
    Text(p, QRectF(19.5, 19.5, 8, 8), letters, Purple);
}
void Document(QPainter& p, const QColor& c) {
    Sheet(p);
    // Four text lines at y 11, 15, 19 and 23; the first stays below the folded corner, which ends
    // at y 9.
    for (int y = 11; y <= 23; y += 4)
        Line(p, P(10, y), P(21, y), c, 1.6);
}
// The size is the distance from the centre to a corner, not the length of a side.
void Diamond(QPainter& p, P c, double r, const QColor& colour) {
    Poly(p, {P(c.x(), c.y() - r), P(c.x() + r, c.y()), P(c.x(), c.y() + r), P(c.x() - r, c.y())}, Ink, 1.3,
         true, colour);
}
void Triangle(QPainter& p, const QColor& fill, const QColor& edge = Ink) {
    Poly(p, {P(16, 3), P(30, 28), P(2, 28)}, edge, 1.6, true, fill);
}
void Hatch(QPainter& p, QRectF r, const QColor& c) {
    // Saved and restored because the clip would otherwise cut off all later strokes of the
    // drawing.
    p.save();
    p.setClipRect(r);
    // Each line climbs at 45 degrees, so it moves right by the height of the box. Starting one
    // height left of the box covers its upper left corner: a box at x 4 with width 24 and height
    // 20 gets starts from -16 to 24.
    for (double x = r.left() - r.height(); x < r.right(); x += 4)
        Line(p, P(x, r.bottom()), P(x + r.height(), r.top()), c, 1.4);
    p.restore();
}
// The curve runs from (3, 24) to (29, 8) and passes (15.25, 16) half way. drawPath would fill the
// open shape, so this depends on the brush being empty.
void Spline(QPainter& p, const QColor& c = Blue) {
    QPainterPath s;
    s.moveTo(3, 24);
    s.cubicTo(10, 2, 20, 30, 29, 8);
    p.setPen(PenOf(c, 2.5));
    p.drawPath(s);
}
void Page(QPainter& p, const QColor& frame = Blue) {
    Box(p, QRectF(4, 6, 24, 20), Ink, 1.5, Paper);
    Box(p, QRectF(7, 9, 18, 14), frame, 1.2);
    // The small box shares the frame's lower right corner at (25, 23), like the title block of a
    // drawing sheet.
    Box(p, QRectF(17, 19, 8, 4), frame, 1.2);
}
void Dimension(QPainter& p, P a, P b, double off) {
    // A dimension between a and b drawn off below it.
    Line(p, a, P(a.x(), a.y() + off + 3), Purple, 1.4);
    Line(p, b, P(b.x(), b.y() + off + 3), Purple, 1.4);
    // Two arrows leave the middle in opposite directions. The middle takes its height from a
    // alone, so the line is level when both points have the same y, as in the calls here. For (6,
    // 10) and (26, 10) with off 12 they start at (16, 22), and the side lines go on to y 25.
    Arrow(p, P((a.x() + b.x()) / 2, a.y() + off), P(a.x(), a.y() + off), Purple, 1.6);
    Arrow(p, P((a.x() + b.x()) / 2, a.y() + off), P(b.x(), b.y() + off), Purple, 1.6);
}
void ViewCube(QPainter& p, int face, P arrowFrom = P(), P arrowTo = P()) {
    Cube(p, Grey, face);
    // Leaving out both points makes them equal, and no arrow is drawn. Views onto a visible side
    // light that face; views onto a hidden side pass face 0 and an arrow.
    if (arrowFrom != arrowTo)
        Arrow(p, arrowFrom, arrowTo, Blue, 2.4);
}
void Tag(QPainter& p, const QColor& c) {
    Poly(p, {P(3, 12), P(16, 12), P(21, 17), P(16, 22), P(3, 22)}, Ink, 1.4, true, c);
}
void Tiles(QPainter& p, bool vertical) {
    // Vertical gives two tall windows next to each other, at x 3 to 15 and 17 to 29; otherwise two
    // wide ones lie one above the other. Both leave a gap of 2.
    Window(p, vertical ? QRectF(3, 4, 12, 24) : QRectF(3, 3, 26, 12));
    Window(p, vertical ? QRectF(17, 4, 12, 24) : QRectF(3, 17, 26, 12), Teal);
}

Draw With(Draw base, Draw badge) {
    // Captures copies of both functions, so the result may outlive the arguments. The badge comes
    // second because it has to cover the base.
    return [base, badge](QPainter& p) {
        base(p);
        badge(p);
    };
}

// The id becomes the name of the image file, so it must be unique or a later entry overwrites an
// earlier one. The entries stand by subject and not by number, and the lambdas run only when an
// icon is drawn.
const std::vector<Drawing> kDrawings = {
    // Drawing elements.
    {278, "drawing", [](QPainter& p) { Document(p, Blue); }},
    {232, "point", [](QPainter& p) {
         Line(p, P(16, 6), P(16, 26), Grey, 1.2);
         Line(p, P(6, 16), P(26, 16), Grey, 1.2);
         Dot(p, P(16, 16), Blue, 4.5);
     }},
    {233, "line segment", [](QPainter& p) {
         Line(p, P(5, 26), P(27, 6));
         Dot(p, P(5, 26));
         Dot(p, P(27, 6));
     }},
    {234, "construction line", [](QPainter& p) {
         Line(p, P(1, 28), P(31, 4), Grey, 1.6, Qt::DashLine);
         Dot(p, P(16, 16), Blue, 3);
     }},
    {235, "circle", [](QPainter& p) {
         Circle(p, P(16, 16), 11);
         Dot(p, P(16, 16), Ink, 1.8);
     }},
    {236, "arc", [](QPainter& p) {
         // The half circle of radius 11 ends at x 16 minus 11 and 16 plus 11, where the two dots
         // sit.
         Arc(p, P(16, 20), 11, 0, 180);
         Dot(p, P(5, 20));
         Dot(p, P(27, 20));
     }},
    {237, "ellipse", [](QPainter& p) {
         p.setPen(PenOf(Blue, 2.5));
         p.drawEllipse(QRectF(3, 9, 26, 14));
     }},
    {238, "elliptic arc", [](QPainter& p) {
         p.setPen(PenOf(Blue, 2.5));
         // The solid part takes 200 degrees from 3 o'clock and the dotted part the remaining 160,
         // which closes the ellipse. Direct painter calls need the angle times 16.
         p.drawArc(QRectF(3, 9, 26, 14), 0, 200 * 16);
         p.setPen(PenOf(Grey, 1, Qt::DotLine));
         p.drawArc(QRectF(3, 9, 26, 14), 200 * 16, 160 * 16);
     }},
    {239, "spline", [](QPainter& p) {
         Spline(p);
         Dot(p, P(3, 24));
         Dot(p, P(29, 8));
     }},
    {240, "polyline", [](QPainter& p) { Poly(p, {P(3, 26), P(10, 8), P(18, 22), P(29, 6)}); }},
    {241, "rectangle", [](QPainter& p) { Box(p, QRectF(4, 8, 24, 16), Blue, 2.5); }},
    {242, "polygon", [](QPainter& p) {
         QPolygonF hexagon;
         // A corner every 60 degrees starting at 3 o'clock gives flat sides at the top and bottom:
         // x runs from 4 to 28 and y from about 5.6 to 26.4.
         for (int i = 0; i < 6; ++i)
             hexagon << P(16 + 12 * std::cos(i * std::numbers::pi / 3), 16 + 12 * std::sin(i * std::numbers::pi / 3));
         p.setPen(PenOf(Blue, 2.5));
         p.drawPolygon(hexagon);
     }},
    {243, "hatch", [](QPainter& p) {
         Hatch(p, QRectF(4, 6, 24, 20), Blue);
         // The frame follows the hatching so that it covers the cut ends of the lines.
         Box(p, QRectF(4, 6, 24, 20), Ink, 2);
     }},
    {244, "fill", [](QPainter& p) { Poly(p, {P(4, 26), P(10, 5), P(28, 10), P(24, 27)}, Ink, 2, true, Sky); }},
    {245, "text", [](QPainter& p) { Text(p, QRectF(5, 5, 22, 22), "T", Blue); }},
    {246, "paragraph text", [](QPainter& p) {
         Text(p, QRectF(3, 4, 12, 12), "T", Blue);
         for (int y = 20; y <= 28; y += 4)
             Line(p, P(3, y), P(28, y), Ink, 1.6);
         Line(p, P(18, 8), P(28, 8), Ink, 1.6);
         Line(p, P(18, 13), P(28, 13), Ink, 1.6);
     }},
    {247, "linear dimension", [](QPainter& p) {
         Line(p, P(6, 8), P(26, 8));
         Dimension(p, P(6, 10), P(26, 10), 12);
     }},
    {249, "angular dimension", [](QPainter& p) {
         Line(p, P(4, 28), P(29, 28));
         Line(p, P(4, 28), P(24, 6));
         // The slanted side goes 20 right and 22 up, which is 47.7 degrees, so a span of 48 just
         // meets it.
         Arc(p, P(4, 28), 16, 0, 48, Purple, 1.6);
         Arrow(p, P(14, 17), P(17.5, 15.5), Purple, 1.6);
         Arrow(p, P(19, 24), P(20, 28), Purple, 1.6);
     }},
    {250, "radial dimension", [](QPainter& p) {
         Arc(p, P(10, 22), 16, -10, 100);
         // The tip is 11 right and 11.5 up from the centre, a distance of 15.9, so it touches the
         // arc of radius 16.
         Arrow(p, P(10, 22), P(21, 10.5), Purple, 1.6);
         Dot(p, P(10, 22), Ink, 1.8);
         Text(p, QRectF(3, 3, 7, 9), "R", Purple);
     }},
    {251, "diameter dimension", [](QPainter& p) {
         Circle(p, P(16, 16), 11);
         // Each tip is 7.5 away on both axes, 10.6 in all, and so stops just inside the circle of
         // 11.
         Arrow(p, P(16, 16), P(8.5, 23.5), Purple, 1.6);
         Arrow(p, P(16, 16), P(23.5, 8.5), Purple, 1.6);
     }},
    {252, "arc length dimension", [](QPainter& p) {
         Arc(p, P(16, 28), 14, 20, 140);
         // Both arcs share a centre, and both are symmetric about the vertical: 20 to 160 degrees
         // and 30 to 150. The outer one peaks at y 8, where the short bar is laid.
         Arc(p, P(16, 28), 20, 30, 120, Purple, 1.4);
         Line(p, P(11, 8), P(21, 8), Purple, 1.4);
     }},
    {253, "leader note", [](QPainter& p) {
         Arrow(p, P(18, 10), P(4, 27), Purple, 1.8);
         Line(p, P(18, 10), P(30, 10), Purple, 1.8);
         Text(p, QRectF(20, 2, 8, 6), "A", Purple);
     }},
    {254, "surface roughness", [](QPainter& p) {
         Line(p, P(2, 28), P(30, 28), Blue, 2);
         Poly(p, {P(8, 18), P(13, 27), P(24, 5), P(30, 5)}, Purple, 2);
         // Closes the triangle of the sign: at y 18 the long leg is at x 17.5, which the bar just
         // reaches.
         Line(p, P(8, 18), P(18, 18), Purple, 2);
     }},
    {255, "form tolerance", [](QPainter& p) {
         Box(p, QRectF(2, 10, 28, 12), Purple, 1.6, Paper);
         Line(p, P(12, 10), P(12, 22), Purple, 1.6);
         Circle(p, P(7, 16), 3.5, Purple, 1.4);
         Line(p, P(16, 16), P(27, 16), Purple, 1.4);
     }},
    {256, "datum mark", [](QPainter& p) {
         Box(p, QRectF(9, 3, 14, 12), Purple, 1.6, Paper);
         Text(p, QRectF(12, 5, 8, 8), "A", Purple);
         Line(p, P(16, 15), P(16, 22), Purple, 1.6);
         Poly(p, {P(16, 22), P(23, 29), P(9, 29)}, Purple, 1.4, true, Purple);
     }},
    {257, "view arrow", [](QPainter& p) {
         Arrow(p, P(6, 26), P(26, 8), Purple, 2.6);
         Text(p, QRectF(4, 4, 9, 10), "A", Purple);
     }},
    {258, "section line", [](QPainter& p) {
         Line(p, P(4, 16), P(28, 16), Purple, 1.8, Qt::DashDotLine);
         Arrow(p, P(5, 16), P(5, 5), Purple, 2);
         Arrow(p, P(27, 16), P(27, 5), Purple, 2);
     }},
    {259, "centre mark", [](QPainter& p) {
         Circle(p, P(16, 16), 10);
         Line(p, P(3, 16), P(29, 16), Purple, 1.4, Qt::DashDotLine);
         Line(p, P(16, 3), P(16, 29), Purple, 1.4, Qt::DashDotLine);
     }},
    {260, "axis line", [](QPainter& p) {
         Box(p, QRectF(6, 9, 20, 14), Blue, 2);
         Line(p, P(2, 16), P(30, 16), Purple, 1.4, Qt::DashDotLine);
     }},
    {261, "horizontal construction line", [](QPainter& p) {
         Line(p, P(1, 16), P(31, 16), Grey, 2, Qt::DashLine);
         Dot(p, P(16, 16), Blue, 3);
     }},
    {262, "vertical construction line", [](QPainter& p) {
         Line(p, P(16, 1), P(16, 31), Grey, 2, Qt::DashLine);
         Dot(p, P(16, 16), Blue, 3);
     }},
    {263, "parallel construction line", [](QPainter& p) {
         Line(p, P(3, 22), P(22, 3), Blue, 2.5);
         Line(p, P(10, 29), P(29, 10), Grey, 2, Qt::DashLine);
     }},
    {264, "perpendicular construction line", [](QPainter& p) {
         Line(p, P(3, 24), P(29, 24), Blue, 2.5);
         Line(p, P(16, 2), P(16, 30), Grey, 2, Qt::DashLine);
         // The square's lower left corner is (16, 24), the point where the two lines cross, so it
         // reads as a right angle mark.
         Box(p, QRectF(16, 19, 5, 5), Ink, 1.2);
     }},
    {265, "tangent construction line", [](QPainter& p) {
         Circle(p, P(14, 18), 9);
         // The circle's top is at y 18 minus 9, so a line at y 9 touches it at one point.
         Line(p, P(1, 9), P(31, 9), Grey, 2, Qt::DashLine);
     }},
    {266, "construction circle", [](QPainter& p) {
         Circle(p, P(16, 16), 12, Grey, 2, Qt::NoBrush, Qt::DashLine);
         Dot(p, P(16, 16), Blue, 2.5);
     }},
    {267, "node", [](QPainter& p) {
         Circle(p, P(16, 16), 6, Blue, 2, Sky);
         // The four stubs stop at the rim, 6 from the centre, so they do not run into the circle's
         // fill.
         Line(p, P(16, 3), P(16, 10), Ink, 1.4);
         Line(p, P(16, 22), P(16, 29), Ink, 1.4);
         Line(p, P(3, 16), P(10, 16), Ink, 1.4);
         Line(p, P(22, 16), P(29, 16), Ink, 1.4);
     }},
    {268, "fragment", [](QPainter& p) {
         Page(p);
         Box(p, QRectF(10, 12, 9, 7), Orange, 1.6, Sand);
     }},
    {269, "raster image", [](QPainter& p) {
         Box(p, QRectF(3, 6, 26, 20), Ink, 1.5, Sky);
         Poly(p, {P(4, 25), P(12, 14), P(18, 21), P(22, 17), P(28, 25)}, Green, 1.4, true, Green.lighter(140));
         Dot(p, P(22, 11), Yellow, 2.8);
     }},
    {270, "table", [](QPainter& p) {
         Box(p, QRectF(3, 5, 26, 22), Ink, 1.6, Paper);
         for (int y = 11; y < 27; y += 5)
             Line(p, P(3, y), P(29, y), Ink, 1.2);
         Line(p, P(12, 5), P(12, 27), Ink, 1.2);
     }},
    {271, "variable", [](QPainter& p) {
         Text(p, QRectF(4, 9, 14, 15), "x", Blue);
         Line(p, P(19, 14), P(28, 14), Ink, 2);
         Line(p, P(19, 20), P(28, 20), Ink, 2);
     }},
    {272, "layer", [](QPainter& p) { Stack(p, Blue); }},
    {273, "page", [](QPainter& p) { Page(p); }},
    {274, "view", [](QPainter& p) {
         Box(p, QRectF(3, 5, 26, 22), Ink, 1.6, Paper);
         Box(p, QRectF(7, 9, 11, 9), Blue, 2);
         Circle(p, P(22, 20), 4);
     }},
    {275, "group", [](QPainter& p) {
         Box(p, QRectF(2, 2, 28, 28), Grey, 1.4, Qt::NoBrush, Qt::DashLine);
         Circle(p, P(11, 11), 5);
         Box(p, QRectF(15, 15, 11, 10), Blue, 2.2);
     }},
    {276, "macro element", [](QPainter& p) {
         Box(p, QRectF(3, 6, 20, 18), Blue, 2);
         Gear(p);
     }},
    {277, "hidden element", [](QPainter& p) {
         Box(p, QRectF(3, 4, 20, 16), Grey, 2, Qt::NoBrush, Qt::DashLine);
         Eye(p, true);
     }},
    {279, "offset curve", [](QPainter& p) {
         Spline(p);
         // The same curve is painted again 6 lower by moving the painter. Translations add up, so
         // moving by -6 afterwards cancels this one.
         p.translate(0, 6);
         Spline(p, Grey);
         p.translate(0, -6);
     }},
    {281, "fillet", [](QPainter& p) {
         Line(p, P(5, 4), P(5, 17));
         // From 180 over 90 degrees the arc goes from (5, 17) to (16, 28), exactly where the two
         // straight lines end. Changing the radius means moving those ends as well.
         Arc(p, P(16, 17), 11, 180, 90);
         Line(p, P(16, 28), P(29, 28));
     }},
    {280, "chamfer", [](QPainter& p) { Poly(p, {P(5, 4), P(5, 18), P(15, 28), P(29, 28)}); }},
    {282, "trim", [](QPainter& p) {
         Line(p, P(16, 3), P(16, 29), Ink, 2);
         Line(p, P(3, 16), P(16, 16));
         Line(p, P(16, 16), P(29, 16), Red, 1.6, Qt::DotLine);
         Scissors(p);
     }},
    {286, "extend", [](QPainter& p) {
         Line(p, P(28, 3), P(28, 29), Ink, 2);
         Line(p, P(3, 16), P(16, 16));
         Line(p, P(16, 16), P(28, 16), Blue, 1.6, Qt::DashLine);
         Arrow(p, P(16, 22), P(26, 22), Green, 2);
     }},
    // Editing.
    {301, "move", [](QPainter& p) {
         Box(p, QRectF(3, 3, 12, 12), Grey, 1.6, Qt::NoBrush, Qt::DashLine);
         Box(p, QRectF(17, 17, 12, 12), Blue, 2.2);
         Arrow(p, P(9, 9), P(21, 21), Green, 2.2);
     }},
    {302, "rotate", [](QPainter& p) {
         Box(p, QRectF(10, 10, 12, 12), Blue, 2.2);
         // The arc covers 100 to 350 degrees, and the arrow stands in the gap of 110 degrees at
         // the upper right.
         Arc(p, P(16, 16), 12, 100, 250, Green, 2);
         Arrow(p, P(24, 7), P(27, 12), Green, 2);
     }},
    {303, "scale", [](QPainter& p) {
         Box(p, QRectF(3, 17, 12, 12), Grey, 1.6, Qt::NoBrush, Qt::DashLine);
         Box(p, QRectF(3, 3, 26, 26), Blue, 2.2);
         Arrow(p, P(12, 20), P(25, 7), Green, 2);
     }},
    {304, "mirror", [](QPainter& p) {
         Line(p, P(16, 2), P(16, 30), Purple, 1.4, Qt::DashDotLine);
         // The two triangles lie at equal distances from the axis at x 16: 13 and 19 are 3 away, 3
         // and 29 are 13 away.
         Poly(p, {P(13, 6), P(13, 26), P(3, 26)}, Blue, 2, true);
         Poly(p, {P(19, 6), P(19, 26), P(29, 26)}, Grey, 2, true);
     }},
    {305, "copy", [](QPainter& p) {
         Box(p, QRectF(3, 3, 16, 16), Blue, 2, Paper);
         // Filled, so it covers the corner of the first box and seems to lie on top of it.
         Box(p, QRectF(13, 13, 16, 16), Blue, 2, Sky);
     }},
    {309, "linear array", [](QPainter& p) {
         for (int i = 0; i < 3; ++i)
             Circle(p, P(6 + i * 10, 16), 4);
         Arrow(p, P(4, 26), P(28, 26), Green, 1.8);
     }},
    {310, "circular array", [](QPainter& p) {
         // Six places 60 degrees apart on a radius of 10 are also 10 from each other, so circles
         // of 3.2 leave a clear gap.
         for (int i = 0; i < 6; ++i)
             Circle(p, P(16 + 10 * std::cos(i * std::numbers::pi / 3), 16 + 10 * std::sin(i * std::numbers::pi / 3)),
                    3.2, Blue, 2);
         Dot(p, P(16, 16), Ink, 1.8);
     }},
    // Solids and their features.
    {2969, "body", [](QPainter& p) { Cube(p); }},
    {2970, "extrusion", [](QPainter& p) {
         Cube(p, Orange);
         Arrow(p, P(12, 20), P(12, 1), Green, 2.4);
     }},
    {2971, "revolution", [](QPainter& p) {
         Cylinder(p);
         Line(p, P(16, 1), P(16, 31), Purple, 1.4, Qt::DashDotLine);
         // Angles 200 to 340 pass through 270, the lowest point at y 30, so the arc sweeps round
         // the foot of the cylinder.
         Arc(p, P(16, 17), 13, 200, 140, Green, 2);
     }},
    {2979, "sweep", [](QPainter& p) {
         QPainterPath path;
         path.moveTo(4, 26);
         path.cubicTo(6, 6, 24, 26, 28, 6);
         // One path is stroked twice: 7 wide for the body, then thin and dashed for the curve that
         // it follows.
         p.setPen(PenOf(Orange, 7));
         p.drawPath(path);
         p.setPen(PenOf(Ink, 1.2, Qt::DashLine));
         p.drawPath(path);
     }},
    {2982, "loft", [](QPainter& p) {
         p.setPen(PenOf(Ink, 1.6));
         p.setBrush(Sand);
         p.drawEllipse(QRectF(3, 20, 16, 8));
         p.setBrush(Orange.lighter(140));
         p.drawRect(QRectF(14, 3, 14, 9));
         Line(p, P(3, 24), P(14, 7), Ink, 1.3);
         Line(p, P(19, 24), P(28, 12), Ink, 1.3);
     }},
    {2980, "union", [](QPainter& p) {
         Circle(p, P(12, 16), 9, Ink, 1.6, Orange);
         Circle(p, P(21, 16), 9, Ink, 1.6, Orange);
         // An orange disc without an outline wipes the middle of the two borders where the circles
         // overlap, from x 12 to 21, so the pair reads as one body.
         Dot(p, P(16.5, 16), Orange, 5.5);
     }},
    {2981, "subtraction", [](QPainter& p) {
         Circle(p, P(12, 16), 9, Ink, 1.6, Orange);
         // Drawn second and filled white, it takes a bite out of the first circle; in the other
         // order nothing would be cut away.
         Circle(p, P(21, 16), 9, Ink, 1.6, Paper);
     }},
    {2988, "intersection", [](QPainter& p) {
         Circle(p, P(12, 16), 9, Ink, 1.4, Paper);
         Circle(p, P(21, 16), 9, Ink, 1.4, Paper);
         // These paths repeat the two circles just drawn, so their intersection is exactly the
         // lens between x 12 and 21, painted over the white discs.
         QPainterPath a, b;
         a.addEllipse(P(12, 16), 9, 9);
         b.addEllipse(P(21, 16), 9, 9);
         p.setPen(PenOf(Ink, 1.4));
         p.setBrush(Orange);
         p.drawPath(a.intersected(b));
         p.setBrush(Qt::NoBrush);
     }},
    {2990, "solid fillet", [](QPainter& p) {
         Poly(p, {P(4, 28), P(4, 14), P(10, 6), P(28, 6), P(28, 28)}, Ink, 1.6, true, Orange.lighter(140));
         // The quarter circle runs from (14, 6) on the top edge to (4, 16) on the left side,
         // across the slanted corner of the body.
         Arc(p, P(14, 16), 10, 90, 90, Green, 2.6);
     }},
    {2991, "solid chamfer", [](QPainter& p) {
         Poly(p, {P(4, 28), P(4, 14), P(12, 6), P(28, 6), P(28, 28)}, Ink, 1.6, true, Orange.lighter(140));
         Line(p, P(4, 14), P(12, 6), Green, 2.6);
     }},
    {2995, "shell", [](QPainter& p) {
         Cube(p);
         Poly(p, {P(8, 10.5), P(12.5, 6.5), P(24, 6.5), P(19.5, 10.5)}, Ink, 1.2, true, Ink);
     }},
    {2992, "hole", [](QPainter& p) {
         Cube(p);
         p.setPen(PenOf(Ink, 1.4));
         p.setBrush(Ink);
         // The ellipse is centred at (16, 8.5), the middle of the cube's top face, and at 4 high
         // it stays inside that face, which spans y 5 to 12.
         p.drawEllipse(QRectF(11, 6.5, 10, 4));
         p.setBrush(Qt::NoBrush);
     }},
    {2993, "thread", [](QPainter& p) {
         Box(p, QRectF(10, 3, 12, 26), Ink, 1.6, Orange.lighter(150));
         // Six lines from y 6 to 26, each dropping by 2 to look like a helix. The last ends at 28,
         // still above the bottom edge at 29.
         for (int y = 6; y < 28; y += 4)
             Line(p, P(10, y), P(22, y + 2), Ink, 1.4);
     }},
    {2994, "rib", [](QPainter& p) {
         Poly(p, {P(3, 28), P(3, 6), P(8, 6), P(8, 23), P(29, 23), P(29, 28)}, Ink, 1.5, true, Orange.lighter(140));
         // The right angle of the triangle is at (8, 23), the inner corner where the wall meets
         // the floor.
         Poly(p, {P(8, 10), P(24, 23), P(8, 23)}, Ink, 1.5, true, Orange);
     }},
    {3003, "draft", [](QPainter& p) {
         Poly(p, {P(4, 28), P(10, 5), P(22, 5), P(28, 28)}, Ink, 1.6, true, Orange.lighter(140));
         Line(p, P(16, 3), P(16, 30), Purple, 1.2, Qt::DashDotLine);
     }},
    {3005, "work plane", [](QPainter& p) {
         Poly(p, {P(2, 22), P(10, 8), P(30, 8), P(22, 22)}, Orange, 1.8, true, Sand);
         Line(p, P(16, 15), P(16, 30), Ink, 1.4);
     }},
    {3006, "coordinate system", [](QPainter& p) {
         Arrow(p, P(10, 22), P(29, 22), Red, 2.2);
         Arrow(p, P(10, 22), P(10, 3), Green, 2.2);
         Arrow(p, P(10, 22), P(3, 29), Blue, 2.2);
     }},
    {3007, "axis", [](QPainter& p) {
         Line(p, P(4, 28), P(28, 4), Orange, 2.4, Qt::DashDotLine);
         Arrow(p, P(20, 12), P(28, 4), Orange, 2.4);
     }},
    {3016, "point in space", [](QPainter& p) {
         Arrow(p, P(6, 24), P(27, 24), Grey, 1.4);
         Arrow(p, P(6, 24), P(6, 5), Grey, 1.4);
         Dot(p, P(18, 12), Orange, 4);
     }},
    {3017, "path in space", [](QPainter& p) {
         QPainterPath path;
         path.moveTo(3, 28);
         path.cubicTo(3, 10, 28, 24, 28, 4);
         p.setPen(PenOf(Orange, 2.6));
         p.drawPath(path);
     }},
    {3022, "face", [](QPainter& p) {
         Cube(p, Grey, 1);
         // The rectangle is the cube's front face, the square of 15 at (5, 12), so the hatching
         // fits it to the edge.
         Hatch(p, QRectF(5, 12, 15, 15), Orange);
     }},
    {3023, "edge", [](QPainter& p) {
         Cube(p, Grey);
         // This is the cube's edge between the front and the right face; its upper end (20, 12) is
         // the corner that the vertex icon marks.
         Line(p, P(20, 12), P(20, 27), Orange, 3.5);
     }},
    {3024, "vertex", [](QPainter& p) {
         Cube(p, Grey);
         Dot(p, P(20, 12), Orange, 4);
     }},
    {343, "assembly", [](QPainter& p) {
         Cube(p, Orange);
         // A point is scaled first and moved afterwards: the corner (5, 12) becomes (3.5, 8.4) and
         // then (11.5, 16.4). The pens shrink as well. The blue cube comes second and stands in
         // front.
         p.translate(8, 8);
         p.scale(0.7, 0.7);
         Cube(p, Blue);
         p.resetTransform();
     }},
    {3025, "coincident mate", [](QPainter& p) {
         Poly(p, {P(2, 14), P(8, 6), P(30, 6), P(24, 14)}, Ink, 1.4, true, Orange.lighter(140));
         Poly(p, {P(2, 26), P(8, 18), P(30, 18), P(24, 26)}, Ink, 1.4, true, Blue.lighter(160));
         Arrow(p, P(16, 18), P(16, 12), Green, 2);
     }},
    {3026, "parallel mate", [](QPainter& p) {
         Line(p, P(4, 24), P(20, 4), Orange, 3);
         Line(p, P(12, 28), P(28, 8), Blue, 3);
     }},
    {3027, "perpendicular mate", [](QPainter& p) {
         Line(p, P(4, 26), P(28, 26), Orange, 3);
         Line(p, P(16, 4), P(16, 26), Blue, 3);
         Box(p, QRectF(16, 20, 6, 6), Ink, 1.2);
     }},
    {3028, "tangent mate", [](QPainter& p) {
         Circle(p, P(16, 14), 9, Ink, 1.5, Orange.lighter(140));
         // Touches the circle at its lowest point, y 14 plus 9.
         Line(p, P(2, 23), P(30, 23), Blue, 3);
     }},
    {3029, "distance mate", [](QPainter& p) {
         Line(p, P(3, 6), P(29, 6), Orange, 3);
         Line(p, P(3, 27), P(29, 27), Blue, 3);
         Arrow(p, P(16, 16), P(16, 9), Purple, 1.6);
         Arrow(p, P(16, 17), P(16, 24), Purple, 1.6);
     }},
    {3030, "angle mate", [](QPainter& p) {
         Line(p, P(4, 27), P(29, 27), Orange, 3);
         Line(p, P(4, 27), P(22, 5), Blue, 3);
         // The second line rises 22 over 18, which is 50.7 degrees, so a span of 50 fills the
         // angle.
         Arc(p, P(4, 27), 13, 0, 50, Purple, 1.6);
     }},
    {3031, "solid linear pattern", [](QPainter& p) {
         for (int i = 0; i < 3; ++i) {
             // The three copies are moved by (-4, 5), (1, 0) and (6, -5), a diagonal row that
             // climbs to the right. The transform is reset in each round, as the steps would
             // otherwise pile up.
             p.translate(i * 5 - 4, i * -5 + 5);
             p.scale(0.6, 0.6);
             Cube(p);
             p.resetTransform();
         }
     }},
    {3032, "solid circular pattern", [](QPainter& p) {
         Circle(p, P(16, 16), 10, Grey, 1.2, Qt::NoBrush, Qt::DashLine);
         // The 12 is the centre 16 less half the box width of 8, so each box is centred on the
         // dashed circle of radius 10, at quarter turns.
         for (int i = 0; i < 4; ++i)
             Box(p, QRectF(12 + 10 * std::cos(i * std::numbers::pi / 2), 12 + 10 * std::sin(i * std::numbers::pi / 2), 8, 8),
                 Ink, 1.3, Orange);
     }},
    {3033, "solid mirror", [](QPainter& p) {
         Poly(p, {P(14, 6), P(18, 2), P(18, 26), P(14, 30)}, Purple, 1.2, true, Purple.lighter(170));
         p.translate(-3, 4);
         p.scale(0.5, 0.6);
         Cube(p);
         p.resetTransform();
         p.translate(17, 4);
         p.scale(0.5, 0.6);
         Cube(p, Grey);
         p.resetTransform();
     }},
    {3040, "section view", [](QPainter& p) {
         Cube(p);
         // The plane is the cube's top face moved down by 8, for example from (5, 12) to (5, 20),
         // so it cuts the body about half way.
         Poly(p, {P(5, 20), P(12, 13), P(27, 13), P(20, 20)}, Red, 1.4, true, Red.lighter(170));
     }},
    {3044, "cutting plane", [](QPainter& p) {
         Cylinder(p);
         // The palette's red with an alpha of 90 out of 255, about 35 percent, so that the
         // cylinder shows through the plane.
         Poly(p, {P(1, 22), P(8, 12), P(31, 12), P(24, 22)}, Red, 1.6, true, QColor(0xd0, 0x3a, 0x2f, 90));
     }},
    {3045, "measure", [](QPainter& p) {
         Poly(p, {P(2, 22), P(22, 2), P(30, 10), P(10, 30)}, Ink, 1.4, true, Yellow);
         // The ticks start on the upper left edge of the ruler, where x plus y is 24: (6, 18),
         // (10, 14) and so on to (22, 2). Each goes 3 right and 3 down into the ruler.
         for (int i = 0; i < 5; ++i) {
             const double x = 6 + i * 4, y = 18 - i * 4;
             Line(p, P(x, y), P(x + 3, y + 3), Ink, 1.2);
         }
     }},
    {3049, "mass properties", [](QPainter& p) {
         Poly(p, {P(6, 28), P(9, 11), P(23, 11), P(26, 28)}, Ink, 1.5, true, Grey);
         Circle(p, P(16, 8), 3.5, Ink, 1.8);
         Text(p, QRectF(12, 15, 8, 9), "L", Paper);
     }},
    {356, "material", [](QPainter& p) {
         Circle(p, P(16, 16), 12, Ink, 1.4, Orange.lighter(130));
         // A highlight without a rim: the transparent pen colour hides the outline and leaves the
         // white disc.
         Circle(p, P(12, 12), 4, Qt::transparent, 0, Paper);
     }},
    {357, "light", [](QPainter& p) { Bulb(p); }},
    {358, "camera", [](QPainter& p) {
         Box(p, QRectF(3, 9, 26, 18), Ink, 1.6, Grey);
         Box(p, QRectF(8, 5, 8, 4), Ink, 1.4, Grey);
         Circle(p, P(16, 18), 6, Ink, 1.6, Sky);
     }},
    {359, "colour", [](QPainter& p) {
         Circle(p, P(12, 12), 8, Ink, 1, Red);
         // The alpha of 200, and of 180 for the blue circle, lets the circles beneath show, so the
         // overlaps look mixed.
         Circle(p, P(20, 12), 8, Ink, 1, QColor(0xf0, 0xc0, 0x30, 200));
         Circle(p, P(16, 20), 8, Ink, 1, QColor(0x2f, 0x6f, 0xcf, 180));
     }},
    {360, "texture", [](QPainter& p) {
         // Four by four cells of 6 fill the square from 4 to 28. The parity of x plus y alternates
         // the colours, and the frame follows to cover the outer edges.
         for (int y = 0; y < 4; ++y)
             for (int x = 0; x < 4; ++x)
                 p.fillRect(QRectF(4 + x * 6, 4 + y * 6, 6, 6), (x + y) % 2 ? Sand : Orange);
         Box(p, QRectF(4, 4, 24, 24), Ink, 1.4);
     }},
    {3050, "sheet metal bend", [](QPainter& p) {
         Poly(p, {P(3, 28), P(18, 28)}, Orange, 4);
         // The quarter from 270 to 360 degrees goes from (18, 28) to (26, 20) and joins the flat
         // part to the upright one.
         Arc(p, P(18, 20), 8, 270, 90, Orange, 4);
         Line(p, P(26, 20), P(26, 3), Orange, 4);
     }},
    {3055, "unbend", [](QPainter& p) {
         Line(p, P(3, 26), P(29, 26), Orange, 4);
         Arc(p, P(18, 16), 8, 270, 90, Grey, 1.6);
         Arrow(p, P(26, 14), P(29, 22), Green, 1.8);
     }},
    {3056, "flange", [](QPainter& p) {
         Poly(p, {P(2, 26), P(16, 26), P(16, 8)}, Orange, 4);
         Arrow(p, P(22, 26), P(22, 8), Green, 2);
     }},
    {3057, "weld seam", [](QPainter& p) {
         Line(p, P(3, 8), P(3, 28), Blue, 3);
         Line(p, P(3, 28), P(29, 28), Blue, 3);
         Poly(p, {P(4, 16), P(16, 27), P(4, 27)}, Ink, 1.2, true, Orange);
     }},
    // Workspaces, libraries and files.
    {4102, "workspace", [](QPainter& p) {
         Screen(p);
         Stack(p, Teal);
     }},
    {379, "library", [](QPainter& p) { Books(p); }},
    {4318, "library group", [](QPainter& p) {
         Folder(p);
         p.translate(10, 10);
         p.scale(0.6, 0.6);
         Books(p);
         p.resetTransform();
     }},
    {4319, "prototype", [](QPainter& p) { With([](QPainter& q) { Document(q, Grey); }, [](QPainter& q) { Star(q); })(p); }},
    {4154, "folder", [](QPainter& p) { Folder(p); }},
    {4155, "open folder", [](QPainter& p) { Folder(p, true); }},
    {4156, "drawing file", [](QPainter& p) {
         Sheet(p);
         Circle(p, P(16, 18), 5);
         Line(p, P(10, 25), P(22, 11), Blue, 1.6);
     }},
    {4157, "picture file", [](QPainter& p) {
         Sheet(p);
         Poly(p, {P(8, 26), P(13, 18), P(17, 22), P(20, 19), P(24, 26)}, Green, 1.2, true, Green.lighter(140));
         Dot(p, P(19, 13), Yellow, 2.5);
     }},
    {4158, "model file", [](QPainter& p) {
         Sheet(p);
         // Fits the cube onto the sheet: its span of 5 to 27 becomes about 9.8 to 21.9 across and
         // 11.8 to 23.9 down, inside the page from 6 to 26 and 3 to 29.
         p.translate(7, 9);
         p.scale(0.55, 0.55);
         Cube(p);
         p.resetTransform();
     }},
    {4159, "import", [](QPainter& p) {
         Sheet(p, Ink, QRectF(12, 3, 17, 26));
         // The arrow starts outside the sheet and ends on it; export moves the sheet to the left
         // and lets the arrow start on it and leave.
         Arrow(p, P(2, 17), P(18, 17), Green, 2.8);
     }},
    {385, "export", [](QPainter& p) {
         Sheet(p, Ink, QRectF(3, 3, 17, 26));
         Arrow(p, P(12, 17), P(30, 17), Blue, 2.8);
     }},
    {4164, "print", [](QPainter& p) {
         Box(p, QRectF(8, 3, 16, 9), Ink, 1.4, Paper);
         // The order gives the depth: the body hides the lower edge of the paper behind it, and
         // the printed page is drawn afterwards and lies in front.
         Box(p, QRectF(3, 11, 26, 12), Ink, 1.6, Grey);
         Box(p, QRectF(8, 19, 16, 10), Ink, 1.4, Paper);
     }},
    {390, "managed document", [](QPainter& p) {
         Document(p, Teal);
         Circle(p, P(23, 24), 6, Teal, 1.6, Teal);
         Text(p, QRectF(20, 21, 6, 6), "D", Paper);
     }},
    {4165, "checked out", [](QPainter& p) { With([](QPainter& q) { Document(q, Teal); }, [](QPainter& q) { Padlock(q, true); })(p); }},
    {4166, "checked in", [](QPainter& p) { With([](QPainter& q) { Document(q, Teal); }, Check)(p); }},
    {4167, "locked by another", [](QPainter& p) { With([](QPainter& q) { Document(q, Teal); }, [](QPainter& q) { Padlock(q); })(p); }},
    {4168, "new version", [](QPainter& p) { With([](QPainter& q) { Document(q, Teal); }, Plus)(p); }},
    {4169, "approved", [](QPainter& p) { With([](QPainter& q) { Document(q, Teal); }, [](QPainter& q) { Star(q); })(p); }},
    {4170, "rejected", [](QPainter& p) { With([](QPainter& q) { Document(q, Teal); }, Cross)(p); }},
    {392, "search", [](QPainter& p) { Magnifier(p); }},
    {4173, "filter", [](QPainter& p) {
         Poly(p, {P(3, 5), P(29, 5), P(19, 17), P(19, 28), P(13, 24), P(13, 17)}, Ink, 1.5, true, Sky);
     }},
    {4174, "sort", [](QPainter& p) {
         Arrow(p, P(8, 4), P(8, 28), Ink, 2);
         // The lines get longer by 4 each, 6, 10 and 14, all starting at x 14.
         for (int i = 0; i < 3; ++i)
             Line(p, P(14, 8 + i * 8), P(20 + i * 4, 8 + i * 8), Blue, 2.6);
     }},
    // Views.
    {4191, "top view", [](QPainter& p) { ViewCube(p, 2); }},
    {4192, "front view", [](QPainter& p) { ViewCube(p, 1); }},
    {4194, "right view", [](QPainter& p) { ViewCube(p, 3); }},
    {4193, "left view", [](QPainter& p) { ViewCube(p, 0, P(31, 20), P(21, 20)); }},
    {4199, "isometric view", [](QPainter& p) {
         Cube(p, Grey, 0);
         Arrow(p, P(31, 1), P(22, 10), Blue, 2.4);
     }},
    {4196, "bottom view", [](QPainter& p) { ViewCube(p, 0, P(12, 31), P(12, 21)); }},
    {4195, "back view", [](QPainter& p) { ViewCube(p, 0, P(2, 2), P(9, 9)); }},
    {4198, "dimetric view", [](QPainter& p) {
         Cube(p, Grey, 0);
         Arrow(p, P(31, 12), P(22, 14), Blue, 2.4);
     }},
    {4175, "zoom window", [](QPainter& p) {
         Box(p, QRectF(2, 2, 20, 16), Grey, 1.4, Qt::NoBrush, Qt::DashLine);
         Magnifier(p, P(15, 15), 7);
     }},
    {4176, "zoom to fit", [](QPainter& p) {
         Magnifier(p, P(13, 13), 9);
         // The square is centred in the lens, and its corners are 7.1 from the middle, inside the
         // radius of 9.
         Box(p, QRectF(8, 8, 10, 10), Blue, 1.6);
     }},
    {4200, "pan", [](QPainter& p) {
         Arrow(p, P(16, 16), P(16, 3), Ink, 2);
         Arrow(p, P(16, 16), P(16, 29), Ink, 2);
         Arrow(p, P(16, 16), P(3, 16), Ink, 2);
         Arrow(p, P(16, 16), P(29, 16), Ink, 2);
     }},
    {4201, "orbit", [](QPainter& p) {
         Circle(p, P(16, 16), 6, Ink, 1.4, Orange.lighter(140));
         p.setPen(PenOf(Blue, 2));
         // Circle has left the brush empty, so this ring does not paint over the ball.
         p.drawEllipse(QRectF(2, 10, 28, 12));
         Arrow(p, P(22, 21.5), P(26, 20), Blue, 2);
     }},
    {393, "regenerate", [](QPainter& p) {
         // Covers 60 to 330 degrees. The arrow's tip at (22, 6.5) sits at the 60 degree end, near
         // (21.5, 6.5), and gives the turn its direction.
         Arc(p, P(16, 16), 11, 60, 270, Green, 3);
         Arrow(p, P(19, 9), P(22, 6.5), Green, 3);
     }},
    {4203, "wireframe", [](QPainter& p) {
         Poly(p, {P(5, 12), P(20, 12), P(20, 27), P(5, 27)}, Ink, 1.4, true);
         // The back square is the front one moved by 7 right and 7 up. Nothing is filled, so the
         // corner (12, 20), hidden in the solid cube, can be seen.
         Poly(p, {P(12, 5), P(27, 5), P(27, 20), P(12, 20)}, Ink, 1.4, true);
         Line(p, P(5, 12), P(12, 5), Ink, 1.4);
         Line(p, P(20, 12), P(27, 5), Ink, 1.4);
         Line(p, P(20, 27), P(27, 20), Ink, 1.4);
         Line(p, P(5, 27), P(12, 20), Ink, 1.4);
     }},
    {4204, "shaded", [](QPainter& p) {
         // The cube's three faces without a pen, so that no edges show; the icon with edges uses
         // Cube itself.
         p.setPen(Qt::NoPen);
         p.setBrush(Orange.lighter(140));
         p.drawPolygon(QPolygonF({P(5, 12), P(20, 12), P(20, 27), P(5, 27)}));
         p.setBrush(Orange.lighter(170));
         p.drawPolygon(QPolygonF({P(5, 12), P(12, 5), P(27, 5), P(20, 12)}));
         p.setBrush(Orange);
         p.drawPolygon(QPolygonF({P(20, 12), P(27, 5), P(27, 20), P(20, 27)}));
         p.setBrush(Qt::NoBrush);
     }},
    {405, "hidden lines removed", [](QPainter& p) {
         Poly(p, {P(5, 12), P(20, 12), P(20, 27), P(5, 27)}, Ink, 1.6, true, Paper);
         Poly(p, {P(5, 12), P(12, 5), P(27, 5), P(20, 12)}, Ink, 1.6, true, Paper);
         Poly(p, {P(20, 12), P(27, 5), P(27, 20), P(20, 27)}, Ink, 1.6, true, Paper);
         // The dashes start from the hidden back corner (12, 20). They follow the white faces,
         // which would cover them otherwise.
         Line(p, P(12, 5), P(12, 20), Grey, 1, Qt::DashLine);
         Line(p, P(12, 20), P(27, 20), Grey, 1, Qt::DashLine);
     }},
    {406, "shaded with edges", [](QPainter& p) { Cube(p); }},
    {404, "perspective", [](QPainter& p) {
         Poly(p, {P(3, 8), P(20, 11), P(20, 24), P(3, 28)}, Ink, 1.6, true, Orange.lighter(140));
         Poly(p, {P(3, 8), P(14, 4), P(29, 8), P(20, 11)}, Ink, 1.6, true, Orange.lighter(170));
         Poly(p, {P(20, 11), P(29, 8), P(29, 20), P(20, 24)}, Ink, 1.6, true, Orange);
     }},
    {407, "section display", [](QPainter& p) {
         Cylinder(p, Grey);
         // Hatches the left half of the body, x 8 to 16 of 8 to 24, as if that half were cut open.
         Hatch(p, QRectF(8, 9, 8, 16), Red);
     }},
    // Layers.
    {4214, "visible layer", [](QPainter& p) {
         Stack(p, Blue);
         Eye(p);
     }},
    {4215, "hidden layer", [](QPainter& p) {
         Stack(p, Grey);
         Eye(p, true);
     }},
    {4217, "locked layer", [](QPainter& p) {
         Stack(p, Blue);
         Padlock(p);
     }},
    {4216, "current layer", [](QPainter& p) {
         Stack(p, Blue);
         Check(p);
     }},
    // Object snaps.
    {408, "snap to end point", [](QPainter& p) {
         Line(p, P(3, 28), P(24, 8));
         SnapMark(p, P(24, 8));
     }},
    {409, "snap to middle", [](QPainter& p) {
         Line(p, P(3, 28), P(29, 4));
         // The line's middle is (16, 16), which is also the centre of gravity of this triangle.
         Poly(p, {P(16, 10), P(21, 19), P(11, 19)}, Ink, 1.5, true, Yellow);
     }},
    {411, "snap to centre", [](QPainter& p) {
         Circle(p, P(16, 16), 11);
         SnapMark(p, P(16, 16));
     }},
    {4227, "snap to intersection", [](QPainter& p) {
         Line(p, P(3, 27), P(29, 5));
         Line(p, P(3, 5), P(29, 27));
         Line(p, P(12, 12), P(20, 20), Ink, 2.2);
         Line(p, P(20, 12), P(12, 20), Ink, 2.2);
         Circle(p, P(16, 16), 5, Ink, 1.4);
     }},
    {4303, "snap to tangent", [](QPainter& p) {
         Circle(p, P(16, 19), 9);
         Line(p, P(2, 10), P(30, 10), Ink, 1.6);
         // The marker sits where the line touches the circle, at y 19 minus 9.
         Circle(p, P(16, 10), 3.5, Ink, 1.5, Yellow);
     }},
    {4317, "snap perpendicular", [](QPainter& p) {
         Line(p, P(3, 26), P(29, 26));
         Line(p, P(16, 4), P(16, 26), Ink, 1.6);
         Poly(p, {P(16, 19), P(23, 19), P(23, 26)}, Ink, 1.5, false);
         Dot(p, P(16, 26), Yellow, 3);
     }},
    {4228, "snap to nearest", [](QPainter& p) {
         Spline(p);
         // The points jump across, so the closed outline crosses itself at (15, 14) and makes an
         // hourglass rather than a box.
         Poly(p, {P(11, 9), P(19, 9), P(11, 19), P(19, 19)}, Ink, 1.5, true, Yellow);
     }},
    {4229, "snap to quadrant", [](QPainter& p) {
         Circle(p, P(16, 18), 10);
         // Centred on the top of the circle, y 18 minus 10.
         Diamond(p, P(16, 8), 4.5, Yellow);
     }},
    {4230, "snap to grid", [](QPainter& p) {
         Grid(p, Ink);
         SnapMark(p, P(16, 16));
     }},
    {4231, "snap to node", [](QPainter& p) {
         Circle(p, P(16, 16), 6, Blue, 2);
         Line(p, P(10, 10), P(22, 22), Blue, 1.6);
         Line(p, P(22, 10), P(10, 22), Blue, 1.6);
         Box(p, QRectF(6, 6, 20, 20), Ink, 1.2, Qt::NoBrush, Qt::DashLine);
     }},
    {4232, "orthogonal mode", [](QPainter& p) {
         Poly(p, {P(4, 4), P(4, 28), P(28, 28)}, Blue, 3);
         Box(p, QRectF(4, 22, 6, 6), Ink, 1.2);
     }},
    {4233, "polar tracking", [](QPainter& p) {
         for (int i = 0; i < 4; ++i) {
             // Steps of 22.5 degrees, negative so that the rays go up. The third ray, at 45
             // degrees, ends near (22, 10) and is the solid one.
             const double a = -i * std::numbers::pi / 8;
             Line(p, P(5, 27), P(5 + 24 * std::cos(a), 27 + 24 * std::sin(a)), i == 2 ? Blue : Grey, i == 2 ? 2.5 : 1.2,
                  i == 2 ? Qt::SolidLine : Qt::DashLine);
         }
     }},
    {4234, "grid", [](QPainter& p) {
         Box(p, QRectF(3, 3, 26, 26), Ink, 1.4);
         Grid(p, Blue);
     }},
    {4235, "ruler", [](QPainter& p) {
         Box(p, QRectF(2, 10, 28, 12), Ink, 1.4, Yellow);
         // The marks are at 5, 9, 13 up to 29. Those that leave 5 when divided by 8, namely 5, 13,
         // 21 and 29, are long and the ones between them short.
         for (int x = 5; x < 30; x += 4)
             Line(p, P(x, 10), P(x, x % 8 == 5 ? 17 : 14), Ink, 1.2);
     }},
    {4237, "undo", [](QPainter& p) {
         Arc(p, P(16, 18), 10, 0, 160, Blue, 3);
         Arrow(p, P(8, 12), P(5.5, 21), Blue, 3);
     }},
    {4236, "redo", [](QPainter& p) {
         // The mirror image of undo about x 16: the arc takes 20 to 180 degrees instead of 0 to
         // 160, and the arrow's x values 8 and 5.5 become 24 and 26.5.
         Arc(p, P(16, 18), 10, 20, 160, Blue, 3);
         Arrow(p, P(24, 12), P(26.5, 21), Blue, 3);
     }},
    // Editing the selection.
    {4243, "cut", [](QPainter& p) { Scissors(p); }},
    {4244, "copy to clipboard", [](QPainter& p) {
         Sheet(p, Ink, QRectF(3, 2, 17, 21));
         Sheet(p, Ink, QRectF(12, 9, 17, 21));
     }},
    {4245, "paste", [](QPainter& p) {
         Clipboard(p);
         Sheet(p, Ink, QRectF(13, 12, 16, 18));
     }},
    {4246, "delete", [](QPainter& p) {
         Line(p, P(6, 6), P(26, 26), Red, 4.5);
         Line(p, P(26, 6), P(6, 26), Red, 4.5);
     }},
    {4247, "select all", [](QPainter& p) {
         Box(p, QRectF(2, 2, 28, 28), Ink, 1.4, Qt::NoBrush, Qt::DashLine);
         Circle(p, P(10, 11), 5);
         Line(p, P(17, 6), P(27, 16));
         Box(p, QRectF(7, 19, 18, 7));
     }},
    {4248, "select by window", [](QPainter& p) {
         // The alpha of 50 out of 255 tints the area lightly, as a selection rectangle does.
         Box(p, QRectF(2, 4, 24, 18), Blue, 1.4, QColor(0x2f, 0x6f, 0xcf, 50), Qt::DashLine);
         Poly(p, {P(20, 16), P(20, 30), P(23.5, 26.5), P(27, 31), P(29, 29.5), P(26, 25), P(30, 24)}, Ink, 1.2, true,
              Paper);
     }},
    {4249, "select chain", [](QPainter& p) {
         Circle(p, P(10, 16), 5, Ink, 2.4);
         Circle(p, P(22, 16), 5, Ink, 2.4);
         Line(p, P(13, 16), P(19, 16), Blue, 2.4);
     }},
    {4250, "clear selection", [](QPainter& p) {
         Box(p, QRectF(2, 2, 20, 20), Ink, 1.4, Qt::NoBrush, Qt::DashLine);
         Cross(p);
     }},
    {4251, "properties", [](QPainter& p) {
         Box(p, QRectF(3, 3, 26, 26), Ink, 1.5, Paper);
         // Three rows at y 9, 16 and 23. Each field is 5 high and starts 2.5 above its row, so the
         // label line points at its middle.
         for (int y = 9; y <= 23; y += 7) {
             Line(p, P(7, y), P(13, y), Ink, 1.8);
             Box(p, QRectF(16, y - 2.5, 9, 5), Blue, 1.4, Sky);
         }
     }},
    {4256, "edit parameters", [](QPainter& p) {
         Box(p, QRectF(3, 8, 26, 14), Ink, 1.5, Paper);
         Line(p, P(8, 11), P(8, 19), Ink, 1.6);
         Poly(p, {P(14, 29), P(29, 14), P(26, 11), P(11, 26)}, Ink, 1.2, true, Yellow);
     }},
    {4255, "variables table", [](QPainter& p) {
         Box(p, QRectF(3, 3, 26, 26), Ink, 1.5, Paper);
         Line(p, P(3, 10), P(29, 10), Ink, 1.2);
         Line(p, P(14, 3), P(14, 29), Ink, 1.2);
         Text(p, QRectF(5, 14, 7, 9), "x", Blue);
     }},
    {4257, "record macro", [](QPainter& p) { Circle(p, P(16, 16), 10, Ink, 1.5, Red); }},
    {4258, "play macro", [](QPainter& p) { Poly(p, {P(8, 5), P(27, 16), P(8, 27)}, Ink, 1.5, true, Green); }},
    {4259, "stop macro", [](QPainter& p) { Box(p, QRectF(7, 7, 18, 18), Ink, 1.5, Ink); }},
    // Messages.
    {428, "error", [](QPainter& p) {
         Circle(p, P(16, 16), 13, Red, 1.5, Red);
         Line(p, P(10, 10), P(22, 22), Paper, 3.2);
         Line(p, P(22, 10), P(10, 22), Paper, 3.2);
     }},
    {429, "warning", [](QPainter& p) {
         Triangle(p, Yellow);
         Text(p, QRectF(13, 11, 6, 14), "!", Ink);
     }},
    {431, "information", [](QPainter& p) {
         Circle(p, P(16, 16), 13, Blue, 1.5, Blue);
         Text(p, QRectF(13, 8, 6, 15), "i", Paper);
     }},
    {430, "question", [](QPainter& p) {
         Circle(p, P(16, 16), 13, Green, 1.5, Green);
         Text(p, QRectF(11, 7, 10, 17), "?", Paper);
     }},
    // Regeneration diagnostics.
    {4274, "element error", [](QPainter& p) {
         Line(p, P(3, 20), P(22, 4));
         Cross(p);
     }},
    {4271, "constraint error", [](QPainter& p) {
         Sign(p, "L");
         Line(p, P(3, 14), P(15, 3));
         Dot(p, P(8, 26), Red, 4.5);
     }},
    {4272, "missing reference", [](QPainter& p) {
         Line(p, P(3, 20), P(20, 3), Grey, 2, Qt::DashLine);
         BadgeDisc(p, Red);
         Text(p, QRectF(21, 19, 6, 10), "?", Red);
     }},
    {4273, "broken link", [](QPainter& p) {
         Circle(p, P(9, 12), 5, Ink, 2.4);
         Circle(p, P(23, 20), 5, Ink, 2.4);
         Line(p, P(14, 4), P(18, 28), Red, 2, Qt::DashLine);
     }},
    {4275, "hidden error", [](QPainter& p) {
         Circle(p, P(12, 12), 9, Grey, 1.5, Grey.lighter(140));
         Eye(p, true);
     }},
    {4276, "error fixed", [](QPainter& p) {
         Line(p, P(3, 20), P(22, 4));
         Check(p);
     }},
    {4277, "check drawing", [](QPainter& p) {
         Document(p, Blue);
         Magnifier(p, P(19, 19), 5);
     }},
    // Line styles and text.
    {4278, "solid line style", [](QPainter& p) { Line(p, P(3, 16), P(29, 16), Ink, 3); }},
    {4279, "dashed line style", [](QPainter& p) { Line(p, P(3, 16), P(29, 16), Ink, 3, Qt::DashLine); }},
    {4280, "dash-dot line style", [](QPainter& p) { Line(p, P(3, 16), P(29, 16), Ink, 2.4, Qt::DashDotLine); }},
    {4298, "line weight", [](QPainter& p) {
         Line(p, P(3, 7), P(29, 7), Ink, 1);
         Line(p, P(3, 15), P(29, 15), Ink, 2.5);
         Line(p, P(3, 25), P(29, 25), Ink, 5);
     }},
    {4299, "colour by layer", [](QPainter& p) {
         Stack(p, Red);
         Circle(p, P(24, 24), 6, Ink, 1.2, Red);
     }},
    {4289, "arrow style", [](QPainter& p) {
         Line(p, P(4, 16), P(28, 16), Ink, 2);
         Poly(p, {P(28, 16), P(18, 10), P(18, 22)}, Ink, 1.2, true, Ink);
         // Closed but without a fill, so this head is an outline with the shaft visible through
         // it, unlike the solid one at the right.
         Poly(p, {P(4, 16), P(12, 11), P(12, 21)}, Ink, 1.6, true);
     }},
    {4312, "font", [](QPainter& p) {
         Text(p, QRectF(3, 5, 16, 22), "A", Ink);
         Text(p, QRectF(18, 14, 10, 13), "A", Blue);
     }},
    {4313, "bold", [](QPainter& p) {
         p.save();
         Text(p, QRectF(8, 5, 16, 22), "B", Ink);
         // Text has a fixed pen width, so the weight comes from drawing the letter again one unit
         // to the right: upright strokes grow from 2.2 to 3.2.
         Text(p, QRectF(9, 5, 16, 22), "B", Ink);
         p.restore();
     }},
    {4315, "italic", [](QPainter& p) {
         Text(p, QRectF(9, 5, 14, 22), "I", Ink);
         // The serifs follow the slant of the letter: the upper one is centred at x 18 and the
         // lower one at 14, near the stroke's ends at 17.4 and 14.6.
         Line(p, P(14, 5), P(22, 5), Ink, 2.2);
         Line(p, P(10, 27), P(18, 27), Ink, 2.2);
     }},
    {455, "align left", [](QPainter& p) {
         // Lines at y 7, 13, 19 and 25 share the left end at 4; the odd ones are cut short at 20.
         for (int i = 0; i < 4; ++i)
             Line(p, P(4, 7 + i * 6), P(i % 2 ? 20 : 28, 7 + i * 6), Ink, 2.4);
     }},
    {4333, "align centre", [](QPainter& p) {
         // The short lines run from 10 to 22 and the long ones from 4 to 28, so both have their
         // middle at 16.
         for (int i = 0; i < 4; ++i)
             Line(p, P(i % 2 ? 10 : 4, 7 + i * 6), P(i % 2 ? 22 : 28, 7 + i * 6), Ink, 2.4);
     }},
    {4334, "align right", [](QPainter& p) {
         // The short lines start at 12, and all of them end at 28.
         for (int i = 0; i < 4; ++i)
             Line(p, P(i % 2 ? 12 : 4, 7 + i * 6), P(28, 7 + i * 6), Ink, 2.4);
     }},
    {4336, "align top", [](QPainter& p) {
         Line(p, P(3, 4), P(29, 4), Ink, 2);
         Box(p, QRectF(6, 6, 8, 20), Blue, 1.5, Sky);
         Box(p, QRectF(18, 6, 8, 12), Blue, 1.5, Sky);
     }},
    {4335, "align bottom", [](QPainter& p) {
         Line(p, P(3, 28), P(29, 28), Ink, 2);
         Box(p, QRectF(6, 6, 8, 20), Blue, 1.5, Sky);
         // Both bars end at y 26, since 6 plus 20 equals 14 plus 12, and so stand level above the
         // line.
         Box(p, QRectF(18, 14, 8, 12), Blue, 1.5, Sky);
     }},
    // Annotations.
    {465, "annotation", [](QPainter& p) {
         Poly(p, {P(3, 4), P(29, 4), P(29, 21), P(14, 21), P(8, 28), P(9, 21), P(3, 21)}, Ink, 1.5, true, Yellow);
     }},
    {464, "annotation list", [](QPainter& p) {
         Box(p, QRectF(3, 3, 26, 26), Ink, 1.5, Paper);
         for (int i = 0; i < 3; ++i) {
             Box(p, QRectF(6, 7 + i * 7, 5, 4), Ink, 1, Yellow);
             Line(p, P(14, 9 + i * 7), P(26, 9 + i * 7), Ink, 1.6);
         }
     }},
    // User tools and add-ons.
    {4351, "user tool", [](QPainter& p) {
         Person(p);
         Wrench(p);
     }},
    {4354, "run tool", [](QPainter& p) {
         Wrench(p);
         Poly(p, {P(18, 18), P(30, 24), P(18, 30)}, Ink, 1.2, true, Green);
     }},
    {4353, "edit tool", [](QPainter& p) {
         Wrench(p);
         Poly(p, {P(14, 30), P(29, 15), P(26, 12), P(11, 27)}, Ink, 1.2, true, Yellow);
     }},
    {4352, "delete tool", [](QPainter& p) {
         Wrench(p);
         Cross(p);
     }},
    {4366, "add-on application", [](QPainter& p) {
         // The settings icon that follows repeats this outline point for point, so a change here
         // belongs there too.
         Poly(p, {P(4, 10), P(12, 10), P(12, 6), P(18, 6), P(18, 10), P(26, 10), P(26, 28), P(4, 28)}, Ink, 1.5, true,
              Teal.lighter(150));
         Plus(p);
     }},
    {4367, "add-on settings", [](QPainter& p) {
         Poly(p, {P(4, 10), P(12, 10), P(12, 6), P(18, 6), P(18, 10), P(26, 10), P(26, 28), P(4, 28)}, Ink, 1.5, true,
              Teal.lighter(150));
         Gear(p);
     }},
    // The group list's groups: elements held together.
    {344, "element group", [](QPainter& p) {
         Box(p, QRectF(2, 2, 28, 28), Grey, 1.4, Qt::NoBrush, Qt::DashLine);
         Circle(p, P(11, 12), 5);
         Box(p, QRectF(15, 15, 11, 10), Blue, 2);
     }},
    // Help.
    {4382, "help", [](QPainter& p) {
         Circle(p, P(16, 16), 13, Blue, 1.5, Blue);
         Text(p, QRectF(11, 7, 10, 17), "?", Paper);
     }},
    {4383, "tutorial", [](QPainter& p) {
         Screen(p);
         Poly(p, {P(12, 8), P(21, 13), P(12, 18)}, Ink, 1.2, true, Green);
     }},
    {4384, "help contents", [](QPainter& p) {
         Box(p, QRectF(4, 3, 22, 26), Ink, 1.5, Blue.lighter(150));
         Box(p, QRectF(8, 7, 14, 6), Ink, 1.2, Paper);
         Line(p, P(8, 17), P(22, 17), Paper, 1.6);
         Line(p, P(8, 21), P(22, 21), Paper, 1.6);
     }},
    {4385, "web page", [](QPainter& p) {
         Circle(p, P(16, 16), 12, Blue, 1.8, Sky);
         p.setPen(PenOf(Blue, 1.4));
         // The narrow ellipse touches the circle at the top and bottom, y 4 and 28, and reads as a
         // meridian of the globe.
         p.drawEllipse(QRectF(10, 4, 12, 24));
         Line(p, P(4, 12), P(28, 12), Blue, 1.4);
         Line(p, P(4, 20), P(28, 20), Blue, 1.4);
     }},
    {4390, "support request", [](QPainter& p) {
         Box(p, QRectF(2, 7, 28, 19), Ink, 1.5, Paper);
         Poly(p, {P(2, 7), P(16, 18), P(30, 7)}, Ink, 1.5);
         Text(p, QRectF(20, 17, 6, 8), "?", Red);
     }},
    // Windows.
    {413, "cascade windows", [](QPainter& p) {
         // Each window is 5 further right and 6 further down. Their white fill lets the later one
         // cover the earlier one, which leaves the title bars in view.
         Window(p, QRectF(2, 2, 18, 14));
         Window(p, QRectF(7, 8, 18, 14));
         Window(p, QRectF(12, 14, 18, 14));
     }},
    {414, "tile windows across", [](QPainter& p) { Tiles(p, false); }},
    {415, "tile windows side by side", [](QPainter& p) { Tiles(p, true); }},
    // Constraints of the sketch.
    {503, "fixed", [](QPainter& p) {
         Line(p, P(3, 13), P(15, 3));
         Pin(p);
     }},
    {506, "horizontal", [](QPainter& p) {
         Line(p, P(3, 9), P(29, 9));
         Sign(p, "T");
         Line(p, P(19, 21), P(28, 21), Purple, 2);
     }},
    {507, "vertical", [](QPainter& p) {
         Line(p, P(8, 3), P(8, 29));
         BadgeDisc(p, Purple);
         Line(p, P(24, 19), P(24, 29), Purple, 2.2);
     }},
    {508, "parallel", [](QPainter& p) {
         Line(p, P(3, 14), P(14, 3));
         Line(p, P(3, 24), P(24, 3));
         Box(p, QRectF(17, 17, 13, 13), Purple, 1.5, Paper);
         Line(p, P(20, 28), P(24, 19), Purple, 1.8);
         Line(p, P(24, 28), P(28, 19), Purple, 1.8);
     }},
    {509, "perpendicular", [](QPainter& p) {
         Poly(p, {P(4, 4), P(4, 26), P(20, 26)});
         Box(p, QRectF(17, 17, 13, 13), Purple, 1.5, Paper);
         Poly(p, {P(20, 27), P(27, 27)}, Purple, 1.8);
         Poly(p, {P(23.5, 20), P(23.5, 27)}, Purple, 1.8);
     }},
    {510, "tangent", [](QPainter& p) {
         Circle(p, P(11, 13), 8);
         // The line touches the circle at y 13 plus 8; the plate then shows the same arrangement
         // in small.
         Line(p, P(2, 21), P(24, 21));
         Box(p, QRectF(17, 17, 13, 13), Purple, 1.5, Paper);
         Circle(p, P(23.5, 22), 3, Purple, 1.5);
         Line(p, P(19, 26), P(28, 26), Purple, 1.6);
     }},
    {511, "coincident", [](QPainter& p) {
         Line(p, P(3, 22), P(14, 11));
         Line(p, P(14, 11), P(26, 14));
         Circle(p, P(14, 11), 4, Purple, 2);
     }},
    {512, "concentric", [](QPainter& p) {
         Circle(p, P(14, 14), 11);
         Circle(p, P(14, 14), 5, Purple, 2);
         Dot(p, P(14, 14), Purple, 1.8);
     }},
    {513, "equal", [](QPainter& p) {
         Line(p, P(3, 6), P(20, 6));
         Line(p, P(3, 13), P(20, 13));
         Box(p, QRectF(17, 17, 13, 13), Purple, 1.5, Paper);
         Line(p, P(20, 21.5), P(27, 21.5), Purple, 1.8);
         Line(p, P(20, 26), P(27, 26), Purple, 1.8);
     }},
    {514, "symmetric", [](QPainter& p) {
         Line(p, P(16, 2), P(16, 30), Purple, 1.4, Qt::DashDotLine);
         Dot(p, P(6, 12), Blue, 3.5);
         Dot(p, P(26, 12), Blue, 3.5);
         Arrow(p, P(16, 22), P(6, 22), Purple, 1.6);
         Arrow(p, P(16, 22), P(26, 22), Purple, 1.6);
     }},
    {515, "midpoint", [](QPainter& p) {
         Line(p, P(3, 20), P(29, 20));
         Dot(p, P(16, 20), Purple, 3.5);
         Line(p, P(16, 4), P(16, 16), Purple, 1.4, Qt::DashLine);
     }},
    {516, "point on curve", [](QPainter& p) {
         Spline(p);
         // The curve passes (15.25, 16) half way, so a circle at (16, 16) sits on it, and its
         // white fill breaks the line there.
         Circle(p, P(16, 16), 3.5, Purple, 2, Paper);
     }},
    {517, "distance", [](QPainter& p) {
         Dot(p, P(5, 10), Blue, 3.5);
         Dot(p, P(27, 10), Blue, 3.5);
         Dimension(p, P(5, 12), P(27, 12), 10);
     }},
    {518, "angle", [](QPainter& p) {
         Line(p, P(4, 27), P(29, 27));
         Line(p, P(4, 27), P(25, 8));
         // The side rises 19 over 21, which is 42.1 degrees, matching the span.
         Arc(p, P(4, 27), 14, 0, 42, Purple, 2);
     }},
    {519, "radius", [](QPainter& p) {
         Arc(p, P(8, 24), 18, -5, 100);
         // Goes 13 right and 13 up, a length of 18.4, and so reaches the arc of radius 18.
         Line(p, P(8, 24), P(21, 11), Purple, 1.8);
         Dot(p, P(8, 24), Purple, 2);
     }},
    {520, "diameter", [](QPainter& p) {
         Circle(p, P(16, 16), 11);
         // Each end is 8 away on both axes, 11.3 from the centre, so the line just reaches the rim
         // at 11.
         Line(p, P(8, 24), P(24, 8), Purple, 1.8);
         Circle(p, P(16, 16), 4, Purple, 1.4);
     }},
    {521, "length", [](QPainter& p) {
         Line(p, P(4, 9), P(28, 9));
         Arrow(p, P(16, 18), P(4, 18), Purple, 1.6);
         Arrow(p, P(16, 18), P(28, 18), Purple, 1.6);
         Text(p, QRectF(13, 21, 6, 8), "L", Purple);
     }},
    {522, "collinear", [](QPainter& p) {
         Line(p, P(3, 25), P(13, 17));
         Line(p, P(19, 12), P(29, 4));
         // Falls by 0.8 in y for each unit of x, as both segments do. It passes through (3, 25)
         // and (13, 17) and within 0.2 of the second segment.
         Line(p, P(1, 26.6), P(31, 2.6), Purple, 1, Qt::DotLine);
     }},
    {523, "smooth", [](QPainter& p) {
         Spline(p);
         Spline(p, Blue.darker(130));
         Circle(p, P(16, 16), 5, Purple, 1.6);
     }},
    {524, "driven dimension", [](QPainter& p) {
         Line(p, P(4, 8), P(28, 8), Grey, 2.5);
         Dimension(p, P(4, 10), P(28, 10), 10);
         Box(p, QRectF(11, 22, 10, 7), Purple, 1.2, Qt::NoBrush, Qt::DashLine);
     }},
    {525, "delete constraint", [](QPainter& p) {
         Sign(p, "L");
         // The sign already takes the lower right corner, so the badge is moved from (24, 24) to
         // (12, 12).
         p.translate(-12, -12);
         Cross(p);
         p.resetTransform();
     }},
    {526, "show constraints", [](QPainter& p) {
         Sign(p, "L");
         p.translate(-14, -13);
         Eye(p);
         p.resetTransform();
     }},
    {531, "lock", [](QPainter& p) {
         // Enlarges the corner badge to fill the icon: the body from 19 to 29 becomes 8.5 to 23.5
         // across, and the shackle's top goes from y 19.5 to 7.25. The unlock icon uses the same
         // numbers.
         p.translate(-20, -22);
         p.scale(1.5, 1.5);
         Padlock(p);
         p.resetTransform();
     }},
    {532, "unlock", [](QPainter& p) {
         p.translate(-20, -22);
         p.scale(1.5, 1.5);
         Padlock(p, true);
         p.resetTransform();
     }},
    {533, "pin", [](QPainter& p) {
         // Brings the pin's head from (24, 21) to about (16.2, 12.3) and its point from y 31 to
         // 25.3.
         p.translate(-15, -15);
         p.scale(1.3, 1.3);
         Pin(p);
         p.resetTransform();
     }},
    {110, "program", [](QPainter& p) {
         Box(p, QRectF(3, 3, 26, 26), Blue.darker(130), 1.5, Blue);
         Arc(p, P(16, 18), 8, 0, 180, Paper, 2.5);
         Line(p, P(6, 18), P(26, 18), Paper, 2.5);
         Dot(p, P(16, 18), Yellow, 2.5);
     }},
    {1542, "new window", [](QPainter& p) {
         Window(p, QRectF(3, 4, 22, 18));
         Plus(p);
     }},
};

} // namespace

// Gives a reference to the table, which lives as long as the program. The table is filled during
// static initialisation, so static objects elsewhere should not call this from their constructors.
const std::vector<Drawing>& Drawings() {
    return kDrawings;
}

} // namespace icon_art
