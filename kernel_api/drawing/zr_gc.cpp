/*
 * Fits a world window into a device rectangle and maps points between them. The fitted window and
 * the transform are worked out anew from the client and the window set on each call, so changing
 * either needs no refresh.
 */
#include "kernel_api/drawing/zr_gc.h"

#include <algorithm>

ZRRect ZRRect::normalized() const {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

ZRGC::ZRGC(const QRect& client, const ZRRect& window) : m_client(client), m_windowSet(window.normalized()) {}

bool ZRGC::IsDegenerate() const {
    return m_client.isEmpty() || m_windowSet.width() <= 0 || m_windowSet.height() <= 0;
}

ZRRect ZRGC::GetWindow() const {
    if (IsDegenerate())
        return m_windowSet;
    // The smaller scale keeps the whole window set visible. A 10 x 10 window in a 200 x 100 client
    // gives min(20, 10) = 10, so the half sizes are 10 and 5.
    const double scale =
        std::min(m_client.width() / m_windowSet.width(), m_client.height() / m_windowSet.height());
    const double halfWidth = m_client.width() / scale / 2, halfHeight = m_client.height() / scale / 2;
    const double cx = (m_windowSet.x1 + m_windowSet.x2) / 2, cy = (m_windowSet.y1 + m_windowSet.y2) / 2;
    return {cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
}

QTransform ZRGC::WorldToDevice() const {
    // The identity can be inverted, so DCtoWC and WCtoDC then return the point as given.
    if (IsDegenerate())
        return {};
    const ZRRect shown = GetWindow();
    const double scale = m_client.width() / shown.width();
    QTransform t;
    // QTransform applies the last step first: the shown window's top left corner moves to the
    // origin, y is flipped while scaling, and the result moves to the client's corner.
    t.translate(m_client.left(), m_client.top());
    t.scale(scale, -scale);
    t.translate(-shown.x1, -shown.y2);
    return t;
}

DrawingPoint ZRGC::DCtoWC(const QPointF& device) const {
    const QPointF world = WorldToDevice().inverted().map(device);
    return {world.x(), world.y()};
}

QPointF ZRGC::WCtoDC(const DrawingPoint& world) const {
    return WorldToDevice().map(QPointF(world.x, world.y));
}
