#pragma once
// The kernel's drawing document template with its child frame, and its document manager.

#include "platform/ui/doc_manager.h"

// The child frame of a drawing view.
class CChildFrame : public ui::DocChildFrame {};

// Drawings (CVek32Doc) in child frames (CChildFrame) with the drawing view (CZRTabView).
class CZRDocTemplate : public ui::DocTemplate {
public:
    explicit CZRDocTemplate(unsigned resourceId);
    // While the template closes its documents, no document becomes the active one.
    bool IsClosing() const { return m_closing; }
    void SetClosing(bool closing) { m_closing = closing; }

private:
    bool m_closing = false;
};

// The kernel's document manager: the workspaces' and the drawings'.
class CWSDocManager : public ui::DocManager {};
