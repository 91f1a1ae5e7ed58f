// What the workspace tree does with the user's input: selection among siblings, keys, double
// clicks, in-place renames, the context menu and the browser's notifications.
#include "kernel_api/cartula_api.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/library_ids.h"
#include "library/ws_tree_ctrl.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_menus.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QWidget>

// Registered at program start; the tree posts it to itself when an in-place edit ends.
unsigned wm_RenameElem = ui::registerMessage(QStringLiteral("wm_RenameElem"));

namespace {

// The payload of wm_RenameElem: the node and its new text (empty: the edit was cancelled).
struct RenameRecord {
    ui::TreeItem node = nullptr;
    QString text;
};

// The popup part of menu 1514 for a node's kind, and where its installed-workspaces popup goes.
struct MenuPart {
    // Both numbers count from 0: part picks a top-level item of the loaded menu, subPopup an entry
    // inside that item's popup. They mirror the layout of the menu resource, so a change there has
    // to be matched in PartFor. BrowserPopup checks both against the sizes it finds before using
    // them.
    int part;
    int subPopup;
};

// No record selects part 4, the empty area's menu. Files are recognised by IsFile rather than by
// one kind, hence the test under default; a record of any other sort yields nullopt and
// BrowserPopup then gives no menu.
std::optional<MenuPart> PartFor(const CWSGItemData* record) {
    if (!record)
        return MenuPart{4, 0};
    switch (record->kind) {
    case CWSGItemData::KindWorkspace:
        return MenuPart{0, 8};
    case CWSGItemData::KindGroup:
        return MenuPart{1, 10};
    case CWSGItemData::KindLibrary:
        return MenuPart{2, 13};
    default:
        if (record->IsFile())
            return MenuPart{3, 13};
        return std::nullopt;
    }
}

// Works down through nested popups, so a command is found at whatever depth it sits. Only entries
// of kind Command are compared, and a popup that carries the same id stays.
void RemoveCommand(std::vector<ui::MenuItem>& items, unsigned id) {
    std::erase_if(items, [id](const ui::MenuItem& item) {
        return item.kind == ui::MenuItem::Kind::Command && item.id == id;
    });
    for (ui::MenuItem& item : items)
        RemoveCommand(item.items, id);
}

// A file name the user typed: no separators, no "." or "..", no control characters.
bool IsPlainFileName(const QString& name) {
    // Both separators are refused whatever the platform, because ApplyRename appends this text
    // directly to the file's folder and the result must stay in that folder.
    return !name.isEmpty() && name != u'.' && name != QStringLiteral("..") && !name.contains(u'/') &&
           !name.contains(u'\\') && IsValidItemName(name);
}

} // namespace

ui::MenuItem InstalledWorkspacesPopup(const QStringList& names, bool onNode) {
    ui::MenuItem popup{
        ui::MenuItem::Kind::Popup,
        0,
        ZRGetMessage(onNode ? libraryid::MsgAttachInstalledWorkspace : libraryid::MsgInstalledWorkspaces),
        {}};
    // The id is the only link back to a name: entry i gets FirstInstalled + i, so with a first id
    // of 1144 the third name becomes 1146. Names beyond MaxInstalled are dropped, which keeps the
    // ids inside their reserved range.
    for (qsizetype i = 0; i < names.size() && i < qsizetype(wscmd::MaxInstalled); ++i)
        popup.items.push_back(
            {ui::MenuItem::Kind::Command, wscmd::FirstInstalled + unsigned(i), names[i], {}});
    return popup;
}

bool CWSGTreeCtrl::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    // The second test keeps an id that is still 0 from matching a message whose id is 0.
    if (m.id == g_wmWSViewCmd && g_wmWSViewCmd) {
        result = 1;
        if (m.wParam == wsview::SelectionChanged) {
            OnSelChanged(nullptr, caretItem());
        } else if (m.wParam == wsview::MovePasted || m.wParam == wsview::ClipReset) {
            const CClipObj& clip = WSClipObj();
            // The message matters only to the tree the clip object was filled from, and only after
            // a cut; a copy leaves nothing to finish or undo at its source.
            if (clip.sourceWindow == this && (clip.flags & CClipObj::Cut))
                m.wParam == wsview::MovePasted ? CompleteCut() : ResetCut();
        } else if (m.wParam == wsview::LibraryContentChanged) {
            // The pointer form of any_cast gives null for a payload of another type, so such a
            // message, or one with a null library, refreshes nothing but still counts as handled.
            if (const auto* library = std::any_cast<CZRLibrary*>(&m.payload); library && *library) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                RefreshNodesOf(*library, nullptr, false);
                QGuiApplication::restoreOverrideCursor();
            }
        }
        return true;
    }
    if (m.id == wm_RenameElem && wm_RenameElem) {
        result = 0;
        if (const auto* rename = std::any_cast<RenameRecord>(&m.payload))
            ApplyRename(rename->node, rename->text);
        return true;
    }
    return TreeCtrl::OnWndMsg(m, result);
}

