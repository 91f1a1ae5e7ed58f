/*
 * Holds a tree and a list in one window and shows one of them at a time. The mode is not stored
 * here: GetViewMode derives it from the flags of the view options, and ApplyViewMode brings the
 * two panes in line with it. Commands arrive through OnCmdMsg, which tries the shown pane before
 * the message map that the constructor filled. View messages arrive through OnWndMsg and reach the
 * tree before the list, because the list's records hold tree items.
 */
#include "library/ws_tree_list_ctrl.h"

#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/library_ids.h"
#include "platform/ui/command_update.h"
#include "platform/ui/messages.h"

#include <QCursor>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A function-local static is built on first use, so a dialog can be installed even during static
// initialisation. Every control shares it.
CWSGTreeNListCtrl::OptionsDialog& OptionsDialogSeam() {
    static CWSGTreeNListCtrl::OptionsDialog dialog;
    return dialog;
}

ui::ListCtrl::Style StyleOf(unsigned mode) {
    switch (mode) {
    case CWSGTreeNListCtrl::ModeLargeIcons:
        return ui::ListCtrl::Style::LargeIcons;
    case CWSGTreeNListCtrl::ModeSmallIcons:
        return ui::ListCtrl::Style::SmallIcons;
    case CWSGTreeNListCtrl::ModeList:
        return ui::ListCtrl::Style::List;
    default:
        return ui::ListCtrl::Style::Details;
    }
}

// Accepts exactly one list bit. Zero or a mix such as 3 (1 | 2) is no list mode, and ApplyViewMode
// then leaves both panes as they are.
bool IsListMode(unsigned mode) {
    return mode == 1 || mode == 2 || mode == 4 || mode == 8;
}

} // namespace

void CWSGTreeNListCtrl::SetOptionsDialog(OptionsDialog dialog) {
    OptionsDialogSeam() = std::move(dialog);
}

CWSGTreeNListCtrl::CWSGTreeNListCtrl() : m_options(&WSViewParam()) {
    RegisterCommands();
}

// Members are destroyed in reverse order of declaration, so m_tree goes before m_list. Clearing
// here empties the list while the tree still exists.
CWSGTreeNListCtrl::~CWSGTreeNListCtrl() {
    m_list.ClearItems();
}

bool CWSGTreeNListCtrl::Create(ui::Window* parent, unsigned controlId) {
    if (!createChild(parent, controlId, QStringLiteral("STATIC")))
        return false;
    if (!m_tree.Create(this, TreeControlId) || !m_list.Create(this, ListControlId)) {
        destroyWindow();
        return false;
    }
    // Both panes share one layout; Qt gives a hidden widget no space, so the shown pane fills the
    // area.
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree.widget());
    layout->addWidget(m_list.widget());
    m_tree.SetViewParam(m_options);
    m_list.SetViewParam(m_options);
    m_list.InitControl();
    m_list.SetTree(&m_tree);
    SetGroup(&WSGroup());
    ApplyViewMode();
    return true;
}

void CWSGTreeNListCtrl::SetViewParam(CWSViewParam* options) {
    m_options = options;
    m_tree.SetViewParam(options);
    m_list.SetViewParam(options);
}

// Passing the same pointer again does nothing, so a group whose content changed needs
// RefreshContent instead.
void CWSGTreeNListCtrl::SetGroup(CWSGroup* group) {
    if (group == m_group)
        return;
    m_tree.SetWorkspaceGroup(group);
    m_list.SetGroup(group);
    m_group = group;
}

// The tree flag wins over the list bits, which may stay set beneath it. Without options the tree
// counts as shown.
unsigned CWSGTreeNListCtrl::GetViewMode() const {
    if (!m_options)
        return ModeTree;
    return (m_options->flags & CWSViewParam::ShowTree) ? ModeTree
                                                       : (m_options->flags & CWSViewParam::ListModeMask);
}

