#pragma once
// The kernel's drawing document template with its child frame, and its document manager.

#include "platform/ui/doc_manager.h"

#include <functional>

// The child frame of a drawing view.
class CChildFrame : public ui::DocChildFrame {
public:
    // Asked before the tab strip closes the frame; false keeps it open. The running command of
    // its view ends first, so the close that follows meets no command half done.
    virtual bool OnCloseCommand();
};

// Drawings (CVek32Doc) in child frames (CChildFrame) with the drawing view (CZRTabView).
class CZRDocTemplate : public ui::DocTemplate {
public:
    explicit CZRDocTemplate(unsigned resourceId);
    // Drawing windows open maximized while the session's MDI-maximized flag is set.
    bool OpensFramesMaximized() const override;
    // While the template closes its documents, no document becomes the active one.
    bool IsClosing() const { return m_closing; }
    void SetClosing(bool closing) { m_closing = closing; }
    // Set while a recovery copy opens: the drawing that comes of it holds unsaved work.
    bool IsOpeningErrorCopy() const { return m_errorCopy != 0; }
    void SetOpeningErrorCopy(bool on) { m_errorCopy = on ? 1 : 0; }

private:
    bool m_closing = false;
    unsigned char m_errorCopy = 0;
};

// The kernel's document manager: the workspaces' and the drawings'.
class CWSDocManager : public ui::DocManager {
public:
    using OpenRoad = std::function<ui::Document*(const QString&)>;

    // The road a chosen file takes, so that it opens as any other open does; by default this
    // manager's own.
    void SetOpenRoad(OpenRoad road) { m_openRoad = std::move(road); }
    // Asks for a drawing and opens it. Null when the user cancels or the file does not open.
    ui::Document* OpenFile();

private:
    OpenRoad m_openRoad;
};

class CVek32Doc;
// A further window on the document, made by its template; null when none could be made.
ui::DocChildFrame* new_window(CVek32Doc* document);

// Where the open chooser starts: the folder of the active drawing, else the shipped samples.
QString OpenFileStartFolder(const QString& activeDrawingPath);
