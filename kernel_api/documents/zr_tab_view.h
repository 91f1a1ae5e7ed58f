#pragma once
// The drawing view: the active page of the document painted to fit the window, with a tab for
// each page below it. A mouse press on the page reaches the view as LButtonDown or RButtonDown,
// a move as MouseMove, with the point in page millimetres (ViewPoint) as payload.

#include "kernel_api/documents/zr_view.h"
#include "kernel_api/drawing/drawing_element.h"
#include "kernel_api/fragment_path.h"
#include "kernel_api/zr_command.h"

#include <QPoint>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>

class QTabBar;
class QWidget;

// The step between a ruler's ticks, in millimetres: the least of 1, 2 and 5 times a power of ten
// (from 0.1 mm) whose ticks lie at least `leastSpacing` pixels apart.
double RulerTickStep(double pixelsPerMm, double leastSpacing);

struct ViewPoint {
    int page = 0;
    DrawingPoint point;     // millimetres on the page, y up
    bool shiftHeld = false; // a click with Shift adds to the selection
};

// What a running command would add, shown dashed over its page until the command adds it.
struct ViewPreview {
    int page = 0;
    ElementGeometry geometry;
};

class CZRTabView : public CZRView {
public:
    explicit CZRTabView(CVek32Doc* document = nullptr);
    ~CZRTabView() override;

    bool CreateView(ui::DocChildFrame* frame) override;
    void OnInitialUpdate() override;
    void OnUpdate() override;

    int GetActivePage() const { return m_page; }
    void SetPreview(std::optional<ViewPreview> preview);
    const std::optional<ViewPreview>& Preview() const { return m_preview; }
    void SetActivePage(int page);
    QTabBar* PageTabs() const { return m_tabs; }
    // View > Page tabs: shows or hides the page tabs; the entry is checked while they show.
    void OnTabs();
    void OnUpdateTabs(CCmdUI* ui) const;
    // View > Rulers: shows or hides the rulers above and left of the page (hidden at first).
    void OnShowRulers();
    void OnUpdateShowRulers(CCmdUI* ui) const;
    bool RulersShown() const { return m_rulersShown; }
    QWidget* Canvas() const { return m_canvas; }
    // The canvas shows the cursor: 0 the view's own arrow, 1005 the cross of point input.
    void SetCursorId(int id) override;

    int GetParentPage() const override { return m_page; }
    // The canvas showing the zoomed window, or the whole page with a margin.
    ZRGC GetGC() const override;
    // Shows the world window (page millimetres), widened to the canvas's proportions, and tells
    // the program of the zoom; an empty window changes nothing. Another page shows whole.
    void ZoomTo(const ZRRect& window);
    // The view list's entry: its page, zoomed to its window.
    bool ShowCachedView(int index) override;
    // Page millimetres to canvas pixels for the active page, and back.
    QTransform WorldToDevice() const;
    std::optional<ViewPoint> PointAt(QPoint canvasPixel) const;
    // The active page's point under a point of the screen; none off the page.
    std::optional<DrawingPoint> PointOnPage(QPoint screenPoint) const;

    // The library's requests (wm_ZRCommand): 1211 inserts the fragment at the drop point or at a
    // point the user picks, 1216 at its own place, 1214 remembers the selected drawing; a file
    // dropped on the view (1609) is inserted at the drop point.
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    const CFragmentPath& SelectedFragment() const { return m_selectedFragment; }

private:
    class FragmentPick;
    class LibraryDrop;
    void RebuildTabs();
    void Repaint();
    void ShowRulers(bool shown);
    // A copy of the drawing's elements, or by reference one fragment element.
    void InsertFragment(const QString& path, std::optional<DrawingPoint> at, bool byReference = false);
    void ShowPage(int page);
    // Without a running command a click selects the element under it (Shift adds) and shows its
    // floating toolbar, or clears the selection and hides the toolbar.
    void SelectAt(const ViewPoint& at);
    void OnZoomToNextWindow();
    void OnFragmentRequest(unsigned code, const CFragmentPath& request);

    int m_page = 0;
    std::optional<ZRRect> m_zoom; // the whole page when none
    std::optional<ViewPreview> m_preview;
    QTabBar* m_tabs = nullptr; // owned by the view's widget
    bool m_tabsShown = true;
    std::array<QWidget*, 2> m_rulers{}; // above and left of the canvas, owned by the view's widget
    QWidget* m_rulerCorner = nullptr;
    bool m_rulersShown = false;
    QWidget* m_canvas = nullptr;
    CFragmentPath m_selectedFragment;
    std::unique_ptr<FragmentPick> m_pick;
    std::unique_ptr<LibraryDrop> m_libraryDrop;
};
