/*
 * Shows a document's errors as a report in a docking pane and runs the report's menus. The kernel
 * calls DiagnosticsWindow with an error container; ControlOf finds that container's report, and
 * the call does nothing when there is none. Adding, removing and clearing change the report's
 * records and set a dirty flag, and a later UpdateState shows the result in one go. The pane
 * displays one report at a time without owning it, and its icon follows the error count. Row menu
 * commands arrive at the report first, which handles a few and sends the others on to the pane.
 */
#include "panels/diagnostics_window.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "panels/hidden_errors_dialog.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_icons.h"

#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <array>

using namespace diag;

namespace {

// Texts of the report (string resources).
constexpr unsigned TxtKindTooltip = 10852, TxtMessage = 10483, TxtElementKindTooltip = 42185;
constexpr unsigned TxtElementName = 11282, TxtElementCount = 42187, TxtElementRecord = 42189;
constexpr unsigned TxtEmptyReport = 41493, TxtGroupBoxHint = 41492;
constexpr unsigned TxtDeleteElements = 40930, TxtRefresh = 11241, TxtGroupByElement = 42188;
constexpr unsigned TxtAutoShowOption = 40266, TxtHideQuestion = 42349;
// Kernel messages of the row menu.
constexpr unsigned MsgEditFragment = 1380, MsgHideError = 1487, MsgHiddenErrors = 1488;
constexpr unsigned MsgAutoShow = 30159, MsgClosePane = 30161;
// The header menu's own ids and texts.
constexpr unsigned HdrSortUp = 1535, HdrSortDown = 1536, HdrGroupBox = 1537, HdrGroupBy = 1538;
// The four ids from HdrColumnFirst, 3200 to 3203, stand for columns 1 to 4 in the header menu;
// keep them free of other commands.
constexpr unsigned HdrHide = 1539, HdrClearSort = 1540, HdrBestFit = 1541, HdrColumnFirst = 3200;
constexpr unsigned TxtSortUp = 2054, TxtSortDown = 2055, TxtClearSort = 41494, TxtHideColumn = 2051;
constexpr unsigned TxtGroupBy = 41495, TxtBestFit = 41496, TxtGroupBox = 41497, TxtColumns = 41498;

constexpr int kTreeIndent = 12;
// Element images of the pane: 17 for an element of kind 13, 33 for the others.
constexpr int kIsA13 = 13, kImage13 = 17, kImageElement = kElementImage;
constexpr unsigned TpmRightButton = 2;

struct KindText {
    int kind;
    unsigned text;
};
// Several kinds share text 10483. A kind that is not listed gets an empty text from ErrorKindText.
constexpr std::array<KindText, 8> kKindTexts = {
    {{0, 10483}, {1, 10484}, {2, 10485}, {3, 10483}, {4, 10483}, {5, 10003}, {6, 42189}, {7, 10483}}};

// Icons of the kinds, in the order the image list receives them.
constexpr std::array<unsigned, 7> kKindIcons = {299, 300, 306, 307, 308, 248, 4153};
struct KindIcon {
    int kind;
    unsigned icon;
};
// Each icon named here must also be in kKindIcons, because BuildImages turns it into its position
// there: kind 0 has icon 300, which is image 1, and kind 6 has icon 248, which is image 5.
constexpr std::array<KindIcon, 7> kIconOfKind = {
    {{0, 300}, {1, 299}, {2, 300}, {3, 306}, {4, 307}, {5, 308}, {6, 248}}};

// Set by the pane's constructor and cleared by its destructor, so it is null whenever no pane
// exists; callers have to test it.
CErrorWnd* g_errorWnd = nullptr;

// Null for a null container, for one without a control and for a control of another class, so
// callers need just one test.
CZRDiagnosticsWindowControl* ControlOf(ContainerErrors* container) {
    return container ? dynamic_cast<CZRDiagnosticsWindowControl*>(container->GetControl()) : nullptr;
}

OstrelServerAppProxy* Application() {
    return GlobalContainer::Instance().Application();
}

// Repeated separators and those at either end go.
void DropStraySeparators(std::vector<ui::MenuItem>& items) {
    // For example, separator, A, separator, separator, B, separator becomes A, separator, B. Menu
    // builders can therefore add separators freely around optional items.
    std::vector<ui::MenuItem> kept;
    for (ui::MenuItem& item : items) {
        const bool separator = item.kind == ui::MenuItem::Kind::Separator;
        // An empty result means the separator would lead the menu; a separator at its back means
        // this one would repeat.
        if (separator && (kept.empty() || kept.back().kind == ui::MenuItem::Kind::Separator))
            continue;
        kept.push_back(std::move(item));
    }
    while (!kept.empty() && kept.back().kind == ui::MenuItem::Kind::Separator)
        kept.pop_back();
    items = std::move(kept);
}

ui::MenuItem Item(unsigned id, const QString& text) {
    return {ui::MenuItem::Kind::Command, id, text, {}};
}
ui::MenuItem Separator() {
    return {ui::MenuItem::Kind::Separator, 0, {}, {}};
}

} // namespace

