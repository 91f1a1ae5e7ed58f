/*
 * Checks the arithmetic for showing a zoomed, scrolled picture in a client area, with no window
 * involved. Offsets are in client pixels and go negative as the picture scrolls; zoom is the
 * factor from picture to client pixels. The view state is passed by reference and updated by
 * placing, zooming and clamping, whereas the bands to erase follow from two sizes alone.
 */
#include "library/image_view_layout.h"

#include <gtest/gtest.h>

TEST(PictureLayout, PlacesThePictureCentredOrScrolled) {
    struct Case {
        const char* name;
        QSize picture;
        PictureViewState state;
        QSize client;
        QRect source, destination;
        int offsetX, offsetY;
    };
    // Each axis is handled by itself. Where the scaled picture fits, the offset is replaced by the
    // centred one: at zoom 0.5 a width of 100 becomes 50, and (200 - 50) / 2 = 75. Where it does
    // not fit, the source starts at -offset / zoom: 800 / 8 = 100. Scrolling too far limits the
    // source to 100 - 40 = 60 but leaves the stored offset at -500.
    const Case cases[] = {
        {"smaller: centred",
         {100, 50},
         {1.0, 0, 0},
         {300, 250},
         {0, 0, 100, 50},
         {100, 100, 100, 50},
         100,
         100},
        {"larger, scrolled",
         {1000, 800},
         {1.0, -200, -300},
         {400, 300},
         {200, 300, 400, 300},
         {0, 0, 400, 300},
         -200,
         -300},
        {"zoom 8 shows an eighth",
         {1000, 800},
         {8.0, -800, -16},
         {400, 320},
         {100, 2, 50, 40},
         {0, 0, 400, 320},
         -800,
         -16},
        {"scrolled past the end keeps the last part",
         {100, 100},
         {1.0, -500, 0},
         {40, 200},
         {60, 0, 40, 100},
         {0, 50, 40, 100},
         -500,
         50},
        {"fits one way only",
         {100, 600},
         {0.5, 0, -40},
         {200, 100},
         {0, 80, 100, 200},
         {75, 0, 50, 100},
         75,
         -40},
    };
    for (const Case& c : cases) {
        // A copy, because PlacePicture writes centred offsets back into the state and the table is
        // const.
        PictureViewState state = c.state;
        const PictureRects rects = PlacePicture(state, c.picture, c.client);
        EXPECT_EQ(rects.source, c.source) << c.name;
        EXPECT_EQ(rects.destination, c.destination) << c.name;
        EXPECT_EQ(state.offsetX, c.offsetX) << c.name;
        EXPECT_EQ(state.offsetY, c.offsetY) << c.name;
    }
}

TEST(PictureLayout, ZoomingKeepsTheCentreAndStaysWithinItsLimits) {
    const QSize client(400, 300);
    PictureViewState state{1.0, -120, -90};
    // The client's centre, x = 200, lies over picture x = 200 + 120 = 320. At zoom 2 the offset
    // must be 200 - 640 = -440, and at 4 it is -1080. Powers of two keep these values exact, so
    // the way back ends at precisely -120.
    for (double zoom : {2.0, 4.0, 2.0, 1.0})
        EXPECT_TRUE(ZoomAboutCentre(state, client, zoom));
    EXPECT_EQ(state.zoom, 1.0);
    EXPECT_EQ(state.offsetX, -120);
    EXPECT_EQ(state.offsetY, -90);

    struct Limit {
        double from, to, expected;
        bool changes;
    };
    // The request is limited to 1/64 to 64 before it is compared with the current zoom. Going from
    // 1/32 to 1/128 therefore still counts as a change, while asking for 128 at 64 does not.
    const Limit limits[] = {
        {64.0, 128.0, 64.0, false},
        {32.0, 64.0, 64.0, true},
        {1.0 / 64, 1.0 / 128, 1.0 / 64, false},
        {1.0 / 32, 1.0 / 128, 1.0 / 64, true},
        {1.0, 0.0, 1.0 / 64, true},
    };
    for (const Limit& l : limits) {
        PictureViewState limited{l.from, 0, 0};
        EXPECT_EQ(ZoomAboutCentre(limited, client, l.to), l.changes) << l.from << " to " << l.to;
        EXPECT_EQ(limited.zoom, l.expected) << l.from << " to " << l.to;
    }
}

TEST(PictureLayout, ErasesOnlyWhatThePictureLeavesFree) {
    struct Case {
        const char* name;
        QSize scaled, client;
        std::vector<QRect> bands;
    };
    // Top and bottom bands span the full width and the side bands only the picture's height, so no
    // pixel is erased twice. The vectors are compared whole, which fixes the order too, and an
    // exact fit must give no bands rather than empty ones.
    const Case cases[] = {
        {"fits both ways",
         {100, 50},
         {300, 150},
         {{0, 0, 300, 50}, {0, 100, 300, 50}, {0, 50, 100, 50}, {200, 50, 100, 50}}},
        {"fits across only", {100, 500}, {300, 150}, {{0, 0, 100, 150}, {200, 0, 100, 150}}},
        {"fits down only", {500, 50}, {300, 150}, {{0, 0, 300, 50}, {0, 100, 300, 50}}},
        {"fits neither", {500, 500}, {300, 150}, {}},
        {"exactly the client", {300, 150}, {300, 150}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EraseBands(c.scaled, c.client), c.bands) << c.name;
}

TEST(PictureLayout, OffsetsStayWithinThePictureThatDoesNotFit) {
    PictureViewState state{1.0, 50, -2000};
    ClampOffsets(state, {1000, 800}, {400, 300});
    EXPECT_EQ(state.offsetX, 0);
    // The lowest offset allowed is client minus picture, 300 - 800 = -500, which puts the
    // picture's last row at the client's bottom. The highest is 0.
    EXPECT_EQ(state.offsetY, -500);
    PictureViewState fits{1.0, 77, 12};
    ClampOffsets(fits, {100, 100}, {400, 300});
    EXPECT_EQ(fits.offsetX, 77) << "a picture that fits is centred when drawn";
}
