/*
 * Shows one page of a drawing at a time on a canvas with optional rulers and page tabs, and turns
 * mouse positions into page points. GetGC derives the page-to-pixel mapping from the active page,
 * the zoom window and the canvas size; painting, rulers and mouse input all go through it. The
 * canvas sends presses as view messages, and OnWndMsg uses left presses to select elements while
 * no command runs. Fragment requests arrive there too and either insert at once or start a pick
 * that waits for a click. The canvas and tabs exist only after CreateView.
 */
#include "kernel_api/documents/zr_tab_view.h"

#include "kernel_api/workspace/ws_model.h"
#include "platform/ui/drag_drop.h"

#include "platform/ui/command_update.h"

#include "kernel_api/documents/fragment_insert.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/drawing/drawing_painter.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Room around the sheet, in pixels.
constexpr int kMargin = 12;
// The rulers' breadth, and the least room between two of their ticks, in pixels.
constexpr int kRulerSize = 18;
constexpr double kLeastTickSpacing = 6;

// A ruler along the canvas in page millimetres at the canvas's scale, numbered every ten ticks.
class PageRuler : public QWidget {
public:
    // The mapping is passed as a function and called at each paint, so a ruler follows zooming,
    // resizing and page changes without being told of them.
    PageRuler(Qt::Orientation orientation, std::function<QTransform()> worldToDevice, QWidget* parent)
        : QWidget(parent), m_orientation(orientation), m_worldToDevice(std::move(worldToDevice)) {
        if (orientation == Qt::Horizontal)
            setFixedHeight(kRulerSize);
        else
            setFixedWidth(kRulerSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().windowText().color());
        const bool horizontal = m_orientation == Qt::Horizontal;
        const QTransform toDevice = m_worldToDevice();
        bool invertible = false;
        const QTransform toWorld = toDevice.inverted(&invertible);
        const double perMm = horizontal ? std::abs(toDevice.m11()) : std::abs(toDevice.m22());
        if (!invertible || perMm <= 0)
            return;
        const double step = RulerTickStep(perMm, kLeastTickSpacing);
        const int length = horizontal ? width() : height();
        // The same length goes in for both axes because just the ruler's own coordinate is read
        // back. Taking the smaller and larger end below also covers an axis that runs against the
        // pixels, as page heights may.
        const QPointF from = toWorld.map(QPointF(0, 0)), to = toWorld.map(QPointF(length, length));
        const double first = std::min(horizontal ? from.x() : from.y(), horizontal ? to.x() : to.y());
        const double last = std::max(horizontal ? from.x() : from.y(), horizontal ? to.x() : to.y());
        // Counting whole steps instead of adding up the step keeps rounding errors from piling up
        // and makes the tests for every fifth and tenth tick exact. With first = 13 and step = 5,
        // ceil(2.6) gives i = 3, so the first tick stands at 15 mm.
        for (long i = std::lround(std::ceil(first / step)); i * step <= last; ++i) {
            const QPointF at = toDevice.map(QPointF(i * step, i * step));
            const int position = int(std::lround(horizontal ? at.x() : at.y()));
            // Integer division makes the ticks 18, 9 and 4 pixels long.
            const int tick = i % 10 == 0 ? kRulerSize : i % 5 == 0 ? kRulerSize / 2 : kRulerSize / 4;
            if (horizontal)
                painter.drawLine(position, kRulerSize - tick, position, kRulerSize);
            else
                painter.drawLine(kRulerSize - tick, position, kRulerSize, position);
            if (i % 10 == 0 && horizontal)
                painter.drawText(position + 2, kRulerSize / 2 + 2, QString::number(i * step));
        }
        painter.drawLine(horizontal ? rect().bottomLeft() : rect().topRight(), rect().bottomRight());
    }

private:
    Qt::Orientation m_orientation;
    std::function<QTransform()> m_worldToDevice;
};

