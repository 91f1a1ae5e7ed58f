#pragma once
// A graphics context of the kernel: a device rectangle (a window's client area, pixels, y down)
// that shows a world window of a page (millimetres, y up). The window asked for is widened about
// its centre to the device's proportions, so nothing shows distorted.

#include "kernel_api/drawing/drawing_element.h"

#include <QPointF>
#include <QRect>
#include <QTransform>

struct ZRRect {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    double width() const { return x2 - x1; }
    double height() const { return y2 - y1; }
    // x1 <= x2 and y1 <= y2.
    ZRRect normalized() const;
    bool operator==(const ZRRect&) const = default;
};

class ZRGC {
public:
    ZRGC() = default;
    ZRGC(const QRect& client, const ZRRect& window);

    const QRect& Client() const { return m_client; }
    void SetClient(const QRect& client) { m_client = client; }
    // The window asked for, as it was given (normalised).
    const ZRRect& GetWindowSet() const { return m_windowSet; }
    void SetWindow(const ZRRect& window) { m_windowSet = window.normalized(); }
    // The world area the whole client shows: the window set widened to the client's proportions.
    // The window set itself while the client or the window is empty.
    ZRRect GetWindow() const;

    QTransform WorldToDevice() const;
    DrawingPoint DCtoWC(const QPointF& device) const;
    QPointF WCtoDC(const DrawingPoint& world) const;

private:
    bool IsDegenerate() const;

    QRect m_client;
    ZRRect m_windowSet;
};