// Selection.

void CWSGTreeCtrl::SelectOnly(ui::TreeItem node) {
    // With an anchor set this goes through ResetRange, which clears the anchor and calls back
    // here; the second pass finds no anchor, so the mutual call ends after one round. A node that
    // is null or not displayed leaves selection and anchor alone.
    if (!node || !isDisplayed(node))
        return;
    if (m_anchor)
        ResetRange(nullptr);
    clearSelection();
    setCaretItem(node);
    select(node, true);
}

// Shrinks a range to one node: the given one or, for null, the caret, or else the first selected
// node. With none of these only the anchor is dropped.
void CWSGTreeCtrl::ResetRange(ui::TreeItem node) {
    if (!node) {
        const std::vector<ui::TreeItem> selected = selectedItems();
        node = caretItem() ? caretItem() : selected.empty() ? nullptr : selected.front();
    }
    // Must be cleared before SelectOnly below, which calls back into this method for as long as an
    // anchor is set.
    m_anchor = nullptr;
    if (!node)
        return;
    for (ui::TreeItem sibling : children(parentItem(node)))
        if (sibling != node)
            select(sibling, false);
    SelectOnly(node);
}

// Selects the siblings from the anchor to `end`, both included and in either direction. With
// siblings A to E, anchor D and end B, the positions are 3 and 1, so B, C and D are selected and B
// becomes the caret. The anchor stays at D, so the next call pivots on it again. The caller must
// have set the anchor.
void CWSGTreeCtrl::ExtendRange(ui::TreeItem end) {
    const std::vector<ui::TreeItem> siblings = children(parentItem(m_anchor));
    const auto from = std::find(siblings.begin(), siblings.end(), m_anchor);
    const auto to = std::find(siblings.begin(), siblings.end(), end);
    // Both ends must be children of the same parent; otherwise the selection is left as it was.
    if (from == siblings.end() || to == siblings.end())
        return;
    for (ui::TreeItem sibling : siblings)
        select(sibling, false);
    for (auto it = std::min(from, to); it <= std::max(from, to); ++it)
        select(*it, true);
    setCaretItem(end);
}

// Handles clicks with Shift or Ctrl only; a plain click, or any click while there is no caret,
// returns false after ending a label edit.
bool CWSGTreeCtrl::OnLButtonDown(ui::TreeItem hit, const QPoint&, Qt::KeyboardModifiers modifiers) {
    endLabelEdit();
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
    ui::TreeItem caret = caretItem();
    if (!(shift || ctrl) || !caret)
        return false;
    if (!hit)
        return true;
    // The browser shows the hit node even when the selection cannot reach it.
    OnSelChanged(caret, hit);
    // This keeps the selection among siblings: a hit under another parent changes neither the
    // caret nor what is selected.
    if (parentItem(hit) != parentItem(caret))
        return true;
    if (shift) {
        ResetRange(hit);
        // Set after ResetRange, which clears the anchor. The range starts at the caret from before
        // the click: with the caret on B, Shift-click on D selects B to D and moves the caret to
        // D, so a further Shift-click on E selects D to E.
        m_anchor = caret;
        ExtendRange(hit);
    } else if (isSelected(hit) && selectedItems().size() > 1) {
        setCaretItem(hit);
        select(hit, false);
    } else {
        setCaretItem(hit);
        select(hit, true);
    }
    return true;
}

// A hit inside the selection keeps all of it, so a menu command can act on every selected sibling;
// a hit elsewhere replaces the selection.
bool CWSGTreeCtrl::OnRButtonDown(ui::TreeItem hit, const QPoint&) {
    if (!hit)
        return true;
    if (isSelected(hit))
        setCaretItem(hit);
    else
        SelectOnly(hit);
    return true;
}

