// The commands the workspace tree carries out itself.
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/library_ids.h"
#include "library/open_ws_group_dlg.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/messages.h"

#include <QWidget>

namespace {
constexpr unsigned kStrWorkspaceOpenAlready = 15303;
} // namespace

void CWSGTreeCtrl::RegisterCommands() {
    ui::MessageMap& map = messageMap();
    map.onCommand(wscmd::OpenWorkspace, [this](unsigned) { OnOpenWorkspace(); });
    map.onCommand(wscmd::Rename, [this](unsigned) { StartRename(); });
    map.onUpdate(wscmd::Rename, [this](ui::CommandUpdate& update) {
        const std::vector<ui::TreeItem> selected = selectedItems();
        const CWSGItemData* record = selected.empty() ? nullptr : Record(selected.front());
        update.enable(record && (record->kind == CWSGItemData::KindGroup ||
                                 record->kind == CWSGItemData::KindLibrary || record->IsFile()));
    });
    // The application attaches an installed workspace.
    map.onCommand(wscmd::FirstInstalled, wscmd::LastInstalled, [](unsigned id) {
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::msg::Command, id, 0);
    });
    // The container opens and inserts; the tree says when a file is there to take.
    map.onUpdate(wscmd::Open, wscmd::InsertSecond, [this](ui::CommandUpdate& update) {
        const CWSGItemData* file = SelectedFile();
        update.enable(file && !(update.id() == wscmd::Insert && file->kind == CWSGItemData::KindPicture));
        if (update.id() == wscmd::InsertSecond && m_options &&
            m_options->defaultAction == CWSViewParam::ActionInsertSecond)
            update.setDefault(true);
    });
}

const CWSGItemData* CWSGTreeCtrl::SelectedFile() const {
    const std::vector<ui::TreeItem> selected = selectedItems();
    ui::TreeItem node = caretItem() && isSelected(caretItem()) ? caretItem()
                        : selected.empty()                     ? nullptr
                                                               : selected.front();
    const CWSGItemData* record = Record(node);
    return record && record->IsFile() ? record : nullptr;
}

void CWSGTreeCtrl::OnOpenWorkspace() {
    ui::Window* main = ui::mainWindow();
    COpenWsGroupDlg dialog(main ? main->widget() : nullptr);
    if (!dialog.Run() || !m_group)
        return;
    if (const int open = m_group->FindWorkSpace(dialog.path); open >= 0) {
        platform::ShowMessageBox(
            platform::LoadText(kStrWorkspaceOpenAlready).arg(m_group->GetWorkSpace(open)->GetName()),
            QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    }
    if (!m_group->AttachFile(dialog.path, true))
        return;
    if (ui::Window* container = parent(); container && g_wmWSViewCmd)
        container->send(g_wmWSViewCmd, wsview::WorkspacesChanged, 0);
}
