#pragma once
// The drawing-menu pane (the workspace tree and its content list).

#include "platform/ui/window.h"

class CWSGroup;
class CWSViewParam;

class CDrawMenuWnd : public ui::Window {
public:
    // Shows the workspace group in the pane's workspace view; 0 while the pane has no view.
    int SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options);
    bool HasTree() const { return false; }
    void SaveTreeState() {}
};
