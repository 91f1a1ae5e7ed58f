// A clip-art view's commands, its context menu and the library browser's notices.
#include "library/clipart_view.h"

#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/choose_lib_dlg.h"
#include "library/document_properties.h"
#include "library/fragment_path.h"
#include "library/library_ids.h"
#include "library/tool_windows.h"
#include "library/ws_dialogs.h"
#include "platform/core/texts.h"
#include "platform/ui/command_update.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_menus.h"

namespace {

namespace cmd {
// Ids bound in BuildMessageMap; the context menu's entry commands reuse them, so a choice there
// reaches the same handlers. Open, Insert and InsertSecond share RunSelected and differ in the
// action passed: 1, 0 and 2.
inline constexpr unsigned Properties = 755, Open = 768, Insert = 770, InsertSecond = 771, Refresh = 764,
                          ShowFolders = 1140, ChangeFolder = 1141, AddFolder = 1158, AddLibrary = 1159,
                          RemoveEntry = 1160, ShowExtensions = 2137;
}

// The entry commands appended to the context menu, with their texts.
struct EntryCommand {
    unsigned id;
    unsigned text;
    bool onlyWithEntries; // shown only while the view has more than one entry
};
constexpr EntryCommand kEntryCommands[] = {
    {cmd::ShowFolders, 41310, false}, {cmd::ChangeFolder, 41311, false}, {cmd::AddLibrary, 41933, false},
    {cmd::AddFolder, 41934, false},   {cmd::RemoveEntry, 41935, true},
};

// The record the selection notice 1214 points to: program-wide, as the posted message outlives
// the handler that posts it.
CFragmentPath& SelectionRecord() {
    // One record shared by the views, so it holds the latest selection told, whichever view it
    // came from.
    static CFragmentPath record;
    return record;
}

} // namespace

// The focused row counts only when it is also selected: with focus on an unselected row the result
// is null, even if other rows are selected.
const ClipartItem* CClipartView::SelectedItem() const {
    const int row = listCtrl ? listCtrl->focusedRow() : -1;
    return row >= 0 && listCtrl->isSelected(row) ? listCtrl->Item(row) : nullptr;
}

// Without a list the count is 0, which keeps the three run commands disabled, as their update
// handlers ask for exactly 1.
int CClipartView::SelectedCount() const {
    int selected = 0;
    for (int row = 0; listCtrl && row < listCtrl->count(); ++row)
        selected += listCtrl->isSelected(row) ? 1 : 0;
    return selected;
}

void CClipartView::RunSelected(int action) {
    // The first selected row is run and the loop ends there, so that at most one item is run per
    // command.
    for (int row = 0; listCtrl && row < listCtrl->count(); ++row)
        if (listCtrl->isSelected(row)) {
            RunItem(listCtrl->Item(row), m_library, action);
            return;
        }
}

void CClipartView::OnListItemChanged(int row) {
    const bool selected = listCtrl && row >= 0 && row < listCtrl->count() && listCtrl->isSelected(row);
    // Tells a new selection from repeated notices. Selecting row 3 sets m_noticedRow to 3 and is
    // told; a later focus change on row 3 is not. Deselecting row 3 resets it to -1, so selecting
    // it again is told again, while deselecting row 5 leaves the 3. The row is remembered during a
    // listing too, though nothing is posted then.
    const bool newly = selected && row != m_noticedRow;
    if (selected)
        m_noticedRow = row;
    else if (row == m_noticedRow)
        m_noticedRow = -1;
    // Nothing while a folder is being listed.
    const ClipartItem* record = newly && notFilling ? listCtrl->Item(row) : nullptr;
    ui::Window* main = ui::mainWindow();
    if (!record || !main)
        return;
    CFragmentPath& notice = SelectionRecord();
    // Emptied first, so that nothing of the former selection can remain in the shared record.
    notice = CFragmentPath();
    SetFragmentPath(record->path, m_library, m_subFolder, &notice);
    // The message carries the record's address and not a copy, so the record must still exist when
    // the main window handles it.
    main->post(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), fragment_request::Selected, 0, &notice);
}

