#pragma once
// Where the MDI client's arrangement commands put its child windows.

#include <QRect>

#include <vector>

namespace ui {

// The icon row of `iconCount` minimised children: left to right along the bottom of `client`,
// each `iconSize`, wrapping upwards when a row is full.
std::vector<QRect> IconRects(const QRect& client, int iconCount, const QSize& iconSize);
// Room the icon rows take at the bottom of `client`; 0 without icons.
int IconRowsHeight(const QRect& client, int iconCount, const QSize& iconSize);
// `count` windows sharing `client`: one above the other when tiled horizontally, side by side
// when tiled vertically; the last one takes what division leaves over.
std::vector<QRect> TileRects(const QRect& client, int count, bool horizontal);
// The index-th window of a cascade in `client`: each one a step (a caption) further right and
// down, all as big as the client leaves after a third of its height of steps.
QRect CascadeRect(const QRect& client, int index, int step);

} // namespace ui
