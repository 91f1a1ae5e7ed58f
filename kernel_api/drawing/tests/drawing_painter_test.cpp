#include "kernel_api/drawing/drawing_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kBackground = 0xFF404040;

// A 200 x 100 mm page painted at one pixel per millimetre onto a 200 x 100 image.
class DrawingPainterTest : public ::testing::Test {
protected:
    DrawingPage page{"Sheet", 200, 100, {}};
    QImage image{200, 100, QImage::Format_RGB32};

    void add(ElementGeometry geometry, int colour, LineStyle style = LineStyle::Solid) {
        page.elements.push_back(
            {ElementId(page.elements.size() + 1), {0, colour, style}, std::move(geometry)});
    }

    void paint() {
        image.fill(kBackground);
        QPainter painter(&image);
        DrawingPainter().paintPage(painter, page, DrawingPainter::fitPage(page, image.rect()));
    }

    // Whether the colour is within a pixel of the world point (y up).
    bool near(double x, double y, QColor colour) const {
        const int px = int(x), py = int(100 - y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(px + dx, py + dy) && image.pixelColor(px + dx, py + dy) == colour)
                    return true;
        return false;
    }

    bool isDark(int x, int y) const { return qGray(image.pixel(x, y)) < 100; }
};

TEST_F(DrawingPainterTest, ElementsLandWhereTheWorldPutsThem) {
    const QColor red = DrawingPainter::standardColour(1);
    const QColor blue = DrawingPainter::standardColour(3);
    const QColor rgb(0x12, 0x34, 0x56);
    add(DrawingLine{{10, 90}, {60, 90}}, 1);
    add(DrawingCircle{{50, 40}, 20}, 3);
    add(DrawingArc{{150, 50}, 30, 0, 90}, 0x563412 << 8); // the upper right quarter
    add(DrawingPolyline{{{100, 5}, {190, 5}, {190, 15}}, false}, 1);
    paint();

    EXPECT_TRUE(near(35, 90, red)); // y up: the line lies near the top of the image
    EXPECT_FALSE(near(35, 10, red));
    EXPECT_TRUE(near(70, 40, blue));
    EXPECT_TRUE(near(50, 60, blue));
    EXPECT_EQ(image.pixelColor(50, 60), Qt::white); // inside the circle: the sheet
    EXPECT_TRUE(near(150, 80, rgb));
    EXPECT_TRUE(near(180, 50, rgb));
    EXPECT_FALSE(near(150, 20, rgb));
    EXPECT_FALSE(near(120, 50, rgb));
    EXPECT_TRUE(near(150, 5, red));
    EXPECT_TRUE(near(190, 10, red));
    EXPECT_FALSE(near(145, 10, red)); // the polyline is open
}

TEST_F(DrawingPainterTest, SheetFillsItsAreaAndNothingElse) {
    page.width = 100; // half the image wide: centred, with the background on both sides
    paint();
    EXPECT_EQ(image.pixel(5, 50), kBackground);
    EXPECT_EQ(image.pixel(195, 50), kBackground);
    EXPECT_EQ(image.pixelColor(100, 50), Qt::white);
}

TEST_F(DrawingPainterTest, DashedLineHasGapsAndTextIsDrawn) {
    const QColor black = DrawingPainter::standardColour(0);
    add(DrawingLine{{10, 80}, {190, 80}}, 0, LineStyle::Dashed);
    add(DrawingText{{20, 20}, 20, 0, "HH"}, 0);
    paint();
    int inked = 0; // along the line, seen across its three pixel rows
    for (int x = 10; x < 190; ++x)
        inked += (isDark(x, 19) || isDark(x, 20) || isDark(x, 21)) ? 1 : 0;
    EXPECT_GT(inked, 60);
    EXPECT_LT(inked, 170);
    int textInk = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 50; ++x)
            textInk += isDark(x, 100 - y) ? 1 : 0;
    EXPECT_GT(textInk, 20);
    EXPECT_FALSE(near(30, 10, black)); // upright text stays above its baseline
}

} // namespace
