/*
 * Keeps a stack of property pages per document and fits the top page of the current one into the
 * docking pane. PushPage and PopPage change a stack at once, but record what should happen to the
 * pane as bits in m_layoutFlags through RequestLayout. DoLayout later consumes those bits, places
 * and shows header and page, and posts LayoutDone. Size and show messages come back into the same
 * state, so m_inLayout and JustLaidOut mark the changes a layout makes itself.
 */
#include "panels/property_window.h"

#include "kernel_api/documents/dock_form_view.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/view.h"

#include <QDockWidget>
#include <QWidget>

#include <algorithm>

using namespace propwnd;

namespace {

constexpr int kMaxSide = 32000;
constexpr int kGap = 2; // between the header and the page

CPropWnd* g_propWnd = nullptr;

void Show(ui::Window* window, bool visible) {
    if (window && window->widget())
        window->widget()->setVisible(visible);
}

QSize Clamp(QSize size) {
    return size.boundedTo({kMaxSide, kMaxSide});
}

// The active view of a document, null when it has none in front.
ui::View* ActiveViewOf(CVek32Doc* document) {
    auto* frame = dynamic_cast<ui::MdiFrameWindow*>(ui::mainWindow());
    ui::MdiChildWindow* child = frame ? frame->activeChild() : nullptr;
    ui::View* view = child ? child->activeView() : nullptr;
    return view && document && view->document() == document ? view : nullptr;
}

} // namespace

CPropWnd::CPropWnd() {
    g_propWnd = this;
}

CPropWnd::~CPropWnd() {
    if (g_propWnd == this)
        g_propWnd = nullptr;
}

CPropWnd* GetPropWnd() {
    return g_propWnd;
}

ui::DockingPane* CPropWnd::GetPropertiesPane() {
    ui::DockingPaneManager* panes = ui::mainDockingPanes();
    return panes ? panes->findPane(PaneId) : nullptr;
}

bool CPropWnd::IsFloatingAlone() const {
    const ui::DockingPane* pane = GetPropertiesPane();
    return pane && pane->isFloating() && pane->manager()->tabSiblings(pane).empty();
}

bool CPropWnd::IsPaneClosed() const {
    const ui::DockingPane* pane = GetPropertiesPane();
    return !pane || pane->isClosed();
}

ui::DockingPane* CPropWnd::GetSelectedPane() const {
    const ui::DockingPane* pane = GetPropertiesPane();
    return pane ? pane->manager()->selectedPane(pane) : nullptr;
}

// Gives the key under which pages are filed, so that pushes and lookups reach the same stack: null
// stands for the active document, and a document with another in edit yields the edited one.
// Without an active document the key is null.
CVek32Doc* CPropWnd::GetPageDocument(CVek32Doc* document) const {
    if (!document)
        document = ZRGetActiveDoc();
    if (!document)
        return nullptr;
    const CVek32Doc::EditParams* edit = document->GetEditParams();
    return edit && edit->edited ? edit->edited : document;
}

const std::vector<PropWndPageEntry>* CPropWnd::Stack(CVek32Doc* document) const {
    const auto it = m_stacks.find(document);
    return it == m_stacks.end() ? nullptr : &it->second;
}

CBaseDockFormView* CPropWnd::GetTopPage() const {
    const auto* stack = Stack(GetPageDocument());
    return stack && !stack->empty() ? stack->back().page : nullptr;
}

ui::Window* CPropWnd::GetTopHeaderWnd() const {
    const auto* stack = Stack(GetPageDocument());
    return stack && !stack->empty() ? stack->back().header : nullptr;
}

// Show and hide replace each other, so the latest wins: with flags 5 (Pending, HidePane), a call
// with ShowPane gives (5 & ~6) | 2 = 3. Showing also cancels a return to the previous pane. A call
// with 0 makes a layout due and leaves earlier wishes standing.
int CPropWnd::RequestLayout(int flags) {
    if (flags & (ShowPane | HidePane))
        m_layoutFlags = (m_layoutFlags & ~(ShowPane | HidePane)) | (flags & (ShowPane | HidePane));
    if (flags & ShowPane) {
        m_shown = true;
        m_layoutFlags &= ~PreviousBack;
    } else if (flags & PreviousBack) {
        m_layoutFlags |= PreviousBack;
    }
    m_layoutFlags |= Pending;
    return flags & ShowPane;
}