// An element record has its own text whatever the kind passed with it.
QString ErrorKindText(int kind, bool elementRecord) {
    if (elementRecord)
        return platform::LoadText(TxtElementRecord);
    for (const KindText& row : kKindTexts)
        if (row.kind == kind)
            return platform::LoadText(row.text);
    return {};
}

// ---- the report

bool CZRDiagnosticsWindowControl::CreateReport(CErrorWnd* owner) {
    // On failure the control keeps no owner, and CreateControl discards it.
    if (!owner || !create(owner, 0, false))
        return false;
    m_owner = owner;
    setEmptyText(QString());
    setEmptyText(platform::LoadText(TxtEmptyReport));
    tree()->setWhatsThis(platform::LoadText(TxtGroupBoxHint));
    setImageManager(owner->Images());
    // The index of a column is the position of its item in a record. MakeErrorRecord and the group
    // records in AddError add their five items in this same order, so a change here has to be made
    // in both places.
    const std::array<ui::ReportColumn, 5> columns = {{
        {0, {}, {}, 28, false, false, false, false, true},
        {1, {}, platform::LoadText(TxtKindTooltip), 18, false, true, true, true, false},
        {2, platform::LoadText(TxtMessage), {}, 100, true, true, false, true, false},
        {3, {}, platform::LoadText(TxtElementKindTooltip), 18, false, true, true, true, false},
        {4, platform::LoadText(TxtElementName), {}, 100, true, true, true, true, false},
    }};
    for (const ui::ReportColumn& column : columns)
        addColumn(column);
    setTreeIndent(kTreeIndent);
    return true;
}

// The key is the error's key in the container, by which the row is traced back to its error later.
// Without an owner, or for a kind it does not know, the icon index is -1.
std::unique_ptr<CZRErrorRecord> CZRDiagnosticsWindowControl::MakeErrorRecord(int key,
                                                                             const errorData& error) const {
    auto record = std::make_unique<CZRErrorRecord>(key, 0);
    record->addItem(std::make_unique<ui::ReportItem>());
    record->addItem(std::make_unique<CZRErrorIcon>(m_owner ? m_owner->IconOfKind(error.kind) : -1,
                                                   ErrorKindText(error.kind, false)));
    record->addItem(std::make_unique<ui::ReportItem>(error.message));
    record->addItem(std::make_unique<CZRElementIcon>(error.elementIcon, error.elementName));
    record->addItem(std::make_unique<ui::ReportItem>(error.elementName));
    return record;
}

// The groups are looked up by the first element of their errors, not by the element whose name
// they show.
CZRErrorRecord* CZRDiagnosticsWindowControl::FindElementRecord(ZRObjectID element) const {
    const auto it = m_elementRecords.find(element);
    return it == m_elementRecords.end() ? nullptr : it->second;
}

// Puts the error at the top level or under the group of its first element, creating that group
// when needed. The new row is not laid out until UpdateErrorState or Refill calls populate.
void CZRDiagnosticsWindowControl::AddError(int key, const errorData& error) {
    if (m_records.count(key))
        RemoveError(key); // a key names one record
    CZRErrorRecord* added = nullptr;
    // An error with no element or just one stays at the top level even while grouping is on; only
    // errors with two or more elements go into groups.
    if (!m_groupByElement || error.elements.size() <= 1) {
        added = static_cast<CZRErrorRecord*>(addRecord(MakeErrorRecord(key, error)));
    } else {
        const ZRObjectID first = error.elements.front();
        CZRErrorRecord* group = FindElementRecord(first);
        if (!group) {
            // A group has key -1, since it stands for no single error, and carries the element
            // that m_elementRecords knows it by.
            auto made = std::make_unique<CZRErrorRecord>(-1, first);
            CVek32Doc* document = m_container ? m_container->GetDocument() : nullptr;
            // The name and icon come from ElementOf, which prefers the error's elementId, so they
            // can belong to another element than the group's key. If the document no longer has
            // it, the name stored in the error and the icon of the element kind are used.
            const ZRObjectID element = ElementOf(error);
            const bool exists = document && element && document->GetObjectByID(element);
            const QString name = exists ? document->GetDisplayName(element) : error.elementName;
            const int kindIcon = m_owner ? m_owner->IconOfKind(errorkind::Element) : -1;
            const int icon = !exists ? kindIcon : document->IsA(element) == kIsA13 ? kImage13 : kImageElement;
            made->addItem(std::make_unique<ui::ReportItem>());
            made->addItem(std::make_unique<CZRErrorIcon>(kindIcon, platform::LoadText(TxtElementRecord)));
            made->addItem(std::make_unique<ui::ReportItem>(platform::LoadText(TxtElementCount)));
            made->addItem(std::make_unique<CZRElementIcon>(icon, name));
            made->addItem(std::make_unique<ui::ReportItem>(name));
            group = static_cast<CZRErrorRecord*>(addRecord(std::move(made)));
            // Registered at once, so the next error with the same first element joins this group
            // instead of opening a second one.
            m_elementRecords[first] = group;
        }
        added = static_cast<CZRErrorRecord*>(group->addChild(MakeErrorRecord(key, error)));
        // The caption is built after the child is in, so it counts the new one: the second error
        // of a group raises it from 1 to 2.
        group->item(2)->caption = platform::LoadText(TxtElementCount).arg(group->childCount());
    }
    m_dirty = true;
    m_records[key] = added;
}

