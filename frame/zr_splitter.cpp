/*
 * Owns the second pane of a split drawing frame, repaints the bars between the panes, and lets a
 * window find its splitter by climbing its parents.
 */
#include "frame/zr_splitter.h"

#include "kernel_api/documents/zr_tab_view.h"

#include <QSplitter>

CZRSplitter::~CZRSplitter() = default;

void CZRSplitter::RefreshSplitBars() {
    if (QSplitter* splitter = splitterWidget())
        for (int i = 0; i < splitter->count(); ++i)
            if (QWidget* bar = splitter->handle(i))
                bar->update();
}

ui::Window* CZRSplitter::CreateSecondPane(Layout, const QSize&) {
    // m_second keeps ownership and the caller gets a plain pointer, valid until DeleteSecondPane
    // or the next creation; without a factory it is null.
    m_second = m_makeSecondPane ? m_makeSecondPane(*this) : nullptr;
    return m_second.get();
}

void CZRSplitter::DeleteSecondPane() {
    m_second.reset();
}

namespace {
ui::Window* Up(ui::Window* window, int steps) {
    for (; window && steps > 0; --steps)
        window = window->parent();
    return window;
}
CZRSplitter* AsSplitter(ui::Window* window) {
    return dynamic_cast<CZRSplitter*>(window);
}
// The splitter holding a tab view, when the window is one.
CZRSplitter* AboveTabView(ui::Window* window) {
    return dynamic_cast<CZRTabView*>(window) ? AsSplitter(window->parent()) : nullptr;
}
} // namespace

CZRSplitter* FindSplitterAbove(ui::Window* window) {
    // Two steps up is the grandparent. Up gives null when the chain ends early, and the casts pass
    // null on.
    if (CZRSplitter* found = AsSplitter(Up(window, 2)))
        return found;
    if (CZRSplitter* found = AsSplitter(Up(window, 3)))
        return found;
    if (CZRSplitter* found = AboveTabView(Up(window, 3)))
        return found;
    return AboveTabView(Up(window, 4));
}