// The canvas paints and takes the mouse through the view: presses, and moves with or without
// a button down.
class PageCanvas : public QWidget {
public:
    using MouseHandler = std::function<void(QMouseEvent*)>;
    PageCanvas(std::function<void(QPainter&)> paint, MouseHandler press, MouseHandler move, QWidget* parent)
        : QWidget(parent), m_paint(std::move(paint)), m_press(std::move(press)), m_move(std::move(move)) {
        setObjectName(QStringLiteral("PageCanvas"));
        setMinimumSize(64, 64);
        // Without tracking, Qt delivers moves only while a button is held, and a preview could not
        // follow the free pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        m_paint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override { m_press(event); }
    void mouseMoveEvent(QMouseEvent* event) override { m_move(event); }

private:
    std::function<void(QPainter&)> m_paint;
    MouseHandler m_press;
    MouseHandler m_move;
};

// The element a running command shows under the pointer.
constexpr int kPreviewColour = 0x808080 << 8;

constexpr unsigned kZoomToNextWindow = 1107;
// This is a distance on the page, so the same tolerance covers more pixels as the view zooms in.
constexpr double kPickTolerance = 3; // mm

OstrelServerAppProxy* Program() {
    return GlobalContainer::Instance().Application();
}

// Orange, as an RGB colour value (0x00BBGGRR shifted left by 8 bits).
constexpr int kSelectionColour = 0x0080FF << 8;

} // namespace

// A fragment waiting for the user to pick its place: a left click inserts it there, a right click
// gives it up.
class CZRTabView::FragmentPick : public ZRCmdMsg {
public:
    FragmentPick(CZRTabView& view, QString path) : m_view(view), m_path(std::move(path)) {}
    unsigned GetCommandID() const override { return fragment_request::Insert; }
    bool OnViewInput(CZRView*, const ui::Message& m) override {
        const auto* at = ui::payloadAs<ViewPoint>(m);
        const QString path = m_path;
        CZRTabView& view = m_view;
        // The view lets go of the command before ownership moves into the local, so it never
        // points to a destroyed pick. The local then keeps this object alive until the method
        // returns, and m_pick is already empty while the insertion runs.
        view.SetCommand(nullptr);
        auto self = std::move(view.m_pick); // ends with this call
        // A left press without a page point, or on another page, ends the pick just as a right
        // press does, with nothing inserted.
        if (m.id == ui::msg::LButtonDown && at && at->page == view.GetActivePage())
            view.InsertFragment(path, at->point);
        return true;
    }

private:
    CZRTabView& m_view;
    QString m_path;
};

CZRTabView::CZRTabView(CVek32Doc* document) : CZRView(document, true) {
    messageMap().onCommand(kZoomToNextWindow, [this](unsigned) { OnZoomToNextWindow(); });
    messageMap().onUpdate(kZoomToNextWindow, [](ui::CommandUpdate& u) { u.enable(true); });
    constexpr unsigned lastView = kViewListFirstCommand + kViewListMaxEntries - 1;
    messageMap().onCommand(kViewListFirstCommand, lastView,
                           [this](unsigned id) { ShowCachedView(int(id - kViewListFirstCommand)); });
    messageMap().onUpdate(kViewListFirstCommand, lastView, [this](ui::CommandUpdate& u) {
        const CVek32Doc* document = GetDocument();
        const int index = int(u.id() - kViewListFirstCommand);
        // The shorter of the two lists decides: with 10 menu entries and 3 cached views, indices 0
        // to 2 are enabled. ShowCachedView applies the same limits itself, as a command need not
        // pass through this update first.
        u.enable(document && index < std::min(GetViewEntryCount(), int(document->GetViewCache().size())));
    });
}