// Takes the row out and, with its last row, the group as well. An unknown key changes nothing, not
// even the dirty flag.
void CZRDiagnosticsWindowControl::RemoveError(int key) {
    const auto it = m_records.find(key);
    if (it == m_records.end())
        return;
    CZRErrorRecord* record = it->second;
    // A parent of this class means the row sits in a group; a row at the top level takes the other
    // branch.
    if (auto* group = dynamic_cast<CZRErrorRecord*>(record->parent())) {
        group->removeChild(record);
        if (group->childCount() == 0) {
            // The map entry goes before the group does: its key is read from the group, and a
            // pointer left in the map would later be used by AddError as a live group.
            m_elementRecords.erase(group->Element());
            removeRecord(group);
        } else // the count follows the removal
            group->item(2)->caption = platform::LoadText(TxtElementCount).arg(group->childCount());
    } else {
        removeRecord(record);
    }
    m_records.erase(it);
    m_dirty = true;
}

// Both maps hold plain pointers to the report's records, so they have to be emptied together with
// it. The container's errors stay as they are.
void CZRDiagnosticsWindowControl::Clear() {
    removeAllRecords();
    m_records.clear();
    m_elementRecords.clear();
    m_dirty = true;
}

// Rebuilds the rows from the container, which is needed after a change of grouping because
// AddError decides a row's place when it adds it. Without a container the report ends up empty.
void CZRDiagnosticsWindowControl::Refill() {
    removeAllRecords();
    m_records.clear();
    m_elementRecords.clear();
    if (m_container)
        for (const auto& [key, error] : m_container->Errors())
            AddError(key, error);
    populate();
    // AddError has set the flag for each row; populate has just shown them, so the next
    // UpdateErrorState need not do it again.
    m_dirty = false;
}

// Meant to follow a batch of additions or removals: ten new errors cost one populate here. The
// pane is told the count even if nothing has changed, since its icon and its first activation
// depend on it.
void CZRDiagnosticsWindowControl::UpdateErrorState() {
    if (m_owner)
        m_owner->OnErrorCount(recordCount());
    if (m_dirty) {
        populate();
        m_dirty = false;
    }
}

CZRErrorRecord* CZRDiagnosticsWindowControl::RecordOf(int key) const {
    const auto it = m_records.find(key);
    return it == m_records.end() ? nullptr : it->second;
}

// A layout without a column order counts as none and leaves the report as it is.
void CZRDiagnosticsWindowControl::ApplyLayout(const DiagnosticsColumnLayout& layout) {
    if (layout.columnOrder.empty())
        return;
    const auto isDataColumn = [this](int itemIndex) {
        // Column 0 has no data to move, group or sort by, and indices that name no column are
        // skipped, so a damaged or foreign layout cannot reach a column that does not exist.
        return itemIndex >= 1 && itemIndex <= 4 && column(itemIndex);
    };
    // The target is the place in the saved list, skipped entries included: with 0, 2, 1, 3, 4 the
    // entry 0 is passed over and column 2 still goes to place 1. Going from left to right keeps
    // the places already filled.
    for (std::size_t i = 0; i < layout.columnOrder.size(); ++i)
        if (isDataColumn(layout.columnOrder[i]))
            moveColumn(layout.columnOrder[i], static_cast<int>(i));
    // Visibility, unlike the order, is applied to column 0 too; a column missing from the list is
    // hidden.
    for (int itemIndex = 0; itemIndex <= 4; ++itemIndex)
        setColumnVisible(itemIndex, std::find(layout.visibleColumns.begin(), layout.visibleColumns.end(),
                                              itemIndex) != layout.visibleColumns.end());
    groupOrder().clear();
    for (int itemIndex : layout.groupOrder)
        if (isDataColumn(itemIndex))
            groupOrder().push_back(itemIndex);
    sortOrder().clear();
    // The layout stores column indices without a direction, so each key gets true, the value
    // HdrSortUp sets.
    for (int itemIndex : layout.sortOrder)
        if (isDataColumn(itemIndex))
            sortOrder().push_back({itemIndex, true});
    showGroupByBox((layout.flags & 1) != 0);
    // Bit 2 is stored inverted, so flags of 0 mean grouping by element is on. A value of 1 shows
    // the group box and groups, 3 shows the box without grouping. The setting acts on rows added
    // from here on.
    m_groupByElement = (layout.flags & 2) == 0;
    populate();
}

