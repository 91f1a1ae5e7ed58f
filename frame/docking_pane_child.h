#pragma once
// The pane windows' part in saving and loading the pane layout and in the pane's context menu.

namespace ui {
class DockingPane;
class PropExchange;
} // namespace ui
class QMenu;

class IZRDockingPaneChild {
public:
    virtual ~IZRDockingPaneChild() = default;
    virtual bool IsClipartPane() const { return false; }
    virtual bool IsApplicationPane() const { return false; }
    virtual void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) = 0;
    virtual void AddContextMenuItems(QMenu*) {}
    virtual void OnContextMenuCommand(unsigned) {}
};
