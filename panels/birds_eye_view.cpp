/*
 * A docking pane shows a small picture of the current drawing page, marks the part that the main
 * view shows and turns mouse gestures into zooms of the main view. The canvas forwards Qt events
 * to ZRBEView, which keeps the state and paints from it, while ZRBEV handles commands, the menu
 * and stored settings. In frame mode a rectangle of fixed half size follows the mouse; otherwise
 * the user drags a new one. Both end in ZoomMainView(). View changes arrive through
 * OnActiveViewChanged() and OnViewZoomChanged(), which update the mark and ask for a repaint.
 */
#include "panels/birds_eye_view.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/winsetp.h"
#include "kernel_api/documents/zr_context_menu.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/drawing/drawing_painter.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/command_update.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/messages.h"
#include "platform/ui/prop_exchange.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr unsigned kPaneId = 1003;
constexpr unsigned kMenuId = 1101;
constexpr unsigned kShowPane = 782, kSettings = 2178, kClosePane = 2179, kFrameMode = 2180,
                   kRubberBandMode = 2181, kRedraw = 2182;
constexpr unsigned kZoomToNextWindow = 1107;
constexpr unsigned kSettingsDialog = 1345;
constexpr unsigned kRedrawText = 1100, kNoRedrawText = 1102, kRubberBandText = 1103, kFrameText = 1104;

// Not owned. The constructor of ZRBEV sets it, and the destructor clears it if it still points to
// that pane.
ZRBEV* g_birdsEye = nullptr;