// Writes what ApplyLayout reads, with the visible columns listed in display order.
void CZRDiagnosticsWindowControl::SaveLayout(DiagnosticsColumnLayout& layout) const {
    layout.columnOrder = displayOrder();
    layout.visibleColumns.clear();
    for (int itemIndex : layout.columnOrder)
        if (isColumnVisible(itemIndex))
            layout.visibleColumns.push_back(itemIndex);
    // The two order lists are reached through non-const accessors; they are only read here.
    auto* self = const_cast<CZRDiagnosticsWindowControl*>(this);
    layout.groupOrder = self->groupOrder();
    layout.sortOrder.clear();
    for (const SortKey& key : self->sortOrder())
        layout.sortOrder.push_back(key.itemIndex);
    // Must match the bits in ApplyLayout: the group box sets 1, and grouping by element leaves 2
    // clear.
    layout.flags = (isGroupByBoxVisible() ? 1 : 0) | (m_groupByElement ? 0 : 2);
}

// Group rows are left out, as are rows whose key the container no longer holds. The pointers lead
// into the container, so they must not be kept across a change to it.
std::vector<const errorData*> CZRDiagnosticsWindowControl::SelectedErrors() const {
    std::vector<const errorData*> errors;
    if (!m_container)
        return errors;
    for (ui::ReportRecord* selected : selectedRecords())
        if (auto* r = dynamic_cast<CZRErrorRecord*>(selected); r && !r->IsElementRecord())
            if (const errorData* error = m_container->Find(r->Key()))
                errors.push_back(error);
    return errors;
}

// Picks the element an error is about, or 0 if there is none in the document. With elementId 0 and
// elements 7 and 9 the answer is 7, provided the document has it. An elementId that is set but
// gone gives 0, without falling back to the list.
ZRObjectID CZRDiagnosticsWindowControl::ElementOf(const errorData& error) const {
    if (error.elements.empty())
        return 0;
    const ZRObjectID id = error.elementId ? error.elementId : error.elements.front();
    CVek32Doc* document = m_container ? m_container->GetDocument() : nullptr;
    return document && document->GetObjectByID(id) ? id : 0;
}

bool CZRDiagnosticsWindowControl::SelectElement(ZRObjectID element) const {
    CVek32Doc* document = m_container ? m_container->GetDocument() : nullptr;
    if (!document)
        return false;
    // The old selection is dropped before the element is checked, so a call that returns false for
    // a missing element still leaves the document with nothing selected.
    document->GetStoreSelection().clear();
    if (!element || !document->GetObjectByID(element))
        return false;
    document->DisplaySelectorState(false, false);
    document->GetStoreSelection().push_back(element);
    document->DisplaySelectorState(false, false);
    return true;
}

// Building the menu has a side effect: for a single row with an existing element, that element
// becomes the document's selection. An empty selection gets just the common items at the end.
ui::MenuTemplate
CZRDiagnosticsWindowControl::BuildRowMenu(const std::vector<CZRErrorRecord*>& records) const {
    std::vector<ui::MenuItem> items;
    if (records.size() == 1) {
        const CZRErrorRecord* record = records.front();
        const errorData* error =
            record->IsElementRecord() || !m_container ? nullptr : m_container->Find(record->Key());
        CVek32Doc* document = m_container ? m_container->GetDocument() : nullptr;
        ZRObjectID element = 0;
        // An error row is resolved through its error, a group row through its own element; both
        // yield 0 once the document has lost the element.
        if (error)
            element = ElementOf(*error);
        else if (record->IsElementRecord() && document && document->GetObjectByID(record->Element()))
            element = record->Element();
        if (element) {
            SelectElement(element);
            // May turn out to lead the menu or to be doubled; DropStraySeparators settles that at
            // the end.
            items.push_back(Separator());
            if (error && error->IsFragmentError())
                items.push_back(Item(FragmentError, ZRGetMessage(MsgEditFragment)));
            // The kernel's elements of this drawing have no menu items of their own.
        }
        items.push_back(Item(HideError, ZRGetMessage(MsgHideError)));
    } else if (records.size() > 1) {
        // Deletion is offered as soon as one selected row is a plain error. Fragment errors and
        // group rows do not count, matching what DeleteSelectedElements skips.
        const bool anyPlain = std::any_of(records.begin(), records.end(), [this](const CZRErrorRecord* r) {
            const errorData* e = r->IsElementRecord() || !m_container ? nullptr : m_container->Find(r->Key());
            return e && !e->IsFragmentError();
        });
        if (anyPlain) {
            items.push_back(Item(DeleteElements, platform::LoadText(TxtDeleteElements)));
            items.push_back(Separator());
        }
    }
    items.push_back(Item(HiddenErrors, ZRGetMessage(MsgHiddenErrors)));
    items.push_back(Separator());
    items.push_back(Item(ToggleAutoShow, ZRGetMessage(MsgAutoShow)));
    items.push_back(Item(ClosePane, ZRGetMessage(MsgClosePane)));
    items.push_back(Separator());
    items.push_back(Item(Refresh, platform::LoadText(TxtRefresh)));
    items.push_back(Item(ToggleGrouping, platform::LoadText(TxtGroupByElement)));
    items.push_back(Item(ToggleOption, platform::LoadText(TxtAutoShowOption)));
    DropStraySeparators(items);
    // The items are wrapped in one untitled popup, which is the template's only top-level entry.
    return {{ui::MenuItem{ui::MenuItem::Kind::Popup, 0, {}, std::move(items)}}};
}

