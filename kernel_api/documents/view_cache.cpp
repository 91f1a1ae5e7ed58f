/*
 * Lists a drawing's named views afresh on each call, as copies.
 */
#include "kernel_api/documents/view_cache.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/program_icons.h"

int CZRCachedView::GetIconIndex() const {
    return programicon::NamedView;
}

std::vector<CZRCachedView> ViewCacheOf(const CVek32Doc& document) {
    std::vector<CZRCachedView> cache;
    // Pages count from 0: with three pages, a view of page 3 is left out.
    const Drawing& drawing = document.GetDrawing();
    for (const DrawingView& view : drawing.content().views)
        if (view.page >= 0 && view.page < drawing.pageCount())
            cache.emplace_back(view);
    return cache;
}