bool CWSGTreeCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // While a label is edited the keys belong to the text; without this test Delete, for instance,
    // would send the delete command for the node.
    if (m_renaming)
        return false;
    if (modifiers & Qt::ShiftModifier) {
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            return true;
        ui::TreeItem caret = caretItem();
        const bool ranged = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
                            key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        if (!ranged || !caret)
            return false;
        endLabelEdit();
        // The anchor survives from one Shift key to the next, so a range can shrink again: from
        // position 3, Down twice selects 3 to 5, and Up then leaves 3 to 4.
        if (!m_anchor)
            m_anchor = caret;
        const std::vector<ui::TreeItem> siblings = children(parentItem(m_anchor));
        const auto at = std::find(siblings.begin(), siblings.end(), caret) - siblings.begin();
        const std::ptrdiff_t last = std::ptrdiff_t(siblings.size()) - 1;
        std::ptrdiff_t end = at;
        switch (key) {
        case Qt::Key_Up:
            end = at - 1;
            break;
        case Qt::Key_Down:
            end = at + 1;
            break;
        case Qt::Key_Home:
            end = 0;
            break;
        case Qt::Key_End:
            end = last;
            break;
        case Qt::Key_PageUp:
            // A page is the number of visible rows, cut off at the ends of the sibling list. With
            // 20 siblings and 8 rows, PageUp from 5 goes to 0 and PageDown from 15 goes to 19.
            end = std::max<std::ptrdiff_t>(0, at - visibleCount());
            break;
        default:
            end = std::min(last, at + visibleCount());
        }
        // Up from the first sibling gives -1 and Down from the last gives last + 1; both are
        // dropped here, as is a move that ends where it began. The key is consumed all the same.
        if (end >= 0 && end <= last && end != at)
            ExtendRange(siblings[std::size_t(end)]);
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The command is sent and the key is still reported as unhandled, as for Insert and Delete
        // below; F2 alone is consumed.
        SendToContainer(wscmd::Properties);
        return false;
    case Qt::Key_Insert:
        SendToContainer(wscmd::New);
        return false;
    case Qt::Key_Delete:
        SendToContainer(wscmd::Delete);
        return false;
    case Qt::Key_F2:
        StartRename();
        return true;
    default:
        return false;
    }
}

bool CWSGTreeCtrl::OnDoubleClick(ui::TreeItem hit, const QPoint&) {
    if (!hit)
        return false;
    SelectOnly(hit);
    const CWSGItemData* record = Record(hit);
    if (!record || !record->IsFile())
        return false;
    endLabelEdit();
    setFocus();
    // Indexed by the default action, so the order must follow the action values: 0 inserts, 1
    // opens, 2 sends the second insert command. A value outside 0 to 2 sends nothing, yet the
    // double click is consumed.
    static constexpr unsigned kByAction[] = {wscmd::Insert, wscmd::Open, wscmd::InsertSecond};
    const int action = m_options ? m_options->defaultAction : CWSViewParam::ActionOpen;
    if (action >= 0 && action < 3)
        SendToContainer(kByAction[action]);
    return true;
}

void CWSGTreeCtrl::SendToContainer(unsigned command) {
    if (ui::Window* container = parent())
        container->send(ui::msg::Command, command, handle());
}

// `current` need not be the caret or even selected: OnLButtonDown also passes a node the selection
// cannot reach. The previous node is ignored, so callers may give null.
void CWSGTreeCtrl::OnSelChanged(ui::TreeItem, ui::TreeItem current) {
    // Hidden behind the list, the tree follows the list's selection: the list reports it.
    if (!current || !g_wmWSViewCmd || (widget() && widget()->isHidden()))
        return;
    // The splitter shows the selection; it is the container's parent.
    ui::Window* container = parent();
    if (ui::Window* splitter = container ? container->parent() : nullptr)
        splitter->send(g_wmWSViewCmd, wsview::SelectionChanged, 0, std::any(current));
}

// Expanding.

void CWSGTreeCtrl::OnItemExpanding(ui::TreeItem node) {
    // Both fills are asked for with `fresh` set, so each opening reads the children anew instead
    // of reusing those from the last time.
    CWSGItemData* record = Record(node);
    if (!record)
        return;
    if (CZRLibGroup* group = record->GroupOf())
        FillGroup(group, node, true, true);
    else if (CZRLibrary* library = record->LibraryOf())
        FillLibrary(library, node, true, false, true);
}