// Also reports through column which column the menu is about, in the header or in the group box;
// it is negative when the point is on neither, and the items that need a column are then left out.
std::vector<platform::PopupMenuItem> CZRDiagnosticsWindowControl::BuildHeaderMenu(QPoint at,
                                                                                  int* column) const {
    auto* self = const_cast<CZRDiagnosticsWindowControl*>(this);
    std::vector<platform::PopupMenuItem> items;
    const auto grouped = [self](int itemIndex) {
        return std::find(self->groupOrder().begin(), self->groupOrder().end(), itemIndex) !=
               self->groupOrder().end();
    };
    *column = headerColumnAt(at);
    if (*column >= 0) {
        items.push_back({HdrSortUp, platform::LoadText(TxtSortUp)});
        items.push_back({HdrSortDown, platform::LoadText(TxtSortDown)});
        if (!self->sortOrder().empty())
            items.push_back({HdrClearSort, platform::LoadText(TxtClearSort)});
        // An entry with id 0 and no items of its own is a separator.
        items.push_back({});
        items.push_back({HdrHide, platform::LoadText(TxtHideColumn)});
        items.push_back({HdrGroupBy, platform::LoadText(TxtGroupBy), true, grouped(*column)});
        if (const ui::ReportColumn* c = this->column(*column); c && c->autoSize)
            items.push_back({HdrBestFit, platform::LoadText(TxtBestFit)});
    } else if ((*column = groupByBoxColumnAt(at)) >= 0) {
        // A column found in the group box is grouped by definition, hence the fixed check mark;
        // choosing the item ungroups it.
        items.push_back({HdrGroupBy, platform::LoadText(TxtGroupBy), true, true});
    }
    items.push_back({HdrGroupBox, platform::LoadText(TxtGroupBox), true, isGroupByBoxVisible()});
    items.push_back({});
    platform::PopupMenuItem columns{0, platform::LoadText(TxtColumns)};
    const std::array<unsigned, 4> titles = {TxtKindTooltip, TxtMessage, TxtElementKindTooltip,
                                            TxtElementName};
    // Entry i stands for column i + 1, as column 0 is not offered: id 3200 toggles column 1 and
    // 3203 column 4. OnHeaderCommand reverses this.
    for (int i = 0; i < 4; ++i)
        columns.items.push_back(
            {HdrColumnFirst + i, platform::LoadText(titles[i]), true, isColumnVisible(i + 1)});
    items.push_back(std::move(columns));
    // Repeated separators go.
    std::erase_if(items, [prev = false](const platform::PopupMenuItem& item) mutable {
        // The columns popup also has id 0 but holds items, so it is not mistaken for a separator.
        const bool separator = item.id == 0 && item.items.empty();
        const bool drop = separator && prev;
        prev = separator;
        return drop;
    });
    return items;
}

// Applies the choice made in BuildHeaderMenu's menu to the column reported with it. An id that
// fits no case changes no setting.
void CZRDiagnosticsWindowControl::OnHeaderCommand(unsigned id, int column) {
    switch (id) {
    case HdrSortUp:
    case HdrSortDown:
        // Replaces the whole sort order by this one key, so earlier keys do not remain as
        // secondary ones.
        sortOrder() = {{column, id == HdrSortUp}};
        break;
    case HdrGroupBox:
        showGroupByBox(!isGroupByBoxVisible());
        break;
    case HdrGroupBy: {
        auto& order = groupOrder();
        // Works as a toggle: a grouped column is taken out, another is appended as the innermost
        // group. Column 0 and a missing column are never added.
        if (const auto it = std::find(order.begin(), order.end(), column); it != order.end())
            order.erase(it);
        else if (column >= 1)
            order.push_back(column);
        break;
    }
    case HdrHide:
        setColumnVisible(column, false);
        break;
    case HdrClearSort:
        sortOrder().clear();
        break;
    case HdrBestFit:
        fitColumn(column);
        break;
    default:
        if (id >= HdrColumnFirst && id < HdrColumnFirst + 4) {
            // For example, id 3202 gives 2 + 1, which is column 3.
            const int itemIndex = static_cast<int>(id - HdrColumnFirst) + 1;
            setColumnVisible(itemIndex, !isColumnVisible(itemIndex));
        }
        break;
    }
    populate();
}

