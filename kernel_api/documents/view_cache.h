#pragma once
// The views of a document the kernel keeps at hand: the drawing's named views, each picked from
// the view list (commands 3900 upwards) to show its page and window again.

#include "kernel_api/drawing/drawing_content.h"

#include <vector>

class CVek32Doc;

inline constexpr unsigned kViewListFirstCommand = 3900;
// The list's commands end before the key commands at 4000.
inline constexpr int kViewListMaxEntries = 100;

class CZRCachedView {
public:
    explicit CZRCachedView(DrawingView view) : m_view(std::move(view)) {}
    const QString& GetName() const { return m_view.name; }
    const DrawingView& GetView() const { return m_view; }
    // Its place in the program's icon list (the start-up list's "view" icon).
    int GetIconIndex() const;

private:
    DrawingView m_view;
};

// The document's named views whose page it still has, in the drawing's order.
std::vector<CZRCachedView> ViewCacheOf(const CVek32Doc& document);
