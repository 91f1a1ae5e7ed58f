#include "library/draw_menu_wnd.h"

#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/library_ids.h"
#include "library/ws_tree_ctrl.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

ui::MsgId ZRCommandMessage() {
    return ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"));
}

// The library a file node lies in: its parent library node's.
CZRLibrary* LibraryOfFile(const CWSGTreeCtrl& tree, const CWSGItemData& file) {
    const CWSGItemData* parent = tree.Record(tree.parentItem(file.treeItem));
    return parent ? parent->LibraryOf() : nullptr;
}

} // namespace

CDrawMenuWnd::CDrawMenuWnd() {
    messageMap().onCommand(wscmd::Open, [this](unsigned) { SendFragmentRequest(fragment_request::Open); });
    messageMap().onCommand(wscmd::Insert,
                           [this](unsigned) { SendFragmentRequest(fragment_request::Insert); });
    messageMap().onCommand(wscmd::InsertSecond,
                           [this](unsigned) { SendFragmentRequest(fragment_request::InsertSecond); });
}

CDrawMenuWnd::~CDrawMenuWnd() {
    // The tree goes first: its last notices must find this window whole.
    m_tree.reset();
}

void CDrawMenuWnd::EnsureTree() {
    if (m_tree || !widget())
        return;
    auto tree = std::make_unique<CWSGTreeCtrl>();
    if (!tree->Create(this, libraryid::TreeControlId))
        return;
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree->widget());
    m_tree = std::move(tree);
}

int CDrawMenuWnd::SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options) {
    m_group = group;
    m_options = options;
    EnsureTree();
    if (!m_tree)
        return 0;
    m_tree->SetViewParam(options);
    m_tree->SetWorkspaceGroup(group);
    return 1;
}

bool CDrawMenuWnd::HasTree() const {
    return m_tree && m_tree->isWindow();
}

void CDrawMenuWnd::SaveTreeState() {
    if (HasTree())
        m_tree->SaveExpandedState();
}

bool CDrawMenuWnd::OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) {
    // The tree first, as the container would route them.
    if (m_tree && m_tree->OnCmdMsg(id, code, update, query))
        return true;
    return Window::OnCmdMsg(id, code, update, query);
}

bool CDrawMenuWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    if (g_wmWSViewCmd && m.id == g_wmWSViewCmd) {
        result = 1;
        switch (m.wParam) {
        case wsview::SelectionChanged:
            OnSelectionChanged();
            break;
        case wsview::WorkspacesChanged:
            if (m_tree)
                m_tree->Rebuild(true);
            break;
        default:
            if (m_tree && m.wParam >= wsview::MovePasted && m.wParam <= wsview::LibraryContentChanged)
                m_tree->send(m.id, m.wParam, m.lParam, m.payload);
            break;
        }
        return true;
    }
    return Window::OnWndMsg(m, result);
}

bool CDrawMenuWnd::SendFragmentRequest(unsigned code) {
    const CWSGItemData* file = m_tree ? m_tree->SelectedFile() : nullptr;
    ui::Window* main = ui::mainWindow();
    if (!file || !main)
        return false;
    CFragmentPath request;
    SetFragmentPath(file->name, LibraryOfFile(*m_tree, *file), QString(), &request);
    main->send(ZRCommandMessage(), code, 0, &request);
    return true;
}

void CDrawMenuWnd::OnSelectionChanged() {
    // A fill selects and deselects nodes as it goes; those are no choice of the user's.
    if (CWSGTreeCtrl::LibraryFillInProgress() || !m_tree)
        return;
    const CWSGItemData* file = m_tree->SelectedFile();
    ui::Window* main = ui::mainWindow();
    if (!file || !main)
        return;
    CZRLibrary* library = LibraryOfFile(*m_tree, *file);
    if (!library)
        return;
    m_selected = CFragmentPath();
    SetFragmentPath(file->name, library, QString(), &m_selected);
    main->post(ZRCommandMessage(), fragment_request::Selected, 0, &m_selected);
}