// Gives a rough position until DoLayout runs, and shows nothing. In a client 200 high with a
// header of 30, the page starts at 30 + 2 = 32 and is 199 - 32 + 1 = 168 high.
void CPropWnd::Place(const PropWndPageEntry& entry) const {
    if (!widget())
        return;
    QRect client = widget()->rect();
    if (IsFloatingAlone() && !m_floatingSize.isEmpty())
        client.setSize(m_floatingSize);
    int top = client.top();
    if (entry.header && entry.header->widget()) {
        entry.header->widget()->move(client.topLeft());
        top += entry.header->widget()->height() + kGap;
    }
    if (entry.page && entry.page->widget())
        entry.page->widget()->setGeometry(client.left(), top, client.width(),
                                          std::max(0, client.bottom() - top + 1));
}

void CPropWnd::PushPage(CBaseDockFormView* page, CVek32Doc* document, bool show) {
    if (!page || !widget())
        return;
    std::vector<PropWndPageEntry>& stack = m_stacks[GetPageDocument(document)];
    if (!stack.empty() && stack.back().page == page)
        return;
    // The mode decides what popping this page does to the pane: 0, hide, if the pane had to be
    // brought forward for it. Otherwise it comes from m_showMode, which popping the last page
    // leaves set until the next layout. A page pushed in between finds the pane still in front,
    // yet inherits the 0 and hides it in its turn.
    int mode = m_showMode;
    if (show) {
        const ui::DockingPane* pane = GetPropertiesPane();
        const bool inFront = pane && !pane->isClosed() && (pane->isFloating() || GetSelectedPane() == pane);
        if (!inFront)
            mode = 0;
    }
    if (!stack.empty()) {
        Show(stack.back().page, false);
        Show(stack.back().header, false);
    }
    // Qt hides a widget when its parent changes, so the page stays unseen until DoLayout shows it.
    if (page->widget())
        page->widget()->setParent(widget());
    PropWndPageEntry entry{page->CreateTopWindow(this), page, nullptr, mode};
    stack.push_back(entry);
    Place(entry);
    RequestLayout(show && m_autoShow ? ShowPane : 0);
}

// The page must not be null, which PushPage ensures. Both callers take the entry off its stack
// first, so code run during the destruction cannot reach it through GetTopPage.
void CPropWnd::Release(const PropWndPageEntry& entry) {
    if (entry.page->IsToBeDestroyed()) {
        if (entry.header)
            entry.header->destroyWindow();
        entry.page->destroyWindow();
        return;
    }
    Show(entry.header, false);
    Show(entry.page, false);
    entry.page->ResetParams();
}

void CPropWnd::PopPage() {
    CVek32Doc* document = GetPageDocument();
    const auto it = m_stacks.find(document);
    if (it == m_stacks.end() || it->second.empty())
        return;
    std::vector<PropWndPageEntry>& stack = it->second;
    const PropWndPageEntry entry = stack.back();
    // Mode -1 asks for nothing, 0 for hiding, other values for showing. Mode 0 with another pane
    // remembered gives 4 | 8 = 12: hide this pane and bring the other back.
    int flags = entry.showMode == -1 ? 0 : entry.showMode == 0 ? HidePane : ShowPane;
    if (entry.previousPane && entry.previousPane->id() != PaneId && entry.showMode != 1) {
        flags |= PreviousBack;
        m_previousPane = entry.previousPane;
    }
    if (stack.size() == 1)
        m_showMode = entry.showMode;
    stack.pop_back();
    Release(entry);
    if (stack.empty())
        m_stacks.erase(it);
    else
        Place(stack.back());
    m_shown = false;
    // With automatic showing off the pane is left as it is, but the page now on top is still
    // hidden and needs a layout to appear.
    RequestLayout(m_autoShow ? flags : 0);
}