void CWSGTreeNListCtrl::ApplyViewMode() {
    if (!m_options || !isWindow())
        return;
    const unsigned mode = GetViewMode();
    if (mode == ModeTree) {
        m_list.show(false);
        m_tree.show(true);
        m_tree.setFocus();
    } else if (IsListMode(mode)) {
        m_tree.show(false);
        // The style is set while the list is still to be shown, so it appears in its new form.
        m_list.setStyle(StyleOf(mode));
        m_list.show(true);
        m_list.setFocus();
    }
    widget()->update();
}

// Returns 1 when the mode changed and 0 when there was nothing to do.
int CWSGTreeNListCtrl::SetViewMode(unsigned mode) {
    if (!m_options || mode == GetViewMode())
        return 0;
    unsigned& flags = m_options->flags;
    if (GetViewMode() == ModeTree) {
        // Replaces the low five bits and keeps the rest: flags 0x52 with mode 4 become 0x44. The
        // list is then pointed at the folder holding the selected node before it is shown.
        flags = (flags & ~0x1fu) | (mode & 0x1fu);
        if (ui::TreeItem selected = m_tree.caretItem(); selected && m_tree.isSelected(selected))
            m_list.ShowFolder(m_tree.parentItem(selected), false);
        else
            m_list.ShowFolder(std::nullopt, false);
    } else if (mode == ModeTree) {
        // Only adds the tree flag, so the list bits survive while the tree is shown.
        flags |= CWSViewParam::ShowTree;
    } else {
        flags = (flags & ~CWSViewParam::ListModeMask) | (mode & CWSViewParam::ListModeMask);
    }
    ApplyViewMode();
    return 1;
}

ui::TreeItem CWSGTreeNListCtrl::GetSelectedItem() const {
    const unsigned mode = GetViewMode();
    if (mode == ModeTree) {
        ui::TreeItem caret = m_tree.caretItem();
        // The caret can rest on a node that is not selected; then the first selected node is taken
        // instead.
        if (caret && m_tree.isSelected(caret))
            return caret;
        const std::vector<ui::TreeItem> selected = m_tree.selectedItems();
        return selected.empty() ? nullptr : selected.front();
    }
    const int row = m_list.focusedRow();
    if (!IsListMode(mode) || row < 0)
        return nullptr;
    const CWSGItemData* record = m_list.Record(row);
    return record ? record->treeItem : nullptr;
}

void CWSGTreeNListCtrl::RefreshContent() {
    ApplyViewMode();
    // The argument is true only if the tree already has top-level nodes. The list follows the
    // rebuild, since its records refer to tree items.
    m_tree.Rebuild(!m_tree.children(nullptr).empty());
    m_list.ShowFolder(std::nullopt, false);
}

void CWSGTreeNListCtrl::ToggleGroups() {
    if (!m_options)
        return;
    m_options->EnableGroupView(!m_options->GroupsShown());
    m_tree.Rebuild(false);
    m_list.ShowFolder(std::nullopt, false);
}

void CWSGTreeNListCtrl::RunOptionsDialog() {
    // The seam is tested before the call because calling an empty std::function throws. The dialog
    // edits the options in place, so a false answer skips the refresh.
    if (!m_options || !OptionsDialogSeam() || !OptionsDialogSeam()(*m_options))
        return;
    RefreshContent();
    if (ui::Window* splitter = parent(); splitter && g_wmWSViewCmd)
        splitter->send(
            g_wmWSViewCmd, wsview::ShowPreview,
            ui::LParam(ui::makeWParam(unsigned(m_options->previewKind), unsigned(m_options->previewLayout))));
}

void CWSGTreeNListCtrl::SendToParent(unsigned command) {
    if (ui::Window* splitter = parent())
        splitter->send(ui::msg::Command, command, handle());
}

