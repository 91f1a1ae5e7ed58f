/*
 * Turns picture size, zoom, offsets and client size into copy rectangles, erase bands and scroll
 * bar needs. Each axis is worked out on its own. The caller's view state is the only thing carried
 * between calls: zooming rewrites its offsets, clamping limits them, and placing stores the
 * centred position.
 */
#include "library/image_view_layout.h"

#include <algorithm>
#include <cmath>

namespace {

int Truncated(double value) {
    return static_cast<int>(std::trunc(value));
}

// One axis of PlacePicture: the offset, the source start and length, the destination start and
// length.
struct AxisPlace {
    int sourceStart, sourceLength, destinationStart, destinationLength;
};

// Source values are picture pixels, destination values window pixels. Picture 100, zoom 2, client
// 150 and offset -50 give a scaled length of 200, so source 25 to 100 fills destination 0 to 150.
AxisPlace PlaceAxis(int& offset, int pictureLength, int scaledLength, int clientLength, double zoom) {
    AxisPlace place{};
    const bool fits = clientLength >= scaledLength;
    if (scaledLength < clientLength) {
        place.destinationStart = (clientLength - scaledLength) / 2;
        offset = place.destinationStart;
    }
    place.sourceStart = fits ? 0 : std::max(0, -Truncated(offset / zoom));
    // Truncation can give 0 for a tiny picture or zoom, so the lengths are held at 1 or more.
    place.sourceLength = std::max(1, Truncated(std::min(scaledLength, clientLength) / zoom));
    place.sourceLength = std::min(place.sourceLength, std::max(1, pictureLength));
    if (place.sourceStart + place.sourceLength >= pictureLength)
        place.sourceStart = std::max(0, pictureLength - place.sourceLength);
    place.destinationLength = std::max(1, std::min(scaledLength, clientLength));
    return place;
}

// The test also keeps std::clamp's low bound below its high one: 200 in a client of 150 allows
// offsets from -50 to 0.
void ClampAxis(int& offset, int scaledLength, int clientLength) {
    if (scaledLength > clientLength)
        offset = std::clamp(offset, clientLength - scaledLength, 0);
}

} // namespace

QSize ScaledPictureSize(QSize picture, double zoom) {
    return {Truncated(picture.width() * zoom), Truncated(picture.height() * zoom)};
}

bool ZoomAboutCentre(PictureViewState& state, QSize client, double zoom) {
    zoom = std::clamp(zoom, kMinPictureZoom, kMaxPictureZoom);
    if (zoom == state.zoom)
        return false;
    const int cx = client.width() / 2;
    const int cy = client.height() / 2;
    const double ratio = zoom / state.zoom;
    // The distance from the picture's corner to the centre grows by the ratio: cx 100, offset 0
    // and zoom 1 to 2 give -100, so picture point 100 stays put.
    state.offsetX = cx - Truncated(ratio * (cx - state.offsetX));
    state.offsetY = cy - Truncated(ratio * (cy - state.offsetY));
    state.zoom = zoom;
    return true;
}

ScrollBarNeeds NeededScrollBars(QSize scaled, QSize clientWithoutBars) {
    return {scaled.width() > clientWithoutBars.width(), scaled.height() > clientWithoutBars.height()};
}

void ClampOffsets(PictureViewState& state, QSize scaled, QSize client) {
    ClampAxis(state.offsetX, scaled.width(), client.width());
    ClampAxis(state.offsetY, scaled.height(), client.height());
}

PictureRects PlacePicture(PictureViewState& state, QSize picture, QSize client) {
    const QSize scaled = ScaledPictureSize(picture, state.zoom);
    const AxisPlace x = PlaceAxis(state.offsetX, picture.width(), scaled.width(), client.width(), state.zoom);
    const AxisPlace y =
        PlaceAxis(state.offsetY, picture.height(), scaled.height(), client.height(), state.zoom);
    return {QRect(x.sourceStart, y.sourceStart, x.sourceLength, y.sourceLength),
            QRect(x.destinationStart, y.destinationStart, x.destinationLength, y.destinationLength)};
}

std::vector<QRect> EraseBands(QSize scaled, QSize client) {
    const int cw = client.width(), ch = client.height();
    const bool fitsX = cw >= scaled.width(), fitsY = ch >= scaled.height();
    const int left = (cw - scaled.width()) / 2, top = (ch - scaled.height()) / 2;
    const int right = left + scaled.width(), bottom = top + scaled.height();
    std::vector<QRect> bands;
    const auto add = [&bands](int x1, int y1, int x2, int y2) {
        // The ends are exclusive, but a QRect made from two points includes both, hence the - 1.
        if (x2 > x1 && y2 > y1)
            bands.emplace_back(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    };
    // The top and bottom bands take the full width and the side bands only the height between, so
    // no pixel is painted twice.
    if (fitsX && fitsY) {
        add(0, 0, cw, top);
        add(0, bottom, cw, ch);
        add(0, top, left, bottom);
        add(right, top, cw, bottom);
    } else if (fitsX) {
        add(0, 0, left, ch);
        add(right, 0, cw, ch);
    } else if (fitsY) {
        add(0, 0, cw, top);
        add(0, bottom, cw, ch);
    }
    return bands;
}
