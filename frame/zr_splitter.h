#pragma once
// The splitter of a drawing's frame: two views of the drawing beside or above each other. Forms
// and panes inside a view ask it to repaint its bars when they change size.

#include "platform/ui/splitter.h"

#include <functional>
#include <memory>

class CZRSplitter : public ui::Splitter {
public:
    // Makes the second view of a split as a child of the splitter.
    using PaneFactory = std::function<std::unique_ptr<ui::Window>(CZRSplitter& parent)>;
    explicit CZRSplitter(PaneFactory makeSecondPane) : m_makeSecondPane(std::move(makeSecondPane)) {}
    ~CZRSplitter() override;

    // Repaints the bars between the panes.
    virtual void RefreshSplitBars();

protected:
    ui::Window* CreateSecondPane(Layout layout, const QSize& size) override;
    void DeleteSecondPane() override;

private:
    PaneFactory m_makeSecondPane;
    std::unique_ptr<ui::Window> m_second;
};

// The splitter a window inside a drawing's frame stands in: its grandparent, else its
// great-grandparent, else the parent of a tab view among its great- or great-great-grandparent;
// null when none of them is one.
CZRSplitter* FindSplitterAbove(ui::Window* window);
