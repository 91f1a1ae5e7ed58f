#include "library/draw_menu_wnd.h"

#include "kernel_api/window_messages.h"
#include "library/ws_splitter_wnd.h"
#include "platform/core/texts.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr unsigned kStrDrawingMenu = 12605;
constexpr unsigned kSplitterId = 0xE900 - 1;
} // namespace

CDrawMenuWnd::CDrawMenuWnd() = default;

CDrawMenuWnd::~CDrawMenuWnd() {
    // The splitter goes first: its last notices must find this window whole.
    m_splitter.reset();
}

bool CDrawMenuWnd::EnsureSplitter() {
    if (m_splitter)
        return true;
    if (!widget())
        return false;
    auto splitter = std::make_unique<CWSSplitterWnd>();
    splitter->libraryWindows = 1;
    if (!splitter->Create(this, kSplitterId))
        return false;
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter->widget());
    m_splitter = std::move(splitter);
    return true;
}

int CDrawMenuWnd::SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options) {
    if (!EnsureSplitter())
        return 0;
    if (QWidget* w = widget(); w && w->layout())
        w->layout()->activate();
    const bool bound = m_splitter->wsGroup != nullptr;
    const int result = m_splitter->SetWorkspaceGroup(group, options);
    if (result == 0 && bound) {
        m_splitter->ClearContent();
        const QString title = platform::LoadText(kStrDrawingMenu);
        setText(title.isEmpty() ? QStringLiteral("Drawing Menu") : title);
    }
    return result;
}

bool CDrawMenuWnd::HasTree() const {
    return m_splitter && m_splitter->treeListPane && m_splitter->treeListPane->Tree().isWindow();
}

CWSGTreeCtrl* CDrawMenuWnd::Tree() const {
    return m_splitter && m_splitter->treeListPane ? &m_splitter->treeListPane->Tree() : nullptr;
}

void CDrawMenuWnd::SaveTreeState() {
    if (!HasTree())
        return;
    // The tree writes its section afresh, "SelectList" of the list with it: the list's folder is
    // read before and written again after.
    CWSGListCtrl& list = m_splitter->treeListPane->List();
    const ui::TreeItem folder = list.LoadSelectionPath();
    m_splitter->treeListPane->Tree().SaveExpandedState();
    list.SaveSelectionPath(folder);
}

bool CDrawMenuWnd::OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) {
    // The container routes to the shown view first, then the splitter takes the rest.
    if (m_splitter && m_splitter->treeListPane && m_splitter->treeListPane->OnCmdMsg(id, code, update, query))
        return true;
    if (m_splitter && m_splitter->OnCmdMsg(id, code, update, query))
        return true;
    return Window::OnCmdMsg(id, code, update, query);
}

bool CDrawMenuWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    // The browser's notices for the pane reach its container.
    if (g_wmWSViewCmd && m.id == g_wmWSViewCmd && m_splitter && m_splitter->treeListPane) {
        result = m_splitter->treeListPane->send(m.id, m.wParam, m.lParam, m.payload);
        return true;
    }
    return Window::OnWndMsg(m, result);
}