// The header menu returns the chosen id and is dealt with on the spot; the row menu is tracked by
// the application with this control as its window, and OnWndMsg takes its commands.
void CZRDiagnosticsWindowControl::OnContextMenu(QPoint screen) {
    const QPoint at = widget()->mapFromGlobal(screen);
    if (isInHeader(at) || isInGroupByBox(at)) {
        int column = -1;
        std::vector<platform::PopupMenuItem> items = BuildHeaderMenu(at, &column);
        const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(
            {widget(), screen.x(), screen.y(), false, std::move(items)});
        OnHeaderCommand(chosen, column);
        return;
    }
    // A click on a row outside the selection selects that row alone, while one inside it keeps a
    // multiple selection for the menu. This has to happen before the selected rows are gathered.
    if (ui::ReportRecord* hit = recordAt(at); hit && !isSelected(hit))
        selectOnly(hit);
    std::vector<CZRErrorRecord*> records;
    for (ui::ReportRecord* selected : selectedRecords())
        if (auto* r = dynamic_cast<CZRErrorRecord*>(selected))
            records.push_back(r);
    ui::MenuTemplate menu = BuildRowMenu(records);
    if (OstrelServerAppProxy* application = Application())
        application->TrackPopupMenu(&menu, TpmRightButton, screen.x(), screen.y(), this, nullptr, nullptr,
                                    nullptr, nullptr, 0);
}

// Works on exactly one selected error; group rows do not count. No puts the error among the hidden
// ones, Yes blocks it in the document, and Cancel does nothing.
void CZRDiagnosticsWindowControl::HideSelectedError() {
    const std::vector<const errorData*> errors = SelectedErrors();
    if (errors.size() != 1 || !m_container)
        return;
    // A copy, because the pointer leads into the container and the question box stays open for as
    // long as the user likes.
    const errorData error = *errors.front();
    const platform::DialogResult answer = platform::ShowMessageBox(
        platform::LoadText(TxtHideQuestion), QString(), platform::MessageButtons::YesNoCancel,
        platform::MessageIcon::Question, widget());
    if (answer == platform::DialogResult::No) {
        GetHiddenErrorCont().Add(error);
    } else if (answer == platform::DialogResult::Yes) {
        CVek32Doc* document = m_container->GetDocument();
        // Only blocking needs full access, since it alone changes the document.
        if (!document || !document->HasFullAccess())
            return;
        if (!error.elements.empty())
            m_container->BlockError(error.elements.front());
        // The regeneration comes before the refill so that the report reads the container as it
        // stands afterwards.
        document->Regenerate(true);
        Refill();
    }
}

// Deletes the elements of the selected plain errors in one call, and does nothing without full
// access to the document.
void CZRDiagnosticsWindowControl::DeleteSelectedElements() {
    CVek32Doc* document = m_container ? m_container->GetDocument() : nullptr;
    if (!document || !document->HasFullAccess())
        return;
    const std::vector<const errorData*> errors = SelectedErrors();
    // The selection is emptied first so that it does not hold on to elements about to be deleted.
    document->GetStoreSelection().clear();
    std::vector<ZRObjectID> elements;
    for (const errorData* error : errors)
        if (!error->IsFragmentError())
            if (const ZRObjectID element = ElementOf(*error);
                element && std::find(elements.begin(), elements.end(), element) == elements.end())
                elements.push_back(element);
    if (!elements.empty())
        document->DeleteElements(elements, 0);
}

bool CZRDiagnosticsWindowControl::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    if (m.id == ui::msg::ContextMenu) {
        // The message counts as handled even when it carries no point; then no menu appears.
        if (const auto* at = ui::payloadAs<QPoint>(m))
            OnContextMenu(*at);
        result = 0;
        return true;
    }
    if (m.id == ui::msg::Command) {
        // The command id is in the low word of wParam.
        const unsigned id = ui::loWord(m.wParam);
        if (id == DeleteElements) {
            DeleteSelectedElements();
            result = 1;
            return true;
        }
        if (id == FragmentError) {
            result = 1; // fragments come from inserted drawings, which this kernel has not
            return true;
        }
        // The rest of the row menu is the pane's.
        result = m_owner ? m_owner->send(ui::msg::Command, m.wParam, m.lParam) : 0;
        return true;
    }
    return ui::ReportControl::OnWndMsg(m, result);
}

// ---- the pane window

CErrorWnd::CErrorWnd() : m_images(std::make_shared<ui::ImageManager>()) {
    // The most recently built pane is the current one, which is why the destructor clears the
    // pointer only if it still names the pane being destroyed.
    g_errorWnd = this;
    BuildImages();
}

CErrorWnd::~CErrorWnd() {
    if (g_errorWnd == this)
        g_errorWnd = nullptr;
}

CErrorWnd* GetErrorWnd() {
    return g_errorWnd;
}

// Registered on the first call and reused after that, so the id posted by OnErrorCount is the one
// OnWndMsg compares with.
ui::MsgId CErrorWnd::ActivateMessage() {
    static const ui::MsgId id = ui::registerMessage(QStringLiteral("ActivateErrWnd"));
    return id;
}

