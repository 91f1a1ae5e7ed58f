#pragma once
// Where a zoomed, scrolled picture lands in a window: the pure arithmetic of the picture view,
// kept apart from the window so it can be checked and timed on its own.

#include <QRect>
#include <QSize>

#include <vector>

// The zoom a picture view keeps to: past these the picture is a dot or one pixel fills the screen.
inline constexpr double kMinPictureZoom = 1.0 / 64;
inline constexpr double kMaxPictureZoom = 64.0;

struct PictureViewState {
    double zoom = 1.0;
    // Window position of the picture's top-left corner, relative to the client area's.
    int offsetX = 0;
    int offsetY = 0;
};

// The picture's size at the zoom, truncated.
QSize ScaledPictureSize(QSize picture, double zoom);

// Zooms to `zoom` (held within the limits) keeping the picture point at the window's centre
// there. False when the zoom stays as it was.
bool ZoomAboutCentre(PictureViewState& state, QSize client, double zoom);

// Which scroll bars a picture of the scaled size needs, judged on the client the window would
// have without any bar.
struct ScrollBarNeeds {
    bool horizontal = false;
    bool vertical = false;
};
ScrollBarNeeds NeededScrollBars(QSize scaled, QSize clientWithoutBars);

// Keeps a picture that does not fit from leaving a gap at its end or start.
void ClampOffsets(PictureViewState& state, QSize scaled, QSize client);

// Where the bitmap is copied from and to. A picture smaller than the client is centred, and its
// offset on that axis takes the centred position.
struct PictureRects {
    QRect source;
    QRect destination;
};
PictureRects PlacePicture(PictureViewState& state, QSize picture, QSize client);

// The parts of the client outside the centred picture, to be painted with the window colour.
std::vector<QRect> EraseBands(QSize scaled, QSize client);