void CWSGTreeNListCtrl::RegisterCommands() {
    ui::MessageMap& map = messageMap();
    static constexpr std::pair<unsigned, unsigned> kModes[] = {{1133, ModeTree},
                                                               {1134, ModeLargeIcons},
                                                               {1135, ModeSmallIcons},
                                                               {1136, ModeDetails},
                                                               {1137, ModeList}};
    for (const auto& [id, mode] : kModes) {
        // The init-capture copies the mode into each handler, as C++17 does not let a lambda
        // capture a structured binding directly.
        map.onCommand(id, [this, mode = mode](unsigned) { SetViewMode(mode); });
        map.onUpdate(id, [this, mode = mode](ui::CommandUpdate& update) {
            update.enable(true);
            update.setCheck(GetViewMode() == mode ? 1 : 0);
        });
    }
    map.onCommand(wscmd::ShowGroups, [this](unsigned) { ToggleGroups(); });
    map.onUpdate(wscmd::ShowGroups, [this](ui::CommandUpdate& update) {
        update.enable(true);
        // The item is checked while groups are hidden.
        update.setCheck(m_options && !m_options->GroupsShown() ? 1 : 0);
    });
    map.onCommand(wscmd::ViewOptions, [this](unsigned) { RunOptionsDialog(); });
    // Disabled until a dialog is installed.
    map.onUpdate(wscmd::ViewOptions,
                 [](ui::CommandUpdate& update) { update.enable(bool(OptionsDialogSeam())); });
    map.onCommand(wscmd::OpenLibraryWindow, [this](unsigned) {
        ui::TreeItem selected = GetSelectedItem();
        // A list selection also yields a tree item, so one lookup in the tree serves both views.
        // The item itself travels in the payload, with lParam left at 0.
        const CWSGItemData* record = m_tree.Record(selected);
        if (record && record->kind == CWSGItemData::KindLibrary)
            if (ui::Window* splitter = parent(); splitter && g_wmWSViewCmd)
                splitter->send(g_wmWSViewCmd, wsview::OpenLibrary, 0, std::any(selected));
    });
    for (unsigned id : {wscmd::Open, wscmd::Insert, wscmd::InsertSecond}) {
        map.onCommand(id, [this](unsigned command) { SendToParent(command); });
        map.onUpdate(id, [this](ui::CommandUpdate& update) {
            update.enable(true);
            if (update.id() == wscmd::InsertSecond && m_options &&
                m_options->defaultAction == CWSViewParam::ActionInsertSecond)
                update.setDefault(true);
        });
    }
}

// The order decides who wins: the shown pane, then this control's own map, then the splitter. The
// hidden pane is not asked.
bool CWSGTreeNListCtrl::OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) {
    const unsigned mode = GetViewMode();
    if (mode == ModeTree && m_tree.OnCmdMsg(id, code, update, query))
        return true;
    if (IsListMode(mode) && m_list.OnCmdMsg(id, code, update, query))
        return true;
    if (Window::OnCmdMsg(id, code, update, query))
        return true;
    // The preview's commands and states are the splitter's.
    ui::Window* splitter = parent();
    return id >= wscmd::PreviewRight && id <= wscmd::PreviewProperties && splitter &&
           splitter->OnCmdMsg(id, code, update, query);
}

bool CWSGTreeNListCtrl::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    if (m.id == ui::msg::SetFocus) {
        (GetViewMode() == ModeTree ? static_cast<ui::Window&>(m_tree) : m_list).setFocus();
        result = 0;
        return true;
    }
    // The message number is tested for zero first, so that an unset one cannot match a message
    // with id 0.
    if (g_wmWSViewCmd && m.id == g_wmWSViewCmd) {
        const unsigned code = unsigned(m.wParam & 0xFFFF);
        result = 0;
        // The range test relies on the numeric order of the wsview codes. The tree's answer
        // becomes the result; codes matching neither branch are still consumed, with result 0.
        if (code == wsview::SelectionChanged ||
            (code >= wsview::MovePasted && code <= wsview::LibraryContentChanged)) {
            result = m_tree.send(m.id, m.wParam, m.lParam, m.payload);
            m_list.ShowFolder(std::nullopt, true);
        } else if (code == wsview::WorkspacesChanged) {
            RefreshContent();
        }
        return true;
    }
    return Window::OnWndMsg(m, result);
}