void CErrorWnd::BuildImages() {
    // No application icons precede the kinds' here: image i is the i-th icon of the list.
    for (std::size_t i = 0; i < kKindIcons.size(); ++i)
        m_images->setIcon(static_cast<unsigned>(i), LoadResourceIcon(kKindIcons[i]));
    // Turns icon numbers into image indices. Kinds 0 and 2 share icon 300 and so both get image 1.
    for (const KindIcon& row : kIconOfKind) {
        const auto at = std::find(kKindIcons.begin(), kKindIcons.end(), row.icon);
        m_iconOfKind[row.kind] = static_cast<int>(at - kKindIcons.begin());
    }
    // The elements' images.
    m_images->setIcon(kImage13, LoadResourceIcon(248));
    m_images->setIcon(kImageElement, LoadResourceIcon(248));
}

// Returns -1 for a kind without an icon, the same value the report uses when it has no pane.
int CErrorWnd::IconOfKind(int kind) const {
    const auto it = m_iconOfKind.find(kind);
    return it == m_iconOfKind.end() ? -1 : it->second;
}

void CErrorWnd::DoPropExchange(ui::PropExchange* exchange, ui::DockingPane*) {
    if (exchange)
        exchange->exchange(QStringLiteral("ErrorWnd_AutoShow"), m_autoShow, true);
}

void CErrorWnd::Resize() {
    if (m_control && m_control->widget() && widget())
        m_control->widget()->setGeometry(widget()->rect());
}

// Swaps the report on display. The pane does not own it: the old one is merely hidden, and
// DestroyControl is what deletes it. Null leaves the pane empty.
void CErrorWnd::SetControl(CZRDiagnosticsWindowControl* control) {
    if (m_control && m_control->widget())
        m_control->widget()->hide();
    m_control = nullptr;
    if (!control)
        return;
    m_control = control;
    SetPaneState(control->recordCount() > 0 ? 2 : 0);
    if (control->widget())
        control->widget()->show();
    // Needed because Resize reaches only the current control; one that was not on display has
    // missed the pane's size changes.
    Resize();
}

// Brings the pane forward by itself at the first errors, if the automatic showing is on. Once it
// has done so, or the pane has been shown in some other way, later errors change just the icon.
void CErrorWnd::OnErrorCount(int count) {
    SetPaneState(count != 0 ? 2 : 0);
    if (count != 0 && m_autoShow && !m_activatedOnce) {
        // Posted, not sent, so the pane is activated after the kernel's current call has returned.
        post(ActivateMessage());
        m_activatedOnce = true;
    }
}

// State 1 takes the icon of a shown pane, 2 that of errors, any other value the plain one. An
// unchanged state returns early and spares loading the icon again.
void CErrorWnd::SetPaneState(int state) {
    if (state == m_paneState)
        return;
    m_paneState = state;
    const unsigned icon = state == 1 ? IconShown : state == 2 ? IconErrors : IconNone;
    if (ui::DockingPaneManager* panes = ui::mainDockingPanes()) {
        panes->images().setIcon(PaneId, LoadResourceIcon(icon));
        if (ui::DockingPane* pane = panes->findPane(PaneId))
            pane->setIcon(panes->images().icon(PaneId));
    }
}

void CErrorWnd::OnShown() {
    SetPaneState(m_control && m_control->rowCount() > 0 ? 1 : 0);
    m_activatedOnce = true;
    // Showing the pane makes it follow the active document. With no document, or one without an
    // error container, null is passed on.
    CVek32Doc* document = ZRGetActiveDoc();
    ContainerErrors* container = document && document->HaveErrorCont() ? document->GetErrorCont() : nullptr;
    if (OstrelServerAppProxy* application = Application())
        if (DiagnosticsWindowProxy* diagnostics = application->GetDiagnosticsWindow())
            diagnostics->SetCurrent(container);
}

bool CErrorWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    if (m.id == ActivateMessage()) {
        if (ui::DockingPaneManager* panes = ui::mainDockingPanes())
            panes->showPane(panes->findPane(PaneId), false);
        result = 0;
        return true;
    }
    switch (m.id) {
    case ui::msg::Size:
        Resize();
        // False lets the usual handling of the message go on after the control has been fitted;
        // showing the window is treated the same way.
        return false;
    case ui::msg::ShowWindow:
        if (m.wParam)
            OnShown();
        return false;
    default:
        return ui::Window::OnWndMsg(m, result);
    }
}