void CPropWnd::OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) {
    if (previous == current)
        return;
    if (previous && previous->IsFlagSet(CVek32Doc::kFlagNeverActive) && m_stacks.count(previous)) {
        RemoveDocumentPages(previous);
        return;
    }
    // Lower pages were hidden when others were pushed over them, so hiding the top is enough.
    // Pages that outlive their entry are reset here and get their document again when it returns.
    if (const auto* stack = Stack(previous); stack && !stack->empty()) {
        Show(stack->back().page, false);
        Show(stack->back().header, false);
        for (const PropWndPageEntry& entry : *stack)
            if (!entry.page->IsToBeDestroyed())
                entry.page->ResetParams();
    }
    if (const auto* stack = Stack(current); stack && !stack->empty()) {
        for (const PropWndPageEntry& entry : *stack)
            if (!entry.page->IsToBeDestroyed())
                entry.page->SetDocument(current);
        Show(stack->back().header, true);
        Show(stack->back().page, true);
    }
    m_shown = false;
    RequestLayout(0);
}

// The stack leaves the map before its pages are released, from the top down, so calls back into
// this window find none of them.
void CPropWnd::RemoveDocumentPages(CVek32Doc* document) {
    const auto it = m_stacks.find(document);
    if (it == m_stacks.end())
        return;
    std::vector<PropWndPageEntry> stack = std::move(it->second);
    m_stacks.erase(it);
    for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry)
        Release(*entry);
}

// Entries hold plain pointers to panes; without this a later PopPage would call id() on a pane
// that is gone.
void CPropWnd::OnPaneDestroyed(ui::DockingPane* pane) {
    if (m_previousPane == pane)
        m_previousPane = nullptr;
    for (auto& [document, stack] : m_stacks)
        for (PropWndPageEntry& entry : stack)
            if (entry.previousPane == pane)
                entry.previousPane = nullptr;
}

bool CPropWnd::IsCollapsedInOwnFrame(const ui::DockingPane* pane) const {
    return pane && pane->isFloating() && pane->isCollapsed();
}

void CPropWnd::ShowPaneForLayout(ui::DockingPane* pane) {
    if (pane && !pane->isAutoHidden() && !IsCollapsedInOwnFrame(pane))
        pane->manager()->showPane(pane, false);
}

void CPropWnd::FitFloatingFrame(QSize minimum, QSize maximum, QSize wanted) {
    ui::DockingPane* pane = GetPropertiesPane();
    if (!pane || !pane->isFloating() || pane->isCollapsed())
        return;
    pane->setMinTrackSize(minimum);
    pane->setMaxTrackSize(Clamp(maximum));
    QDockWidget* frame = pane->dock();
    // What the frame adds around its client (the caption and borders).
    const QSize chrome = widget() ? frame->size() - widget()->size() : QSize(0, 0);
    // The arguments are client sizes, but resize() takes the frame's. A frame of 210 x 330 around
    // a client of 200 x 300 adds 10 x 30, so a wanted 180 x 250 becomes 190 x 280. The maximum is
    // applied last and wins over a larger minimum.
    const QSize frameMinimum = minimum + chrome;
    const QSize size = (wanted + chrome).expandedTo(frameMinimum).boundedTo(Clamp(maximum + chrome));
    frame->resize(size);
    frame->update();
}