// The canvas takes library items dragged from the library browser: the program inserts a drawing
// at the drop point or opens the libraries.
class CZRTabView::LibraryDrop : public CWSGDragDropInterface {
public:
    explicit LibraryDrop(CZRTabView& view) : m_view(view) {}
    ui::DropEffect OnWSGDragEnter(const QMimeData&, unsigned, QPoint) override {
        // Entering decides nothing; the answer comes from OnWSGDragOver, which looks at what is
        // being dragged.
        return ui::DropEffect::None;
    }
    ui::DropEffect OnWSGDragOver(const QMimeData& data, unsigned, QPoint) override {
        const CClipObj& clip = WSClipObj();
        // The mime data only tells which kind is dragged, while the items themselves are read from
        // the shared clip object. The first format present decides alone: two dragged drawings are
        // refused even if libraries are listed as well. A drawing must come singly, libraries and
        // groups in any number above zero.
        const bool offered = data.hasFormat(QLatin1String(kDrawingsFormat))    ? clip.files.size() == 1
                             : data.hasFormat(QLatin1String(kLibrariesFormat)) ? !clip.libraries.empty()
                             : data.hasFormat(QLatin1String(kGroupsFormat))    ? !clip.groups.empty()
                                                                               : false;
        // A copy: the dragged drawing stays in its library.
        return offered ? ui::DropEffect::Copy : ui::DropEffect::None;
    }
    bool OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) override {
        OstrelServerAppProxy* program = Program();
        if (!program)
            return false;
        // The drop point is in canvas pixels but the program is given pixels of the view's widget.
        // They differ by the rulers when these are shown: canvas (10, 10) becomes (28, 28) with
        // rulers 18 pixels broad.
        const QPoint inView =
            m_view.widget() && m_view.Canvas() ? m_view.Canvas()->mapTo(m_view.widget(), point) : point;
        program->OnDropLibraryData(&data, int(effect), inView, &m_view);
        return true;
    }

private:
    CZRTabView& m_view;
};

// The pick is destroyed with this object's members, so the view must stop running it first. A
// different running command is left alone.
CZRTabView::~CZRTabView() {
    if (m_pick && GetCommand() == m_pick.get())
        SetCommand(nullptr);
}

bool CZRTabView::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    if (m.id == ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"))) {
        // The payload is a pointer that may be null. Such a request does nothing, yet the message
        // still counts as handled.
        if (const auto* request = ui::payloadAs<CFragmentPath*>(m); request && *request)
            OnFragmentRequest(unsigned(m.wParam), **request);
        result = 0;
        return true;
    }
    // Selecting does not use up the press: the message still goes on to the base class, unlike a
    // fragment request.
    if (m.id == ui::msg::LButtonDown && !GetCommand())
        if (const auto* at = ui::payloadAs<ViewPoint>(m))
            SelectAt(*at);
    return CZRView::OnWndMsg(m, result);
}

void CZRTabView::SelectAt(const ViewPoint& at) {
    CVek32Doc* document = GetDocument();
    if (!document || at.page != m_page || m_page >= document->GetDrawing().pageCount())
        return;
    // An id of zero means that nothing lies within the tolerance; the branches below rely on that.
    const ElementId picked = PickElement(document->GetDrawing().page(m_page), at.point, kPickTolerance);
    std::vector<ZRObjectID>& selection = document->GetStoreSelection();
    // A plain click replaces the selection, a shift click only adds to it. From {4}, a shift click
    // on 7 gives {4, 7}, a second one changes nothing, and a plain click on 7 gives {7}. Empty
    // space clears the selection unless shift is held, so a slightly missed shift click loses
    // nothing.
    if (picked && at.shiftHeld) {
        if (!document->IsSelected(picked))
            selection.push_back(picked);
    } else if (picked) {
        selection = {picked};
    } else if (!at.shiftHeld) {
        selection.clear();
    }
    // The selection belongs to the document and is edited in place through the reference, so other
    // windows on the same drawing must redraw too.
    document->UpdateAllViews();
    OstrelServerAppProxy* program = Program();
    // A shift click on empty space with elements still selected meets neither condition and leaves
    // the toolbar as it is.
    if (program && picked)
        program->ShowPopupToolbarForView(this);
    else if (program && selection.empty())
        program->HidePopupToolbar();
}