// Runs in three stages: state queries for menu items, then commands that work without a report,
// then those that need one. True means the id has been dealt with, even when nothing was done.
bool CErrorWnd::OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) {
    const bool isUpdate = code != ui::CommandCode && update;
    ZROptions& options = GetOptions();
    if (isUpdate) {
        switch (id) {
        case ToggleGrouping:
            if (m_control)
                update->setCheck(m_control->GroupByElement() ? 1 : 0);
            return true;
        case ToggleOption:
            update->setCheck(options.GetInt(AutoShowOption) != 0 ? 1 : 0);
            return true;
        case ToggleAutoShow:
            update->setCheck(m_autoShow ? 1 : 0);
            return true;
        case DeleteElements:
        case HideError:
        case HiddenErrors:
            // These commands act on the report, so they are greyed while the pane shows none.
            update->enable(m_control != nullptr);
            return true;
        default:
            return ui::Window::OnCmdMsg(id, code, update, query);
        }
    }
    if (code != ui::CommandCode)
        return ui::Window::OnCmdMsg(id, code, update, query);
    switch (id) {
    case ClosePane:
        if (ui::DockingPaneManager* panes = ui::mainDockingPanes())
            panes->closePane(panes->findPane(PaneId));
        return true;
    case ToggleOption:
        // This switch lives in the global options, while ToggleAutoShow changes the pane's own
        // m_autoShow; the two are independent.
        options.SetInt(AutoShowOption, options.GetInt(AutoShowOption) != 0 ? 0 : 1);
        return true;
    case ToggleAutoShow:
        m_autoShow = !m_autoShow;
        return true;
    default:
        break;
    }
    // Past this point m_control is used without further tests. Without a report the ids named here
    // are taken and do nothing, and other ids are reported as not handled.
    if (!m_control)
        return id == ToggleGrouping || id == Refresh || id == HideError || id == HiddenErrors ||
               id == FragmentError || id == VariableCommand || id == DatabaseCommand;
    switch (id) {
    case ToggleGrouping:
        m_control->SetGroupByElement(!m_control->GroupByElement());
        // Rows already in the report do not move between groups by themselves, so they are built
        // anew.
        m_control->Refill();
        return true;
    case Refresh:
        m_control->Refill();
        return true;
    case HideError:
        m_control->HideSelectedError();
        return true;
    case HiddenErrors: {
        CVek32Doc* document = m_control->Container() ? m_control->Container()->GetDocument() : nullptr;
        if (!document)
            return true;
        CHiddenErrorsDlg dialog(document, nullptr);
        // Only Ok regenerates the document and reads the errors again; leaving the dialog in
        // another way keeps the report as it is.
        if (dialog.DoModal() == platform::DialogResult::Ok) {
            document->Regenerate(true);
            m_control->Refill();
        }
        return true;
    }
    case DeleteElements:
        m_control->DeleteSelectedElements();
        return true;
    case FragmentError:
    case VariableCommand:
    case DatabaseCommand:
        return true; // the kernel's drawings here hold no fragments, variables or databases as elements
    default:
        return ui::Window::OnCmdMsg(id, code, update, query);
    }
}

// ---- the kernel's interface

ui::Window* DiagnosticsWindow::CreateControl(ContainerErrors* container) {
    CErrorWnd* pane = GetErrorWnd();
    if (!container || !pane || !pane->isWindow())
        return nullptr;
    auto control = std::make_unique<CZRDiagnosticsWindowControl>(container);
    if (!control->CreateReport(pane))
        return nullptr;
    return control.release();
}

void DiagnosticsWindow::ApplyLayout(ContainerErrors* container, const DiagnosticsColumnLayout& layout) {
    if (CZRDiagnosticsWindowControl* control = ControlOf(container))
        control->ApplyLayout(layout);
}

void DiagnosticsWindow::SaveLayout(ContainerErrors* container, DiagnosticsColumnLayout& layout) {
    if (CZRDiagnosticsWindowControl* control = ControlOf(container))
        control->SaveLayout(layout);
}

// The order matters: the pane lets go first, because it still hides the control's widget, then the
// container forgets it so that ControlOf cannot return it, and the deletion comes last.
void DiagnosticsWindow::DestroyControl(ContainerErrors* container) {
    CZRDiagnosticsWindowControl* control = ControlOf(container);
    if (!control)
        return;
    if (CErrorWnd* pane = GetErrorWnd(); pane && pane->Control() == control)
        pane->SetControl(nullptr);
    container->SetControl(nullptr);
    delete control;
}

void DiagnosticsWindow::SetCurrent(ContainerErrors* container) {
    // A container without a report gives null here, which empties the pane instead of leaving
    // another document's errors on display.
    if (CErrorWnd* pane = GetErrorWnd())
        pane->SetControl(ControlOf(container));
}

// A null error is ignored. The row appears once UpdateState is called.
void DiagnosticsWindow::AddError(ContainerErrors* container, int key, const errorData* error) {
    if (CZRDiagnosticsWindowControl* control = ControlOf(container); control && error)
        control->AddError(key, *error);
}

void DiagnosticsWindow::RemoveError(ContainerErrors* container, int key) {
    if (CZRDiagnosticsWindowControl* control = ControlOf(container))
        control->RemoveError(key);
}

void DiagnosticsWindow::UpdateState(ContainerErrors* container) {
    if (CZRDiagnosticsWindowControl* control = ControlOf(container))
        control->UpdateErrorState();
}

// Empties the report alone; Refill brings back whatever the container still holds.
void DiagnosticsWindow::ClearErrors(ContainerErrors* container) {
    if (CZRDiagnosticsWindowControl* control = ControlOf(container))
        control->Clear();
}

void DiagnosticsWindow::Refill(ContainerErrors* container) {
    if (CZRDiagnosticsWindowControl* control = ControlOf(container))
        control->Refill();
}

DiagnosticsWindow& GetDiagnosticsWindow() {
    // One shared instance, created at the first call.
    static DiagnosticsWindow window;
    return window;
}
