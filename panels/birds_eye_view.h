#pragma once
// The overview pane (docking pane 1003): the whole current page of the active drawing view, small,
// with the area that the view shows marked. Dragging a rectangle over it (rubber-band mode) or
// moving a fixed-size frame over it (frame mode) zooms the view there.

#include "frame/docking_pane_child.h"
#include "kernel_api/drawing/zr_gc.h"
#include "platform/ui/window.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class CVek32Doc;
class CZRView;
class QPainter;

// The drawing window of the pane. Qt has no dependable XOR drawing: the marks (the view's area,
// the frame, the rubber band) are state that each paint draws inverted over the page.
class ZRBEView : public ui::Window {
public:
    static constexpr int kRedrawFollows = 1; // the kernel's redraw requests repaint the overview
    static constexpr int kRedrawIgnored = 2; // the kernel's redraw requests are ignored

    ZRBEView();
    ~ZRBEView() override;
    bool Create(ui::Window* parent);

    // The kernel's reports: a new active view (or none), a zoom of the main view.
    void OnActiveViewChanged(CZRView* view);
    void OnViewZoomChanged(const ZRGC* gc);
    // Repaints the whole overview at once; the frame is gone until the pointer moves again.
    void Redraw();

    CZRView* FollowedView() const { return m_view; }
    CVek32Doc* Document() const { return m_document; }
    int PageIndex() const { return m_page; }
    bool IsFrameMode() const { return m_frameMode; }
    void SetFrameMode(bool on) { m_frameMode = on; }
    int RedrawSetting() const { return m_redrawSetting; }
    void SetRedrawSetting(int setting) { m_redrawSetting = setting; }
    bool IsDragging() const { return m_dragging; }
    bool IsTracking() const { return m_tracking; }
    bool IsZoomFrameShown() const { return m_zoomFrameShown; }
    const ZRRect& MainViewArea() const { return m_mainViewArea; }
    const std::optional<QRect>& Frame() const { return m_frame; }
    QSize FrameHalfSize() const { return m_half; }
    // Whole repaints so far (each new page or document is one).
    int RedrawCount() const { return m_redraws; }

    // The pointer and keys, in client co-ordinates.
    void OnMouseMove(QPoint at);
    void OnLButtonDown(QPoint at);
    void OnLButtonUp(QPoint at);
    void OnLButtonDblClk(QPoint at);
    void OnRButtonDown(QPoint at);
    // True when the key was taken (the arrows in frame mode).
    bool OnKeyDown(int key);
    // Frame mode off: a tracked frame is dropped and the pointer let go.
    void StopFrameTracking();
    void Paint(QPainter& painter);

private:
    QRect Client() const;
    bool Inside(QPoint at) const;
    QRect AroundPoint(QPoint at) const;
    void UpdateZoomFrame(const ZRGC* gc);
    void ZoomMainView(const QRect& client);
    void SetHalfSizeFromRubberBand(QPoint end);
    void Capture(bool on);
    void ShowFrame(std::optional<QRect> frame);
    void Invalidate();

    CZRView* m_view = nullptr;
    CVek32Doc* m_document = nullptr;
    int m_page = 0;
    QPoint m_start;
    QPoint m_current;
    std::optional<QRect> m_frame; // none drawn
    QSize m_half{0, 0};
    bool m_dragging = false;
    bool m_frameMode = false;
    bool m_tracking = false;
    bool m_zoomFrameShown = false;
    ZRRect m_mainViewArea;
    int m_redrawSetting = kRedrawFollows;
    int m_redraws = 0;
};

// The pane window: hosts the drawing window, its menu and commands, and keeps the mode with the
// pane layout.
class ZRBEV : public ui::Window, public IZRDockingPaneChild {
public:
    ZRBEV();
    ~ZRBEV() override;

    ZRBEView& View() { return m_view; }
    // Shows the menu of the pane at a screen point inside the client area; false elsewhere.
    bool OnContextMenu(QPoint screen);
    void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) override;

private:
    void BuildMessageMap();
    void OnSettings();

    ZRBEView m_view;
};

// The session's overview pane window, null when there is none.
ZRBEV* GetBirdsEyeView();
