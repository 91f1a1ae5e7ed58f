#pragma once
// The PDM browser panes and the PDM assembly pane.

#include "platform/ui/window.h"

#include <set>

class CVek32Doc;
namespace ui {
class DockingPane;
}

class CCartulaFrame : public ui::Window {
public:
    explicit CCartulaFrame(int kind);
    ~CCartulaFrame() override;
    // The pane of that kind the main frame keeps; null when there is none.
    static CCartulaFrame* Find(int kind);

    // Kinds 0-2 have titles (from the resource texts while PDM integration is on, else the fixed
    // ones); any other kind has none. The menu form puts "&" in front of a title.
    static QString GetPaneTitle(int kind, bool menuText);
    QString GetTitle() const { return GetPaneTitle(m_kind, false); }
    int Kind() const { return m_kind; }
    // True when the frame hosts a PDM control window or the PDM integration is on.
    bool IsAvailable() const;
    void UpdatePaneTitle(ui::DockingPane* pane) const;
    // A hidden frame only retitles its pane; a shown one would make its PDM control again.
    void Refresh();
    void RefreshControl() {}
    void DestroyControl() { m_hostsControl = false; }

private:
    int m_kind;
    bool m_hostsControl = false;
};

class CCartulaAssemblyWnd : public ui::Window {
public:
    static QString GetPaneTitle();
    bool IsAvailable() const;
    void RefreshIconIfVisible() {}
    // The PDM product's control of each drawing is made when the drawing first becomes active;
    // the pane shows the active drawing's control.
    void ReleaseAllControls() { m_controls.clear(); }
    void OnDocumentClosed(CVek32Doc* document);
    void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current);
    CVek32Doc* ShownDocument() const { return m_shown; }
    bool HasControlOf(const CVek32Doc* document) const { return m_controls.count(document) != 0; }

private:
    std::set<const CVek32Doc*> m_controls;
    CVek32Doc* m_shown = nullptr;
};