void CPropWnd::DoLayout() {
    if (!(m_layoutFlags & Pending))
        return;
    ui::DockingPane* pane = GetPropertiesPane();
    if (!pane || !widget())
        return; // tried again at the next idle pass
    pane->setMinTrackSize({0, 0});
    pane->setMaxTrackSize({kMaxSide, kMaxSide});
    m_showMode = -1;
    // Cleared before header and page are placed, so a request that arrives meanwhile sets it again
    // and is not lost.
    m_layoutFlags &= ~Pending;
    m_shown = false;
    if (m_layoutFlags & PreviousBack) {
        m_layoutFlags &= ~PreviousBack;
        if (m_previousPane && m_previousPane != pane)
            ShowPaneForLayout(m_previousPane);
    }
    const bool alone = IsFloatingAlone();
    // m_autoCloseAllowed is false after the pane was shown from outside a layout, and a hide
    // request then leaves it open. A docked or tabbed pane is not closed either.
    const bool closing = (m_layoutFlags & (ShowPane | HidePane)) == HidePane && m_autoCloseAllowed;
    if (alone && closing)
        pane->manager()->closePane(pane);

    CVek32Doc* document = GetPageDocument();
    auto it = m_stacks.find(document);
    PropWndPageEntry* top = it != m_stacks.end() && !it->second.empty() ? &it->second.back() : nullptr;
    const QString untitled = ZRGetMessage(MsgUntitled);
    if (top) {
        const QString title = top->page->Caption().isEmpty() ? untitled : top->page->Caption();
        pane->setTitle(title);
        pane->setTabCaption(title);
        QWidget* header = top->header ? top->header->widget() : nullptr;
        const QSize headerSize = header ? header->sizeHint() : QSize(0, 0);
        if (m_autoSize && alone && !closing) {
            // Resizing the frame sends size messages back here. OnSize ignores them while this is
            // set, so m_floatingSize keeps the size from before the fit.
            m_inLayout = true;
            const QSize pageMin = top->page->GetBestSize({0, 0});
            const QSize pageMax = top->page->GetBestSize({kMaxSide, kMaxSide});
            const QSize minimum(std::max(headerSize.width(), pageMin.width()),
                                headerSize.height() + pageMin.height());
            const QSize maximum = Clamp(
                {std::max(headerSize.width(), pageMax.width()), headerSize.height() + pageMax.height()});
            // With room for 200 x 300 and a header of 150 x 30, the page is asked to fit 200 x
            // 270. If it answers 180 x 200, the wanted client is 180 x 230, passed on as 182 x
            // 235.
            const QSize room = m_floatingSize.isEmpty() ? widget()->size() : m_floatingSize;
            QSize wanted =
                top->page->GetBestSize({room.width(), std::max(0, room.height() - headerSize.height())});
            wanted = {std::max(wanted.width(), headerSize.width()), wanted.height() + headerSize.height()};
            FitFloatingFrame(minimum + QSize(2, 5), maximum + QSize(2, 5), wanted + QSize(2, 5));
            m_inLayout = false;
        }
        QRect area = widget()->rect();
        if (header)
            area.adjust(0, kGap, -kGap, 0);
        const QSize pageWanted =
            top->page->GetBestSize({area.width(), std::max(0, area.height() - headerSize.height() - kGap)});
        const int totalHeight = pageWanted.height() + headerSize.height() + kGap;
        const ui::DockDirection side = pane->manager()->dockSide(pane);
        const bool expanded = top->page->IsExpandedFormView();
        int headerLeft = area.left(), pageLeft = area.left(), offsetY = 0;
        int pageWidth = area.width();
        // Alone in its frame, the page takes the full width. At the left or right, or tabbed in a
        // floating frame, a narrower page is centred across unless it is expanded. Elsewhere
        // header and page are centred down the area: 120 wanted out of 200 gives an offset of 40.
        if (alone) {
            if (headerSize.width() < area.width())
                headerLeft += (area.width() - headerSize.width()) / 2;
        } else if (pane->isFloating() || side == ui::DockDirection::Left ||
                   side == ui::DockDirection::Right) {
            if (!expanded && pageWanted.width() < area.width()) {
                pageLeft += (area.width() - pageWanted.width()) / 2;
                pageWidth = pageWanted.width();
            }
            if (headerSize.width() < area.width())
                headerLeft += (area.width() - headerSize.width()) / 2;
        } else if (!expanded && totalHeight < area.height()) {
            offsetY = (area.height() - totalHeight) / 2;
        }
        int pageTop = area.top() + offsetY;
        if (header) {
            header->setGeometry(headerLeft, area.top() + offsetY, headerSize.width(), headerSize.height());
            header->show();
            pageTop += headerSize.height() + kGap;
        }
        if (QWidget* page = top->page->widget()) {
            const QRect rect(pageLeft, pageTop, pageWidth, std::max(0, area.bottom() - pageTop + 1));
            // Qt sends no resize for an unchanged geometry, so the page has to be told directly to
            // arrange its controls.
            if (page->geometry() == rect)
                top->page->RepositionClientControls();
            else
                page->setGeometry(rect);
            page->show();
        }
    } else {
        pane->setTitle(untitled);
        pane->setTabCaption(untitled);
        if (m_autoSize && alone && !closing && m_floatingSize.width() > 0 && m_floatingSize.height() > 0)
            FitFloatingFrame({0, 0}, {kMaxSide, kMaxSide}, m_floatingSize);
    }
    if (m_layoutFlags & ShowPane) {
        // Read before the pane is shown, as showing it may change the selection. If this pane was
        // already selected, the entry takes over m_previousPane, left by a page popped just
        // before, so the way back survives the change of pages.
        ui::DockingPane* selected = GetSelectedPane();
        ui::DockingPane* remember = m_autoShow && selected != pane ? selected : nullptr;
        ShowPaneForLayout(pane);
        if (top) {
            top->previousPane = remember ? remember : m_previousPane;
            m_previousPane = nullptr;
        }
    }
    // JustLaidOut stays set until the posted LayoutDone arrives; until then OnShowWindow does not
    // take a show or hide for one from outside.
    m_layoutFlags = (m_layoutFlags & ~(ShowPane | HidePane)) | JustLaidOut;
    post(LayoutDone);
    if (top)
        if (ui::View* view = ActiveViewOf(document))
            view->setFocus();
}

