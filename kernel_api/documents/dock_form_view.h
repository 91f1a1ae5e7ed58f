#pragma once
// The kernel's dockable forms as the property window shows them.

#include "platform/ui/window.h"

class CBaseDockFormView : public ui::Window {
public:
    // An expanded form that keeps its buttons as it set them (operation 149).
    virtual bool KeepsOwnButtons() const { return false; }
};

// The head of an expanded form (ExpandedTop, ExpandedTop2) with its row of buttons.
class ExpandedTop : public ui::Window {
public:
    virtual void EnableButton(int index, bool enable) = 0; // 135
};
