/*
 * Turns the active drawing view's cached views, or the selected element's groups, into menu
 * entries. At each layout of its bar, a list control removes the entries it inserted before, asks
 * its subclass for the current ones through Entries, registers their icons and inserts a button
 * per entry right behind itself. An entry's command id is a first id plus its position, and the
 * icon functions count the same way, so both must walk the lists in the same order.
 */
#include "frame/view_group_lists.h"

#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/selectable_object.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/resource_icons.h"

#include <algorithm>

namespace {

constexpr unsigned kGroupIcon = 344;

// The icon at that place of the program's icon list; none for a place outside it or empty.
QIcon ProgramIcon(int index) {
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    const QIcon* icon = program && index >= 0 ? program->GetIcon(index) : nullptr;
    return icon ? *icon : QIcon();
}

void SetOrRemoveIcon(ui::ImageManager& images, unsigned id, const QIcon& icon) {
    if (icon.isNull())
        images.removeIcon(id);
    else
        images.setIcon(id, icon);
}

// The view cache entries the active view lists.
std::vector<CZRCachedView> ListedViews() {
    const CZRView* view = ZRGetActiveView();
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    const CVek32Doc* document = program ? program->GetActiveDocument() : nullptr;
    if (!view || !document)
        return {};
    std::vector<CZRCachedView> cache = document->GetViewCache();
    // The view's entry count, the cache size and the cap all bound the list: 5 view entries over a
    // cache of 3 give 3. The result never exceeds the cache, so resize only cuts off the tail and
    // its filler value is never used; a negative count becomes 0.
    const int count = std::min({view->GetViewEntryCount(), int(cache.size()), kViewListMaxEntries});
    cache.resize(std::size_t(std::max(count, 0)), CZRCachedView({}));
    return cache;
}

} // namespace

void RegisterViewListIcons(ui::ImageManager& images) {
    const std::vector<CZRCachedView> views = ListedViews();
    for (std::size_t i = 0; i < views.size(); ++i)
        SetOrRemoveIcon(images, kViewListFirstCommand + unsigned(i), ProgramIcon(views[i].GetIconIndex()));
}

void RegisterGroupListIcons(ui::ImageManager& images) {
    const CZRView* view = ZRGetActiveView();
    if (!view)
        return;
    const unsigned n = unsigned(view->GroupsOfSelElem());
    const std::optional<SelectableObject> selected = view->SelObjInGroup();
    // The element's id comes after the last group's, as in Entries: with 3 groups, +0 to +2 are
    // the groups and +3 is the element. Without a selection that icon is removed.
    SetOrRemoveIcon(images, kGroupListFirstCommand + n,
                    selected ? ProgramIcon(selected->GetIconIndex()) : QIcon());
    const QIcon group = LoadResourceIcon(kGroupIcon);
    for (unsigned i = 0; i < n; ++i)
        images.setIcon(kGroupListFirstCommand + i, group);
}

CListEntriesControl::CListEntriesControl(ui::CommandBar* parent, unsigned id, unsigned last)
    : ui::Control(parent, ui::ControlType::Button, id), m_last(last) {}

void CListEntriesControl::onBarLayout() {
    ui::CommandBar* bar = parent();
    if (!bar)
        return;
    const int at = bar->indexOf(this);
    // Each removal moves the next control into the same place, so the index stays at + 1 until a
    // control outside the range from this id to m_last turns up. Without this the entries would
    // pile up with each layout.
    while (at + 1 < bar->controlCount() && bar->control(at + 1)->id() >= id() &&
           bar->control(at + 1)->id() <= m_last)
        bar->removeControl(at + 1);
    const std::vector<Entry> entries = Entries();
    const bool customizing = bar->owner() && bar->owner()->isCustomizeMode();
    // While customizing, the control stands alone without generated entries; otherwise it shows
    // just when there is nothing to list.
    setVisible(entries.empty() || customizing);
    if (customizing)
        return;
    if (bar->owner())
        RegisterIcons(bar->owner()->images());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ui::Control* entry = bar->insertControl(
            std::make_shared<ui::Control>(bar, ui::ControlType::Button, entries[i].id), at + 1 + int(i));
        if (!entry)
            continue;
        entry->setCaption(entries[i].caption);
        entry->setIconId(entries[i].id);
        // The separator in front of the hidden control passes to the first entry.
        entry->setBeginGroup(i == 0 && beginGroup());
    }
}

CViewListControl::CViewListControl(ui::CommandBar* parent)
    : CListEntriesControl(parent, kId, kViewListFirstCommand + kViewListMaxEntries - 1) {}

std::vector<CListEntriesControl::Entry> CViewListControl::Entries() const {
    std::vector<Entry> entries;
    const std::vector<CZRCachedView> views = ListedViews();
    for (std::size_t i = 0; i < views.size(); ++i)
        entries.push_back({kViewListFirstCommand + unsigned(i), views[i].GetName()});
    return entries;
}

CGroupListControl::CGroupListControl(ui::CommandBar* parent)
    : CListEntriesControl(parent, kId, kGroupListFirstCommand + kGroupListMaxGroups) {}

std::vector<CListEntriesControl::Entry> CGroupListControl::Entries() const {
    std::vector<Entry> entries;
    const CZRView* view = ZRGetActiveView();
    const std::optional<SelectableObject> selected = view ? view->SelObjInGroup() : std::nullopt;
    if (!selected)
        return entries;
    const std::vector<const DrawingGroup*> groups = view->GetGroupsOfSelElem();
    for (std::size_t i = 0; i < groups.size(); ++i)
        entries.push_back({kGroupListFirstCommand + unsigned(i), groups[i]->name});
    entries.push_back({kGroupListFirstCommand + unsigned(groups.size()), selected->GetDisplayName()});
    return entries;
}