void CClipartView::BuildMessageMap() {
    ui::MessageMap& map = messageMap();
    const struct {
        unsigned id;
        int action;
    } runs[] = {{cmd::Open, 1}, {cmd::Insert, 0}, {cmd::InsertSecond, 2}};
    for (const auto& run : runs) {
        // The action is copied into the handler, because the table it comes from is local and gone
        // once this method returns.
        map.onCommand(run.id, [this, action = run.action](unsigned) { RunSelected(action); });
        map.onUpdate(run.id, [this](ui::CommandUpdate& update) { update.enable(SelectedCount() == 1); });
    }
    map.onCommand(cmd::Properties, [this](unsigned) {
        // A selected item takes precedence over the library. Accepted changes to a library are
        // announced to the browser; a view answers that notice by listing the library anew if it
        // shows it.
        if (const ClipartItem* item = SelectedItem())
            ShowDocumentProperties(item->path, this);
        else if (m_library && EditLibraryProperties(*m_library, m_library->GetWorkSpace(), widget()))
            NotifyBrowser(wsview::LibraryContentChanged, m_library);
        setFocus();
    });
    map.onUpdate(cmd::Properties, [this](ui::CommandUpdate& update) { update.enable(m_library != nullptr); });
    map.onCommand(cmd::Refresh, [this](unsigned) { ShowCurrent(); });
    map.onCommand(cmd::ShowFolders, [this](unsigned) {
        // Flipped before ShowCurrent, so that the new listing goes by the changed setting.
        showFolders = !showFolders;
        ShowCurrent();
    });
    map.onUpdate(cmd::ShowFolders,
                 [this](ui::CommandUpdate& update) { update.setCheck(showFolders ? 1 : 0); });
    map.onCommand(cmd::ShowExtensions, [this](unsigned) {
        showExtensions = !showExtensions;
        ShowCurrent();
    });
    map.onUpdate(cmd::ShowExtensions,
                 [this](ui::CommandUpdate& update) { update.setCheck(showExtensions ? 1 : 0); });
    map.onCommand(cmd::ChangeFolder, [this](unsigned) { OnChangeFolder(); });
    map.onCommand(cmd::AddFolder, [this](unsigned) { OnAddFolder(); });
    map.onCommand(cmd::AddLibrary, [this](unsigned) {
        CChooseLibDlg dialog(nullptr);
        // OK without a choice adds nothing.
        if (dialog.Run() && dialog.m_pLibrary)
            AddLibrary(dialog.m_pLibrary);
    });
    map.onCommand(cmd::RemoveEntry, [this](unsigned) { OnRemoveEntry(); });
    // Enabled whatever the view shows: OnChangeFolder and OnRemoveEntry test for themselves
    // whether there is anything to do.
    for (unsigned id : {cmd::Refresh, cmd::ChangeFolder, cmd::AddFolder, cmd::AddLibrary, cmd::RemoveEntry})
        map.onUpdate(id, [](ui::CommandUpdate& update) { update.enable(true); });
    RegisterTransferCommands();
}

bool CClipartView::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    // In PDM folder mode the product's messages are tried first; what OnCartulaMessage does not
    // take goes on through the tests below.
    if (mode == ModePdmFolder && OnCartulaMessage(m, result))
        return true;
    // The id is tested for zero as well, since an unset id would otherwise match a message
    // numbered 0.
    if (g_wmWSViewCmd && m.id == g_wmWSViewCmd) {
        result = OnWSViewCommand(unsigned(m.wParam), m.payload);
        return true;
    }
    // Taken here with result 0, so that the base class does not get to handle it.
    if (m.id == ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"))) {
        result = 0;
        return true;
    }
    return ui::Window::OnWndMsg(m, result);
}

ui::LResult CClipartView::OnWSViewCommand(unsigned code, const std::any& payload) {
    // The pointer form of any_cast gives null for an empty payload or one of another type instead
    // of throwing, so notices without a library pass through here too.
    const auto* given = std::any_cast<CZRLibrary*>(&payload);
    CZRLibrary* library = given ? *given : nullptr;
    switch (code) {
    case wsview::MovePasted:
        // One moved file leaves the cut source's list per notice.
        if (listCtrl && WSClipObj().sourceWindow == this)
            for (int row = 0; row < listCtrl->count(); ++row)
                if (listCtrl->isItemCut(row)) {
                    // Deleting a row shifts the ones after it, so the loop must end here. With
                    // three files cut, three notices remove them one by one.
                    listCtrl->DeleteClipartItem(row);
                    break;
                }
        break;
    case wsview::ClipReset:
        for (int row = 0; listCtrl && row < listCtrl->count(); ++row)
            listCtrl->setItemCut(row, false);
        break;
    case wsview::LibraryDeleted:
        // The library is about to go: entries holding it keep its folder instead.
        if (library)
            DetachLibrary(library);
        break;
    // Compared by address, unlike LibraryChanged below, which goes by name because the notice may
    // bring another object for the same library.
    case wsview::LibraryContentChanged:
        if (library && library == m_library)
            ShowCurrent();
        break;
    case wsview::LibraryChanged:
        if (library && m_library && library->GetName() == m_library->GetName()) {
            // The entries are switched before m_library, as the loop finds them by the old
            // pointer.
            for (auto& entry : entries)
                if (entry->library == m_library)
                    entry->library = library;
            m_library = library;
            ShowCurrent();
        }
        break;
    default:
        break;
    }
    return 1;
}

void CClipartView::ShowContextMenu(QPoint screenPoint) {
    // The entry commands are appended to the first popup's items, so a menu that does not begin
    // with a popup is not shown at all.
    std::optional<ui::MenuTemplate> menu = LoadMenuResource(ContextMenuId);
    if (!menu || menu->items.empty() || menu->items.front().kind != ui::MenuItem::Kind::Popup)
        return;
    ui::MenuTemplate popup(menu->items.front().items);
    for (const EntryCommand& entry : kEntryCommands)
        if (!entry.onlyWithEntries || EntryCount() > 1)
            popup.items.push_back(
                {ui::MenuItem::Kind::Command, entry.id, platform::LoadText(entry.text), {}});
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    // Gives the id of the chosen command; 0 stands for no choice and for a missing application
    // object alike.
    const unsigned chosen = application
                                ? application->TrackPopupMenu(&popup, 0x100, screenPoint.x(), screenPoint.y(),
                                                              this, nullptr, nullptr, nullptr, nullptr, 0)
                                : 0;
    // Sent through the view's command routing, so the menu needs no switch of its own over the
    // ids.
    if (chosen)
        OnCmdMsg(chosen, ui::CommandCode, nullptr, nullptr);
}