// The widget of the drawing window: its input and paints go to the window object.
class OverviewCanvas : public QWidget {
public:
    // Mouse tracking brings move events without a pressed button, which frame mode needs to follow
    // the pointer. Strong focus lets the arrow keys arrive. The view is held by reference and has
    // to outlive the canvas.
    OverviewCanvas(ZRBEView& view, QWidget* parent) : QWidget(parent), m_view(view) {
        setObjectName(QStringLiteral("Overview"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view.Paint(painter);
    }
    void mouseMoveEvent(QMouseEvent* e) override { m_view.OnMouseMove(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_view.OnLButtonDown(e->position().toPoint());
        else if (e->button() == Qt::RightButton)
            m_view.OnRButtonDown(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_view.OnLButtonUp(e->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_view.OnLButtonDblClk(e->position().toPoint());
    }
    // Keys the view does not use go to the base class, so that Qt can offer them to the parent.
    void keyPressEvent(QKeyEvent* e) override {
        if (!m_view.OnKeyDown(e->key()))
            QWidget::keyPressEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (g_birdsEye)
            g_birdsEye->OnContextMenu(e->globalPos());
    }

private:
    ZRBEView& m_view;
};

// The rectangle of two corners, left <= right and top <= bottom.
QRect Corners(QPoint a, QPoint b) {
    // Corners (50,10) and (20,40) give left 20, top 10, right 50 and bottom 40. QRect counts both
    // corner points as inside.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Difference with white inverts what is below, so the line shows on light and dark drawings alike.
// Save and restore keep this mode away from later painting.
void DrawInvertedOutline(QPainter& painter, const QRect& r) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()}));
    painter.restore();
}

} // namespace

ZRBEView::ZRBEView() = default;
ZRBEView::~ZRBEView() = default;

bool ZRBEView::Create(ui::Window* parent) {
    if (!createChild(parent, 0, QStringLiteral("ZRBEView")) || !widget())
        return false;
    // The parent widget owns the canvas and deletes it.
    auto* canvas = new OverviewCanvas(*this, widget());
    canvas->setGeometry(widget()->rect());
    // The canvas is not in a layout, so it has to be resized by hand whenever the view's size
    // changes.
    messageMap().onMessage(ui::msg::Size, [this, canvas](const ui::Message&) {
        canvas->setGeometry(widget()->rect());
        return ui::LResult{0};
    });
    return true;
}

// Without a widget the rectangle is empty, so Inside() is false for every point.
QRect ZRBEView::Client() const {
    return widget() ? widget()->rect() : QRect();
}

bool ZRBEView::Inside(QPoint at) const {
    return Client().contains(at);
}

// A half size of 10 by 5 at (100,50) gives the corners (90,45) and (110,55).
QRect ZRBEView::AroundPoint(QPoint at) const {
    return QRect(QPoint(at.x() - m_half.width(), at.y() - m_half.height()),
                 QPoint(at.x() + m_half.width(), at.y() + m_half.height()));
}

// Only schedules a repaint, so several calls in a row can be merged into one. Redraw() paints at
// once instead.
void ZRBEView::Invalidate() {
    if (widget())
        for (QWidget* w : widget()->findChildren<QWidget*>())
            w->update();
}

void ZRBEView::ShowFrame(std::optional<QRect> frame) {
    m_frame = frame;
    Invalidate();
}

// While the mouse is grabbed, moves and releases outside the canvas still arrive. Frame mode needs
// this to notice the pointer leaving, and a rubber band needs it to end properly.
void ZRBEView::Capture(bool on) {
    QWidget* canvas = widget() ? widget()->findChild<QWidget*>() : nullptr;
    if (!canvas || !canvas->isVisible())
        return;
    if (on)
        canvas->grabMouse();
    else
        canvas->releaseMouse();
}

void ZRBEView::Redraw() {
    m_frame.reset();
    ++m_redraws;
    if (widget())
        for (QWidget* w : widget()->findChildren<QWidget*>())
            w->repaint();
}

void ZRBEView::Paint(QPainter& painter) {
    const QRect client = Client();
    // A pane squeezed to a pixel or less has no usable scale for the page.
    if (client.width() <= 1 || client.height() <= 1)
        return;
    painter.setClipRect(client);
    const Drawing* drawing = m_document ? &m_document->GetDrawing() : nullptr;
    if (!drawing || drawing->pageCount() == 0) {
        painter.fillRect(client, widget() ? widget()->palette().button() : QPalette().button());
        return;
    }
    // The page may have gone since it was chosen, so an index out of range falls back to the first
    // page. The test above has made sure there is one.
    if (m_page < 0 || m_page >= drawing->pageCount())
        m_page = 0;
    const DrawingPage& page = drawing->page(m_page);
    const ZRGC gc(client, {0, 0, page.width, page.height});
    painter.fillRect(client, QPalette().mid());
    // While painting is blocked only the background is drawn, and the document is told that a
    // repaint is still due.
    if (m_document->IsPaintBlocked()) {
        m_document->RepaintNeeded(true);
        return;
    }
    DrawingPainter().paintPage(painter, page, gc.WorldToDevice());
    if (m_zoomFrameShown) {
        // The area is kept in page coordinates and converted at each paint, so the mark stays
        // right when the pane is resized. Corners() puts the points in order, since the conversion
        // may turn an axis around.
        const QPointF a = gc.WCtoDC({m_mainViewArea.x1, m_mainViewArea.y1});
        const QPointF b = gc.WCtoDC({m_mainViewArea.x2, m_mainViewArea.y2});
        const QRect mark = Corners(a.toPoint(), b.toPoint()).adjusted(1, 1, 1, 1);
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(mark, Qt::white);
        painter.restore();
    }
    // The rubber band is drawn from the drag points, while the frame of frame mode is kept in
    // m_frame.
    if (m_dragging && !m_frameMode)
        DrawInvertedOutline(painter, Corners(m_start, m_current));
    if (m_frame)
        DrawInvertedOutline(painter, *m_frame);
}

// Without a gc, a document or a valid page, the old mark is left as it is. Callers that want it
// gone clear m_zoomFrameShown first.
void ZRBEView::UpdateZoomFrame(const ZRGC* gc) {
    if (!gc || !m_document || m_page < 0 || m_page >= m_document->GetDrawing().pageCount())
        return;
    const DrawingPage& page = m_document->GetDrawing().page(m_page);
    // The window set decides whether a mark is shown. On a page of 400 by 300 the limit is 60000:
    // a view of 300 by 250 covers 75000 and gets none, one of 200 by 150 covers 30000 and is
    // marked, using the area from GetWindow().
    m_mainViewArea = gc->GetWindowSet();
    // A view that shows most of the page needs no mark.
    if (page.width * page.height * 0.5 < m_mainViewArea.width() * m_mainViewArea.height()) {
        m_zoomFrameShown = false;
    } else {
        m_mainViewArea = gc->GetWindow();
        m_zoomFrameShown = true;
    }
    Invalidate();
}

void ZRBEView::OnActiveViewChanged(CZRView* view) {
    if (!isWindow())
        return;
    // The view and document pointers are kept and used later, so a null view has to be reported
    // before they go away.
    if (!view) {
        m_view = nullptr;
        m_document = nullptr;
        m_zoomFrameShown = false;
        Redraw();
        return;
    }
    const int page = view->GetParentPage();
    if (view == m_view && page == m_page)
        return;
    m_view = view;
    const ZRGC gc = view->GetGC();
    // Another view of the same page changes only the mark, so the immediate redraw is left out.
    if (view->GetDocument() == m_document && page == m_page) {
        m_zoomFrameShown = false;
        UpdateZoomFrame(&gc);
        return;
    }
    // Document and page must be set before UpdateZoomFrame(), which reads the page size from them.
    m_document = view->GetDocument();
    m_page = page;
    UpdateZoomFrame(&gc);
    Redraw();
}

void ZRBEView::OnViewZoomChanged(const ZRGC* gc) {
    // Cleared first, so that no old mark remains if UpdateZoomFrame() returns early, as it does
    // for a null gc.
    m_zoomFrameShown = false;
    Invalidate();
    UpdateZoomFrame(gc);
}

void ZRBEView::ZoomMainView(const QRect& client) {
    if (!m_document || m_page < 0 || m_page >= m_document->GetDrawing().pageCount())
        return;
    const DrawingPage& page = m_document->GetDrawing().page(m_page);
    // The same mapping as in Paint(), so the rectangle picked on screen matches the drawing below
    // it.
    const ZRGC gc(Client(), {0, 0, page.width, page.height});
    const DrawingPoint a = gc.DCtoWC(client.topLeft()), b = gc.DCtoWC(client.bottomRight());
    const ZRRect world = ZRRect{a.x, a.y, b.x, b.y}.normalized();
    // The command sent below carries no coordinates, so the rectangle has to be stored before it.
    set_next_zoom(world.x1, world.y2, world.x2, world.y1);
    if (ui::Window* main = ui::mainWindow())
        main->send(ui::msg::Command, kZoomToNextWindow);
}

// Takes the size of the dragged rectangle for later frames and double clicks. If a side is zero or
// there is no view, the proportions are left as dragged.
void ZRBEView::SetHalfSizeFromRubberBand(QPoint end) {
    int width = std::abs(end.x() - m_start.x()), height = std::abs(end.y() - m_start.y());
    // Kept to the view's proportions; the view's size is read as numbers, not divided as integers.
    const QRect viewClient = m_view ? m_view->GetGC().Client() : QRect();
    if (width && height && !viewClient.isEmpty()) {
        // The side that is too short is lengthened and the other stays. A drag of 100 by 50 for a
        // view of 800 by 200 gives d = 8 and e = 4, so the width becomes 200. For a view of 400 by
        // 400, d = 4 and e = 8, so the height becomes 100.
        const double d = double(viewClient.width()) / width, e = double(viewClient.height()) / height;
        if (d > e)
            width = int(width * (d / e));
        else
            height = int(height / (d / e));
    }
    // Halves are rounded up, so a side of 5 gives 3 and a side of 1 does not vanish.
    m_half = QSize((width + 1) / 2, (height + 1) / 2);
}

void ZRBEView::OnMouseMove(QPoint at) {
    if (!m_frameMode) {
        if (m_dragging) {
            m_current = at;
            Invalidate();
        }
        return;
    }
    // Leaving the canvas ends the drag as well, so coming back with the button still down moves
    // the frame without zooming.
    if (!Inside(at)) {
        m_tracking = false;
        m_dragging = false;
        ShowFrame(std::nullopt);
        Capture(false);
        return;
    }
    if (!m_tracking) {
        m_tracking = true;
        Capture(true);
    }
    // ShowFrame() sets m_frame, which is why it can be dereferenced below. While the button is
    // down, each move zooms the main view again.
    ShowFrame(AroundPoint(at));
    if (m_dragging)
        ZoomMainView(*m_frame);
}

void ZRBEView::OnLButtonDown(QPoint at) {
    if (!Inside(at))
        return;
    // In frame mode the press itself zooms, with no need to move or release.
    if (m_frameMode) {
        m_dragging = true;
        ShowFrame(AroundPoint(at));
        ZoomMainView(*m_frame);
        return;
    }
    if (m_dragging)
        return;
    m_dragging = true;
    m_start = m_current = at;
    // Keeps the release coming here even if the pointer has left the canvas by then.
    Capture(true);
    Invalidate();
}

void ZRBEView::OnLButtonUp(QPoint at) {
    // The press and the moves have already zoomed, so the release only ends the drag.
    if (m_frameMode) {
        m_dragging = false;
        ShowFrame(AroundPoint(at));
        return;
    }
    if (!m_dragging)
        return;
    m_dragging = false;
    Capture(false);
    Invalidate();
    // A plain click or a straight line spans no area: from (10,10) to (10,40) the width is zero,
    // so neither the zoom nor the half size changes.
    if (at.x() == m_start.x() || at.y() == m_start.y())
        return;
    ZoomMainView(Corners(m_start, at));
    SetHalfSizeFromRubberBand(at);
}

// The first click of the pair has started and ended an empty drag without zooming. The rectangle
// has the half size left by the last rubber band or by the arrow keys.
void ZRBEView::OnLButtonDblClk(QPoint at) {
    if (!m_frameMode && Inside(at))
        ZoomMainView(AroundPoint(at));
}

void ZRBEView::OnRButtonDown(QPoint at) {
    if (m_dragging)
        return;
    // The mouse is let go before the menu opens, or the canvas would go on receiving its input.
    // Tracking starts again with the next move in frame mode.
    m_tracking = false;
    Capture(false);
    if (m_frameMode)
        ShowFrame(std::nullopt);
    if (g_birdsEye && widget())
        g_birdsEye->OnContextMenu(widget()->mapToGlobal(at));
}

bool ZRBEView::OnKeyDown(int key) {
    if (!m_frameMode || m_dragging || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    // Up adds one pixel on each side, so the frame grows by two in width and height. Down takes
    // the same away, but stops once either half size is 1. The key then still counts as handled.
    const int step = key == Qt::Key_Up ? 1 : (m_half.width() > 1 && m_half.height() > 1 ? -1 : 0);
    m_half += QSize(step, step);
    // The visible frame is changed by the same step, so it matches AroundPoint() without waiting
    // for a mouse move.
    if (m_frame)
        m_frame = m_frame->adjusted(-step, -step, step, step);
    ShowFrame(m_frame);
    return true;
}

// Leaves frame mode and also takes away the frame and the mouse grab, which would otherwise stay
// until some later event.
void ZRBEView::StopFrameTracking() {
    if (m_tracking) {
        m_tracking = false;
        ShowFrame(std::nullopt);
        Capture(false);
    }
    m_frameMode = false;
}

// The pane window.

ZRBEV::ZRBEV() {
    g_birdsEye = this;
    BuildMessageMap();
}

ZRBEV::~ZRBEV() {
    // If a newer pane has registered itself meanwhile, destroying this one must not remove it.
    if (g_birdsEye == this)
        g_birdsEye = nullptr;
}

ZRBEV* GetBirdsEyeView() {
    return g_birdsEye;
}

void ZRBEV::BuildMessageMap() {
    ui::MessageMap& map = messageMap();
    // The view is created along with the pane, and -1 reports that this failed.
    map.onMessage(ui::msg::Create, [this](const ui::Message&) {
        return m_view.Create(this) ? ui::LResult{0} : ui::LResult{-1};
    });
    // Sizes pass down in steps: the pane resizes the view's widget, and the view's own size
    // handler resizes the canvas.
    map.onMessage(ui::msg::Size, [this](const ui::Message& m) {
        if (m_view.widget() && widget())
            m_view.widget()->setGeometry(widget()->rect());
        return defaultHandling(m);
    });
    // The pane is looked up by its id at each command, so nothing happens when there is no docking
    // manager or no such pane.
    map.onCommand(kShowPane, [](unsigned) {
        if (ui::DockingPaneManager* panes = ui::mainDockingPanes())
            if (ui::DockingPane* pane = panes->findPane(kPaneId))
                panes->showPane(pane, true);
    });
    map.onCommand(kClosePane, [](unsigned) {
        if (ui::DockingPaneManager* panes = ui::mainDockingPanes())
            if (ui::DockingPane* pane = panes->findPane(kPaneId))
                panes->closePane(pane);
    });
    // Settings and mode changes are ignored during a drag, because the two modes end a drag in
    // different ways.
    map.onCommand(kSettings, [this](unsigned) {
        if (!m_view.IsDragging())
            OnSettings();
    });
    map.onCommand(kFrameMode, [this](unsigned) {
        if (!m_view.IsDragging())
            m_view.SetFrameMode(true);
    });
    map.onCommand(kRubberBandMode, [this](unsigned) {
        if (!m_view.IsDragging())
            m_view.StopFrameTracking();
    });
    map.onCommand(kRedraw, [this](unsigned) { m_view.Redraw(); });
    for (unsigned id : {kShowPane, kClosePane, kSettings, kFrameMode, kRubberBandMode, kRedraw})
        map.onUpdate(id, [this](ui::CommandUpdate& u) {
            u.enable(true);
            if (u.id() == kFrameMode || u.id() == kRubberBandMode) {
                u.setRadio(true);
                // The two modes behave as a radio pair. In frame mode the frame entry compares
                // true with true and is checked, while the rubber band entry compares false with
                // true and is not.
                u.setCheck((u.id() == kFrameMode) == m_view.IsFrameMode() ? 1 : 0);
            }
        });
}

void ZRBEV::OnSettings() {
    // The dialog edits these local copies, so leaving it with a result other than 1 changes
    // nothing in the view. rubberBand is the reverse of frame mode and is turned back at the end.
    int redraw = m_view.RedrawSetting();
    int rubberBand = m_view.IsFrameMode() ? 0 : 1;
    const std::vector<WinsetpItem> items = {
        {WinsetpItem::Choice, kRedrawText, kNoRedrawText, &redraw, 1, ZRBEView::kRedrawIgnored},
        {WinsetpItem::Choice, kRubberBandText, kFrameText, &rubberBand, 1, 0},
    };
    if (winsetp(kSettingsDialog, QString(), items) != 1)
        return;
    m_view.SetRedrawSetting(redraw);
    m_view.SetFrameMode(!rubberBand);
}

// False means the point is outside the pane and no menu was shown. This window is passed along
// with the menu, and its message map holds the handlers for the pane's commands.
bool ZRBEV::OnContextMenu(QPoint screen) {
    if (!widget() || !widget()->rect().contains(widget()->mapFromGlobal(screen)))
        return false;
    CZRContextMenu menu;
    menu.InitMenu(kMenuId);
    if (OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application())
        proxy->TrackPopupMenu(&menu, 0, screen.x(), screen.y(), this, nullptr, nullptr, nullptr, nullptr, 0);
    return true;
}

void ZRBEV::DoPropExchange(ui::PropExchange* exchange, ui::DockingPane*) {
    if (!exchange)
        return;
    // The same calls serve loading and saving, so the variables start with the current values to
    // be saved. The last arguments are the defaults: rubber band mode, and redrawing that follows.
    bool frameMode = m_view.IsFrameMode();
    int redraw = m_view.RedrawSetting();
    exchange->exchange(QStringLiteral("ZRBEView_Mode"), frameMode, false);
    exchange->exchange(QStringLiteral("ZRBEView_Redraw"), redraw, ZRBEView::kRedrawFollows);
    // When saving, the view must stay as it is. When loading, a stored redraw value other than
    // kRedrawIgnored becomes kRedrawFollows.
    if (exchange->isLoading()) {
        m_view.SetFrameMode(frameMode);
        // Only the two settings the dialog offers.
        m_view.SetRedrawSetting(redraw == ZRBEView::kRedrawIgnored ? redraw : ZRBEView::kRedrawFollows);
    }
}
