// Frames drawn around child windows into a picture.
#include "library/frame_decorator.h"

#include "platform/ui/window.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Plain : public ui::Window {
public:
    explicit Plain(QWidget* parent = nullptr) { attachWidget(new QWidget(parent), "Plain"); }
};

QImage Filled(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An owner 300 x 200 with a group window at (50, 60) 100 x 40.
struct FrameTest : ::testing::Test {
    void SetUp() override {
        owner.widget()->resize(300, 200);
        // The group starts short of its final place by the left and top margins. Arrange shifts it
        // by 14 across and 30 down, so (36, 30) becomes the (50, 60) that the tests expect.
        member.widget()->setGeometry(36, 30, 100, 40);
        right.widget()->setGeometry(200, 30, 50, 20);
        below.widget()->setGeometry(36, 120, 50, 20);
        for (QImage& piece : pieces)
            piece = Filled({4, 4}, Qt::blue);
    }
    // Each call paints on a new canvas, so nothing drawn earlier can show through. The background
    // is a parameter because white caption text would be lost on the default white.
    QImage Drawn(const CFrameDecorator& frame, const QColor& background = Qt::white) const {
        QImage canvas = Filled({300, 200}, background);
        QPainter painter(&canvas);
        frame.Draw(painter);
        return canvas;
    }

    // Declared before the windows that take its widget as parent: members are initialised in this
    // order and destroyed in reverse.
    Plain owner;
    Plain member{owner.widget()}, right{owner.widget()}, below{owner.widget()};
    CFrameDecorator::Pieces pieces;
    // The first value is the top margin. The three equal ones cannot reveal a mix-up among the
    // remaining sides.
    const CFrameDecorator::Margins margins{30, 14, 14, 14};
};

TEST_F(FrameTest, ArrangingMovesTheGroupInsideAndTheNeighboursAway) {
    CFrameDecorator frame(&owner, margins);
    Plain gone;
    gone.destroyWindow();
    ASSERT_TRUE(frame.Arrange({&member, &gone}, {&right}, {&below}));
    EXPECT_EQ(member.widget()->geometry(), QRect(50, 60, 100, 40));
    // Neighbours make room for both margins along their axis: 200 + 14 + 14 = 228 across, and 120
    // + 30 + 14 = 164 down for the one below. The other coordinate stays as it was.
    EXPECT_EQ(right.widget()->pos(), QPoint(228, 30));
    EXPECT_EQ(below.widget()->pos(), QPoint(36, 164));
    EXPECT_EQ(*frame.GroupRect(), QRect(50, 60, 100, 40)) << "the window that is gone is left out";

    // The frame follows its group.
    member.widget()->resize(120, 40);
    EXPECT_EQ(frame.GroupRect()->width(), 120);

    // With its owner window destroyed, Arrange reports failure and no group rectangle is kept,
    // even though the member passed in is alive.
    CFrameDecorator orphan(&gone, margins);
    EXPECT_FALSE(orphan.Arrange({&member}, {}, {}));
    EXPECT_FALSE(orphan.GroupRect());
    CFrameDecorator empty(&owner, margins);
    EXPECT_FALSE(empty.GroupRect()) << "a group never arranged draws nothing";
    EXPECT_EQ(Drawn(empty), Filled({300, 200}, Qt::white));
}

TEST_F(FrameTest, PiecesGoAroundTheGroupAndMissingOrTransparentPixelsShowTheBackground) {
    // The order is row by row, skipping the middle: 0 to 2 along the top, 3 and 4 at the sides, 5
    // to 7 along the bottom. SetBitmaps uses the same indices.
    const auto rects = CFrameDecorator::PieceRects(QRect(50, 60, 100, 40), margins);
    const QRect expected[] = {{36, 30, 14, 30},  {50, 30, 100, 30}, {150, 30, 14, 30},  {36, 60, 14, 40},
                              {150, 60, 14, 40}, {36, 100, 14, 14}, {50, 100, 100, 14}, {150, 100, 14, 14}};
    for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_EQ(rects[i], expected[i]) << "piece " << i;

    CFrameDecorator frame(&owner, margins);
    frame.Arrange({&member}, {}, {});
    pieces[0] = QImage();                               // no top-left corner
    pieces[7] = Filled({4, 4}, QColor(0, 128, 128));    // all transparent
    // Stretching 4 x 4 to 100 x 14 makes this pixel cover about 25 x 3.5 on the canvas, from (50,
    // 100). That is why (51, 101) shows the background below while (140, 110) stays blue.
    pieces[6].setPixelColor(0, 0, QColor(0, 128, 128)); // one transparent pixel, stretched
    frame.SetBitmaps(pieces, QColor(0, 128, 128));
    const QImage drawn = Drawn(frame);
    const struct {
        QPoint at;
        QColor colour;
        const char* what;
    } cases[] = {
        {{40, 40}, Qt::white, "missing corner"},
        {{100, 50}, Qt::blue, "top edge"},
        {{155, 40}, Qt::blue, "top-right corner"},
        {{40, 80}, Qt::blue, "left edge"},
        {{155, 105}, Qt::white, "transparent corner"},
        {{51, 101}, Qt::white, "transparent pixel of the bottom edge"},
        {{140, 110}, Qt::blue, "rest of the bottom edge"},
        {{100, 80}, Qt::white, "inside the group"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn.pixelColor(c.at), c.colour) << c.what;
}

TEST_F(FrameTest, ALongCaptionIsCutAtTheTopEdgesEnd) {
    CFrameDecorator frame(&owner, margins);
    frame.Arrange({&member}, {}, {});
    // A different colour from the top edge, yet still dark enough for the brightness test below to
    // ignore.
    pieces[2] = Filled({4, 4}, Qt::green);
    frame.SetBitmaps(pieces, std::nullopt);
    frame.SetCaptionText(QString(200, u'W'));
    const QImage drawn = Drawn(frame, Qt::black);
    // Pure blue and green have an HSL lightness near 127 and the canvas is black, so a value above
    // 200 can come only from the caption's white.
    const auto whiteIn = [&](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (drawn.pixelColor(x, y).lightness() > 200)
                    return true;
        return false;
    };
    // The area ends exactly with the top edge, at x = 149 and y = 59. The two areas after it begin
    // on the next column and the next row.
    EXPECT_TRUE(whiteIn(QRect(54, 34, 96, 26))) << "the caption on the top edge";
    EXPECT_FALSE(whiteIn(QRect(150, 30, 14, 30))) << "not over the corner";
    EXPECT_FALSE(whiteIn(QRect(50, 60, 100, 40))) << "not below the edge";
}

} // namespace
