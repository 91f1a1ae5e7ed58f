#pragma once
// The pane windows' part in saving and loading the pane layout and in the pane's context menu.

#include "platform/core/user_interaction.h"

#include <vector>

namespace ui {
class DockingPane;
class PropExchange;
} // namespace ui

class IZRDockingPaneChild {
public:
    virtual ~IZRDockingPaneChild() = default;
    virtual bool IsClipartPane() const { return false; }
    virtual bool IsApplicationPane() const { return false; }
    virtual void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) = 0;
    // The window's own entries of its pane's context menu; their ids differ from the pane's own.
    virtual void AddContextMenuItems(std::vector<platform::PopupMenuItem>&) {}
    virtual void OnContextMenuCommand(unsigned) {}
};
