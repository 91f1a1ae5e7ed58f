#pragma once
// The library browser's tool windows: each is a pane of the main frame and stands in a
// process-wide list of tool windows.

#include "frame/docking_pane_child.h"
#include "platform/ui/window.h"

#include <QRect>

class CZRLibrary;

class CClipartView : public ui::Window, public IZRDockingPaneChild {
public:
    enum Mode { ModeLibrary = 0, ModePdmFolder = 1, ModeApplication = 2 };
    enum SavedState { StateNone = -1, StateClosed = 0, StateShown = 1, StateAutoHidden = 2 };

    explicit CClipartView(CZRLibrary* library);
    explicit CClipartView(const QString& folderPath);
    CClipartView(int pdmKind, const void* pdmFolderId, int pdmFlags);
    CClipartView(const QString& appKey, int windowId, const QString& title, const QRect* rect,
                 bool attachBeside);
    ~CClipartView() override;

    // The list of tool windows, oldest first.
    static CClipartView* Head() { return s_head; }
    static CClipartView* Tail() { return s_tail; }
    CClipartView* Next() const { return m_next; }
    CClipartView* Prev() const { return m_prev; }

    bool IsClipartPane() const override { return true; }
    bool IsApplicationPane() const override { return m_mode == ModeApplication; }
    void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) override;

    bool CanDestroyWithPane() const { return m_mode != ModeApplication; }
    void SetTitle(const QString& title) { m_title = title; }
    // When the library goes, the view keeps its folder instead.
    void DetachLibrary(const CZRLibrary* library);

    int Mode() const { return m_mode; }
    const QString& Name() const { return m_name; }
    const QString& Title() const { return m_title; }
    int WindowKind() const { return m_windowKind; }
    bool IsApplicationWindow() const { return m_applicationWindow; }
    const QRect& FloatingRect() const { return m_floatingRect; }
    bool DockNext() const { return m_dockNext; }
    int SavedPaneState() const { return m_savedState; }
    void SetSavedPaneState(int state) { m_savedState = state; }
    const QString& FolderPath() const { return m_folderPath; }
    CZRLibrary* Library() const { return m_library; }

private:
    void Link();

    static CClipartView* s_head;
    static CClipartView* s_tail;
    CClipartView* m_next = nullptr;
    CClipartView* m_prev = nullptr;

    int m_mode = ModeLibrary;
    QString m_name;
    QString m_title;
    int m_windowKind = 0;
    bool m_applicationWindow = false;
    QRect m_floatingRect;
    bool m_dockNext = false;
    int m_savedState = StateNone;
    bool m_shown = false;
    CZRLibrary* m_library = nullptr;
    QString m_folderPath;
};