namespace {
// A PDM document's request names its document, whose local file the product gives.
CFragmentPath WithPdmFile(const CFragmentPath& request) {
    CFragmentPath resolved = request;
    // A path already given wins, and the lookup is made only for an empty path with a valid
    // handle. When the lookup throws, the fault is reported here and the caller still gets the
    // request back.
    if (resolved.fullPath.isEmpty() && resolved.cartulaHandle.notNull()) {
        try {
            ZRCartulaAPI::Instance().GetFileOfHandle(resolved.cartulaHandle, resolved.fullPath, 1);
        } catch (const ZRPDMExceptionProxy& fault) {
            fault.ReportError(0, 0);
        }
    }
    return resolved;
}
} // namespace

// The request is resolved before the switch, so each code works with the local file path. The
// caller's object is never changed.
void CZRTabView::OnFragmentRequest(unsigned code, const CFragmentPath& given) {
    const CFragmentPath request = WithPdmFile(given);
    switch (code) {
    case fragment_request::Selected:
        m_selectedFragment = request;
        break;
    case fragment_request::InsertSecond:
        InsertFragment(request.fullPath, std::nullopt);
        break;
    case fragment_request::DropOnView:
        // Placed by reference where it was dropped; off the page at the page's origin.
        InsertFragment(request.fullPath, PointOnPage(QPoint(request.pointX, request.pointY)), true);
        break;
    case fragment_request::Insert:
        // Coordinates (0, 0) stand for no point given and lead to the pick below, while (0, 5)
        // counts as a point. If a given point cannot be converted, nothing is inserted and no pick
        // starts.
        if ((request.pointX || request.pointY) && m_canvas) {
            if (const auto at = PointOnPage(QPoint(request.pointX, request.pointY)))
                InsertFragment(request.fullPath, at);
            break;
        }
        // A running command goes first; the fragment waits for its point.
        if (GetCommand() && GetCommand() != m_pick.get())
            break;
        m_pick = std::make_unique<FragmentPick>(*this, request.fullPath);
        SetCommand(m_pick.get());
        break;
    default:
        break;
    }
}

void CZRTabView::InsertFragment(const QString& path, std::optional<DrawingPoint> at, bool byReference) {
    CVek32Doc* document = GetDocument();
    QString problem;
    // The leading :: is needed because this method's own name hides the free function. Both
    // functions take the same arguments, so one pointer serves either way of inserting, and a
    // failure of either is shown with the text it left in problem.
    const auto insert = byReference ? &::PlaceFragment : &::InsertFragment;
    if (document && !insert(*document, m_page, path, at, &problem))
        platform::ShowMessageBox(problem, QString(), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Warning);
}