// `image` keeps the picture from before the change, and the tests below rely on that. Library
// images are worked out from the node's real state and present use, so an unused library that has
// come into use since gets the normal image at its next opening or closing.
void CWSGTreeCtrl::OnItemExpanded(ui::TreeItem node, bool) {
    const CWSGItemData* record = Record(node);
    const int image = itemImage(node);
    const bool used = !record || !record->library || IsInUse(record->library, false);
    switch (image) {
    case ImageGroup:
        // The group images simply alternate, which relies on one call per change of state.
        setItemImage(node, ImageGroupOpen);
        break;
    case ImageGroupOpen:
        setItemImage(node, ImageGroup);
        break;
    case ImageLibrary:
    case ImageLibraryUnused:
        setItemImage(node, isExpanded(node) ? (used ? ImageLibraryOpen : ImageLibraryUnusedOpen) : image);
        break;
    case ImageLibraryOpen:
    case ImageLibraryUnusedOpen:
        setItemImage(node, isExpanded(node) ? image : (used ? ImageLibrary : ImageLibraryUnused));
        break;
    default:
        break;
    }
    // An open image from before the change means the node has just been closed. If the range's
    // anchor lies inside it, the range would be hidden, so the selection moves up to the node
    // itself. ImageWorkspace has no open variant here, so it is checked on opening as well.
    if ((image == ImageGroupOpen || image == ImageLibraryOpen || image == ImageWorkspace) &&
        InSubtree(m_anchor, node))
        ResetRange(node);
}

// Renaming in place.

void CWSGTreeCtrl::StartRename() {
    const std::vector<ui::TreeItem> selected = selectedItems();
    ui::TreeItem node = caretItem() && isSelected(caretItem()) ? caretItem()
                        : selected.empty()                     ? nullptr
                                                               : selected.front();
    const CWSGItemData* record = Record(node);
    if (!record || !(record->kind == CWSGItemData::KindGroup || record->kind == CWSGItemData::KindLibrary ||
                     record->IsFile()))
        return;
    // Must precede editLabel, because OnBeginLabelEdit accepts an edit only while this is set;
    // edits the control would start by itself are refused that way.
    m_renaming = true;
    SelectOnly(node);
    ensureVisible(node);
    editLabel(node);
    // If no edit began, no end of edit will clear the flag, and OnKeyDown would go on ignoring
    // every key.
    if (!isEditingLabel())
        m_renaming = false;
}

bool CWSGTreeCtrl::OnBeginLabelEdit(ui::TreeItem) {
    return m_renaming;
}

void CWSGTreeCtrl::OnEndLabelEdit(ui::TreeItem node, const QString& text) {
    m_renaming = false;
    // Posted, not called: ApplyRename can refill the tree and delete this very node, so the
    // control gets to finish its edit first.
    post(wm_RenameElem, 0, 0, RenameRecord{node, text});
}

bool CWSGTreeCtrl::ApplyRename(ui::TreeItem node, const QString& text) {
    // The node may have gone while the message waited.
    if (text.isEmpty() || !Contains(node))
        return false;
    CWSGItemData* record = Record(node);
    if (!record)
        return false;
    // A fresh refill would close what the user had open.
    const QStringList expanded = CollectExpandedPaths();
    // Runs on every way out below, refusals included, after any refill has replaced the nodes.
    const auto reopen = qScopeGuard([&] { ExpandPaths(expanded); });
    if (record->kind == CWSGItemData::KindGroup && record->group) {
        if (!record->group->Rename(text))
            return false;
        setItemText(node, record->group->GetName());
        return true;
    }
    if (record->kind == CWSGItemData::KindLibrary && record->library) {
        CZRLibrary* library = record->library;
        if (!library->SetName(text)) {
            // A refused name must not stay on screen, so the label goes back to the one the model
            // holds.
            setItemText(node, library->GetName());
            return false;
        }
        // A fresh refill can delete `node` and `record`, so neither is touched after this.
        RefreshNodesOf(library->GetWorkSpace(), nullptr, true);
        return true;
    }
    if (record->IsFile()) {
        QString name = text;
        if (!IsPlainFileName(name))
            return false;
        // A name typed without an extension keeps the old one: "nut" for bolt.txt becomes nut.txt,
        // while "nut.bak" is taken as typed.
        if (GetPathFileExtension(name).isEmpty() && !GetPathFileExtension(record->name).isEmpty())
            name += u'.' + GetPathFileExtension(record->name);
        // No separator is added between the two, so the folder has to end in one.
        const QString target = GetPathFolder(record->name) + name;
        // Never over another file: the rename would replace it.
        if (target == record->name || QFileInfo::exists(target) || !QFile::rename(record->name, target))
            return false;
        // Updated before the refresh, so the record names the existing file even when the parent
        // has no library and no refill follows.
        record->name = target;
        ui::TreeItem libraryNode = parentItem(node);
        if (const CWSGItemData* parentRecord = Record(libraryNode); parentRecord && parentRecord->library)
            RefreshNodesOf(parentRecord->library, nullptr, true);
        return true;
    }
    return false;
}

