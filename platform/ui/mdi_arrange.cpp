/*
 * Computes where minimized icons, tiles and cascaded windows go in a client area; it returns
 * rectangles and moves nothing. Icon rows fill from the bottom up, and both icon functions share
 * one per-row count, so the height matches the layout.
 */
#include "platform/ui/mdi_arrange.h"

#include <algorithm>

namespace ui {

namespace {
int IconsPerRow(const QRect& client, const QSize& iconSize) {
    // The inner bound prevents division by zero; the outer keeps one column when the client is
    // narrower than an icon.
    return std::max(1, client.width() / std::max(1, iconSize.width()));
}
} // namespace

std::vector<QRect> IconRects(const QRect& client, int iconCount, const QSize& iconSize) {
    std::vector<QRect> rects;
    const int perRow = IconsPerRow(client, iconSize);
    for (int i = 0; i < iconCount; ++i) {
        const int row = i / perRow, column = i % perRow;
        rects.emplace_back(QPoint(client.left() + column * iconSize.width(),
                                  client.bottom() + 1 - (row + 1) * iconSize.height()),
                           iconSize);
    }
    return rects;
}

int IconRowsHeight(const QRect& client, int iconCount, const QSize& iconSize) {
    if (iconCount <= 0)
        return 0;
    const int perRow = IconsPerRow(client, iconSize);
    // Rounds up: 7 icons at 3 per row give (7 + 2) / 3 = 3 rows.
    return (iconCount + perRow - 1) / perRow * iconSize.height();
}

std::vector<QRect> TileRects(const QRect& client, int count, bool horizontal) {
    std::vector<QRect> rects;
    if (count <= 0)
        return rects;
    const int extent = horizontal ? client.height() : client.width();
    const int step = extent / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * step;
        // The last tile takes the remainder: 100 pixels for 3 tiles give 33, 33 and 34.
        const int size = i + 1 == count ? extent - start : step;
        rects.push_back(horizontal ? QRect(client.left(), client.top() + start, client.width(), size)
                                   : QRect(client.left() + start, client.top(), size, client.height()));
    }
    return rects;
}

QRect CascadeRect(const QRect& client, int index, int step) {
    step = std::max(step, 1);
    // Offsets stay within a third of the height. At height 600 and step 20 there are 10 steps:
    // index 10 is offset 200 and 400 high, ending at the client's bottom, and index 11 starts
    // again at 0.
    const int steps = client.height() / (3 * step);
    const int offset = step * (index % (steps + 1));
    const QSize size(std::max(client.width() - steps * step, 1), std::max(client.height() - steps * step, 1));
    return {client.topLeft() + QPoint(offset, offset), size};
}

} // namespace ui