bool CZRTabView::CreateView(ui::DocChildFrame* frame) {
    if (!CZRView::CreateView(frame))
        return false;
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The canvas with a ruler above and one to its left, hidden until asked for.
    auto* ruled = new QGridLayout;
    ruled->setContentsMargins(0, 0, 0, 0);
    ruled->setSpacing(0);
    layout->addLayout(ruled, 1);
    // Drawing order is stacking order: the page, then annotation remarks, then selected elements,
    // then the preview on top. The page index is tested at each paint because the drawing may have
    // lost pages since the last one.
    m_canvas = new PageCanvas(
        [this](QPainter& painter) {
            const CVek32Doc* document = GetDocument();
            if (!document || m_page >= document->GetDrawing().pageCount())
                return;
            painter.setRenderHint(QPainter::Antialiasing);
            const DrawingPage& page = document->GetDrawing().page(m_page);
            const DrawingPainter drawingPainter;
            drawingPainter.paintPage(painter, page, WorldToDevice());
            // Visible annotations draw their remarks over the first page, where they were made.
            if (m_page == 0) {
                const QString folder = QFileInfo(document->GetPathName()).absolutePath();
                for (int i = 0; i < document->GetAnnotationCount(); ++i)
                    if (const Annotation* annotation = document->GetAnnotation(i);
                        annotation && annotation->GetItem().Visible)
                        for (const DrawingElement& remark : annotation->Remarks(folder))
                            drawingPainter.paintElement(painter, remark, WorldToDevice());
            }
            // The selection over it, in the highlight colour.
            for (DrawingElement element : page.elements)
                if (document->IsSelected(element.id)) {
                    // The loop takes each element by value, so the highlight colour is set on a
                    // copy and the drawing keeps its own.
                    element.style.colour = kSelectionColour;
                    drawingPainter.paintElement(painter, element, WorldToDevice());
                }
            // A preview made for another page stays stored but is not drawn here.
            if (m_preview && m_preview->page == m_page)
                drawingPainter.paintElement(painter,
                                            {0, {0, kPreviewColour, LineStyle::Dashed}, m_preview->geometry},
                                            WorldToDevice());
        },
        [this](QMouseEvent* event) {
            const auto at = PointAt(event->position().toPoint());
            if (!at)
                return;
            // Any button other than the right one is delivered as a left press.
            const ui::MsgId id =
                event->button() == Qt::RightButton ? ui::msg::RButtonDown : ui::msg::LButtonDown;
            ViewPoint pressed = *at;
            pressed.shiftHeld = event->modifiers().testFlag(Qt::ShiftModifier);
            send(id, 0, 0, pressed);
        },
        [this](QMouseEvent* event) {
            if (const auto at = PointAt(event->position().toPoint()))
                send(ui::msg::MouseMove, 0, 0, *at);
        },
        widget());
    m_libraryDrop = std::make_unique<LibraryDrop>(*this);
    m_libraryDrop->RegisterDropTarget(*this, m_canvas);
    const auto toDevice = [this] { return WorldToDevice(); };
    m_rulers = {new PageRuler(Qt::Horizontal, toDevice, widget()),
                new PageRuler(Qt::Vertical, toDevice, widget())};
    m_rulerCorner = new QWidget(widget());
    m_rulerCorner->setFixedSize(kRulerSize, kRulerSize);
    ruled->addWidget(m_rulerCorner, 0, 0);
    // Each ruler shares a grid track with the canvas, the horizontal one its column and the
    // vertical one its row. Ruler pixels therefore match canvas pixels, and the canvas's mapping
    // applies without an offset.
    ruled->addWidget(m_rulers[0], 0, 1);
    ruled->addWidget(m_rulers[1], 1, 0);
    ruled->addWidget(m_canvas, 1, 1);
    ShowRulers(false);
    m_tabs = new QTabBar(widget());
    m_tabs->setObjectName(QStringLiteral("PageTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    layout->addWidget(m_tabs);
    // The index is -1 when the last tab goes. An index equal to m_page means the page is already
    // shown, as when SetActivePage moves the tab after showing the page.
    QObject::connect(m_tabs, &QTabBar::currentChanged, m_canvas, [this](int index) {
        if (index >= 0 && index != m_page)
            ShowPage(index);
    });
    return true;
}

void CZRTabView::OnInitialUpdate() {
    m_page = 0;
    RebuildTabs();
    ReportActivation();
}

void CZRTabView::OnUpdate() {
    RebuildTabs();
    Repaint();
}

void CZRTabView::SetPreview(std::optional<ViewPreview> preview) {
    // Clearing a preview that is not there skips the repaint, which matters when it is asked for
    // on each mouse move.
    if (!preview && !m_preview)
        return;
    m_preview = std::move(preview);
    Repaint();
}

void CZRTabView::SetCursorId(int id) {
    CZRView::SetCursorId(id);
    if (!m_canvas)
        return;
    // The kernel's cursors by id; one this program has no picture for shows as the pick cursor.
    static const std::map<int, Qt::CursorShape> shapes = {
        {0, Qt::ArrowCursor}, {1005, Qt::CrossCursor}, {1006, Qt::PointingHandCursor}};
    const auto shape = shapes.find(id);
    m_canvas->setCursor(shape != shapes.end() ? shape->second : Qt::CrossCursor);
}

void CZRTabView::SetActivePage(int page) {
    const CVek32Doc* document = GetDocument();
    if (!document || page < 0 || page >= document->GetDrawing().pageCount())
        return;
    // The page is shown before the tab moves, so the tab's change signal finds m_page already
    // equal and does not show the page a second time.
    if (page != m_page)
        ShowPage(page);
    if (m_tabs)
        m_tabs->setCurrentIndex(page);
}

// Callers pass a valid page index, as it is not tested here. The zoom window belonged to the page
// being left, so dropping it shows the new page whole; the program is told last, when the view
// already answers for the new page.
void CZRTabView::ShowPage(int page) {
    m_page = page;
    m_zoom.reset();
    Repaint();
    if (OstrelServerAppProxy* program = Program())
        program->OnActiveViewChanged(this);
}

ZRGC CZRTabView::GetGC() const {
    const CVek32Doc* document = GetDocument();
    if (!document || !m_canvas || m_page >= document->GetDrawing().pageCount())
        return {};
    const QRect client = m_canvas->rect();
    if (m_zoom)
        return ZRGC(client, *m_zoom);
    // The whole page, a margin of pixels around it.
    const DrawingPage& page = document->GetDrawing().page(m_page);
    // The tighter direction sets the scale. For a canvas of 824 by 624 pixels and a page of 400 by
    // 300, both give 800 / 400 = 600 / 300 = 2, the margin is 12 / 2 = 6, and the window runs from
    // -6 to 406 and from -6 to 306.
    const double scale = std::min((client.width() - 2.0 * kMargin) / page.width,
                                  (client.height() - 2.0 * kMargin) / page.height);
    // A canvas of 24 pixels or less leaves no room between the margins; the scale is then zero or
    // negative and must not be divided by.
    const double margin = scale > 0 ? kMargin / scale : 0;
    return ZRGC(client, {-margin, -margin, page.width + margin, page.height + margin});
}

void CZRTabView::ZoomTo(const ZRRect& window) {
    // The corners may come in any order. A window without width or height is ignored and the
    // present zoom stays.
    const ZRRect shown = window.normalized();
    if (shown.width() <= 0 || shown.height() <= 0 || !GetDocument())
        return;
    m_zoom = shown;
    Repaint();
    // The mapping is taken after m_zoom is set, so the program sees the new window. It is a local,
    // and the pointer is good only during the call.
    const ZRGC gc = GetGC();
    if (OstrelServerAppProxy* program = Program())
        program->OnViewZoomChanged(&gc);
}

bool CZRTabView::ShowCachedView(int index) {
    const CVek32Doc* document = GetDocument();
    if (!document || index < 0 || index >= GetViewEntryCount())
        return false;
    // This local copy keeps the view below valid while SetActivePage and ZoomTo call out to the
    // program.
    const std::vector<CZRCachedView> cache = document->GetViewCache();
    if (index >= int(cache.size()))
        return false;
    const DrawingView& view = cache[std::size_t(index)].GetView();
    // The page must come first, because changing it resets the zoom that the next line sets.
    SetActivePage(view.page);
    ZoomTo({view.min.x, view.min.y, view.max.x, view.max.y});
    return true;
}

void CZRTabView::OnZoomToNextWindow() {
    double left = 0, top = 0, right = 0, bottom = 0;
    if (take_next_zoom(&left, &top, &right, &bottom))
        ZoomTo({left, bottom, right, top});
}

QTransform CZRTabView::WorldToDevice() const {
    return GetGC().WorldToDevice();
}

std::optional<DrawingPoint> CZRTabView::PointOnPage(QPoint screenPoint) const {
    if (!m_canvas)
        return std::nullopt;
    const auto at = PointAt(m_canvas->mapFromGlobal(screenPoint));
    return at && at->page == m_page ? std::optional(at->point) : std::nullopt;
}

// Maps the pixel back through the inverse of the painting transform, and gives no point when there
// is no page or the transform cannot be inverted. The result is not clipped: with the whole page
// shown, a pixel in the margin gives coordinates outside the sheet.
std::optional<ViewPoint> CZRTabView::PointAt(QPoint canvasPixel) const {
    const CVek32Doc* document = GetDocument();
    if (!document || m_page >= document->GetDrawing().pageCount())
        return std::nullopt;
    bool invertible = false;
    const QTransform toWorld = WorldToDevice().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QPointF world = toWorld.map(QPointF(canvasPixel));
    return ViewPoint{m_page, {world.x(), world.y()}};
}

void CZRTabView::RebuildTabs() {
    const CVek32Doc* document = GetDocument();
    if (!m_tabs || !document)
        return;
    const Drawing& drawing = document->GetDrawing();
    // Adding the first tab or removing the current one changes the current index. Unblocked, that
    // signal would reach ShowPage in the middle of the rebuild and drop the user's zoom.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > drawing.pageCount())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < drawing.pageCount(); ++i) {
        if (i < m_tabs->count())
            m_tabs->setTabText(i, drawing.page(i).name);
        else
            m_tabs->addTab(drawing.page(i).name);
    }
    // If page index 4 was active and 3 pages remain, index 2 becomes active. An empty drawing
    // gives 0, which is why other methods compare m_page with the page count before using it.
    if (m_page >= drawing.pageCount())
        m_page = std::max(0, drawing.pageCount() - 1);
    m_tabs->setCurrentIndex(m_page);
}

void CZRTabView::Repaint() {
    if (m_canvas)
        m_canvas->update();
    for (QWidget* ruler : m_rulers)
        if (ruler)
            ruler->update();
}

void CZRTabView::ShowRulers(bool shown) {
    m_rulersShown = shown;
    // The corner is hidden along with the rulers, so that their row and column shrink to nothing
    // and the canvas takes the space.
    for (QWidget* part : {m_rulers[0], m_rulers[1], m_rulerCorner})
        if (part)
            part->setVisible(shown);
}

void CZRTabView::OnShowRulers() {
    if (m_canvas)
        ShowRulers(!m_rulersShown);
}

void CZRTabView::OnUpdateShowRulers(CCmdUI* ui) const {
    ui->enable(m_canvas != nullptr);
    ui->setCheck(m_canvas && m_rulersShown ? 1 : 0);
}

// Takes the smallest step from a 1-2-5 series whose ticks stand far enough apart. At 0.5 pixels
// per millimetre and a least spacing of 6, a step of 10 gives 5 pixels and is refused, and 20
// gives 10 and is taken. Beyond the series the step is 10000, whatever the spacing.
double RulerTickStep(double pixelsPerMm, double leastSpacing) {
    for (double step :
         {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0})
        if (step * pixelsPerMm >= leastSpacing)
            return step;
    return 10000.0;
}

void CZRTabView::OnTabs() {
    if (!m_tabs)
        return;
    m_tabsShown = !m_tabsShown;
    // Only the bar's visibility changes; its tabs and current index live on, so pages can still be
    // switched by SetActivePage while it is hidden.
    m_tabs->setVisible(m_tabsShown);
}

void CZRTabView::OnUpdateTabs(CCmdUI* ui) const {
    ui->enable(m_tabs != nullptr);
    ui->setCheck(m_tabs && m_tabsShown ? 1 : 0);
}