void CWSGTreeCtrl::EnsureVisibleAndSelect(ui::TreeItem node) {
    for (ui::TreeItem up = parentItem(node); up; up = parentItem(up))
        if (!isExpanded(up))
            expand(up, true);
    // Other selected nodes stay selected; SelectOnly is the method that clears them first.
    setCaretItem(node);
    select(node, true);
}

// The context menu.

void CWSGTreeCtrl::OnContextMenu(ui::TreeItem hit, const QPoint& screenPoint, bool) {
    QPoint at = screenPoint;
    ui::TreeItem node = hit;
    // Without a hit the menu is for the selected node and opens at the bottom centre of its label,
    // scrolled into view first. With nothing selected, `node` stays null and the empty area's menu
    // opens at the given point.
    if (!node) {
        const std::vector<ui::TreeItem> selected = selectedItems();
        node = caretItem() && isSelected(caretItem()) ? caretItem()
               : selected.empty()                     ? nullptr
                                                      : selected.front();
        if (node) {
            ensureVisible(node);
            const QRect label = itemRect(node);
            at = mapToGlobal(QPoint(label.center().x(), label.bottom()));
        }
    }
    ShowContextMenu(node, at);
}

std::optional<ui::MenuTemplate> BrowserPopup(const CWSGItemData* record, CWSGroup* group) {
    std::optional<ui::MenuTemplate> menu = LoadMenuResource(res::IDR_WORKSPACE_TREE_MENU);
    const bool onItem = record && record->kind != CWSGItemData::KindParentLink;
    const std::optional<MenuPart> part = PartFor(onItem ? record : nullptr);
    if (!menu || !part || part->part >= int(menu->items.size()))
        return std::nullopt;
    if (!Tessel().IsIntegrationOn())
        RemoveCommand(menu->items, wscmd::OpenFromPdm);
    ui::MenuTemplate popup{menu->items[std::size_t(part->part)].items};
    // The kind is tested as well as the index, so names are added only to an entry that really is
    // a popup. Without installed workspaces the holder stays as the resource has it.
    if (part->subPopup < int(popup.items.size()) &&
        popup.items[std::size_t(part->subPopup)].kind == ui::MenuItem::Kind::Popup) {
        QStringList names, paths;
        if (group)
            group->GetInstalledWorkSpaces(names, paths);
        if (!names.isEmpty()) {
            auto& sub = popup.items[std::size_t(part->subPopup)].items;
            // The list goes in third place, or at the end when the holder has fewer than two
            // entries.
            sub.insert(sub.begin() + std::min<std::size_t>(2, sub.size()),
                       InstalledWorkspacesPopup(names, onItem));
        }
    }
    return popup;
}

unsigned TrackBrowserPopup(ui::MenuTemplate& popup, const QPoint& screenPoint, ui::Window* owner) {
    // The entries take their state from the owner's handlers as the popup opens.
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    // Returns 0 without an application object, which the caller treats like a menu closed without
    // a choice.
    return application ? application->TrackPopupMenu(&popup, 0x100, screenPoint.x(), screenPoint.y(), owner,
                                                     nullptr, nullptr, nullptr, nullptr, 0)
                       : 0;
}

void CWSGTreeCtrl::ShowContextMenu(ui::TreeItem node, const QPoint& screenPoint) {
    std::optional<ui::MenuTemplate> popup = BrowserPopup(Record(node), m_group);
    if (!popup)
        return;
    setFocus();
    if (node) {
        // The selection has to be settled before the popup opens, because the handlers are asked
        // for the entries' states at that moment. A node already in the selection keeps its
        // selected siblings.
        OnRButtonDown(node, {});
        ensureVisible(node);
    }
    // The container asks this tree first, then itself and the splitter, for the entries' states.
    ui::Window* container = parent();
    if (const unsigned chosen = TrackBrowserPopup(*popup, screenPoint, container ? container : this))
        SendToContainer(chosen);
}