void CPropWnd::OnSize() {
    if (m_inLayout)
        return;
    if (IsFloatingAlone() && widget())
        m_floatingSize = widget()->size();
    RequestLayout(0);
    if (!IsFloatingAlone())
        DoLayout();
}

void CPropWnd::OnShowWindow(bool show) {
    m_shown = show;
    if (!(m_layoutFlags & (ShowPane | HidePane | JustLaidOut)))
        m_autoCloseAllowed = !show;
    // Hiding runs a pending layout at once, while m_previousPane still names the pane to go back
    // to; it is forgotten right after.
    if (!show)
        DoLayout();
    m_previousPane = nullptr;
    if (show)
        RequestLayout(0);
}

void CPropWnd::DoPropExchange(ui::PropExchange* exchange, ui::DockingPane*) {
    if (!exchange)
        return;
    exchange->exchange(QStringLiteral("PropWnd_AutoShow"), m_autoShow, true);
    exchange->exchange(QStringLiteral("PropWnd_AutoSize"), m_autoSize, true);
}

// The leading empty item separates these from the items before them. Automatic sizing is offered
// just when DoLayout would apply it.
void CPropWnd::AddContextMenuItems(std::vector<platform::PopupMenuItem>& items) {
    items.push_back({});
    items.push_back({ToggleAutoShow, ZRGetMessage(MsgAutoShow), true, m_autoShow});
    if (IsFloatingAlone())
        items.push_back({ToggleAutoSize, ZRGetMessage(MsgAutoSize), true, m_autoSize});
}

void CPropWnd::OnContextMenuCommand(unsigned id) {
    if (id == ToggleAutoShow) {
        m_autoShow = !m_autoShow;
    } else if (id == ToggleAutoSize) {
        m_autoSize = !m_autoSize;
        RequestLayout(0);
    }
}

bool CPropWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    switch (m.id) {
    case LayoutDone:
        m_layoutFlags &= ~JustLaidOut;
        result = 0;
        return true;
    case ui::msg::Size:
        OnSize();
        return false;
    case ui::msg::ShowWindow:
        OnShowWindow(m.wParam != 0);
        return false;
    case ui::msg::ContextMenu: {
        std::vector<platform::PopupMenuItem> items;
        AddContextMenuItems(items);
        items.erase(items.begin()); // no separator at the top of its own menu
        const auto* at = ui::payloadAs<QPoint>(m);
        const QPoint point = at ? *at : QPoint();
        OnContextMenuCommand(platform::CurrentUserInteraction().PopupMenu(
            {widget(), point.x(), point.y(), false, std::move(items)}));
        result = 0;
        return true;
    }
    case ui::msg::Command:
        if (const unsigned id = ui::loWord(m.wParam); id == ToggleAutoShow || id == ToggleAutoSize) {
            OnContextMenuCommand(id);
            result = 1;
            return true;
        }
        return ui::Window::OnWndMsg(m, result);
    default:
        return ui::Window::OnWndMsg(m, result);
    }
}
