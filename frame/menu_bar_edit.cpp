/*
 * Edits a menu bar at run time: searches its tree of popups, removes entries by key and inserts
 * new ones where a mode word says. The frame's two operations first turn anchor and mode into a
 * bar and an index, then hand these to a shared insertion step with a small function that makes
 * the control. The searches walk depth first and take a null bar as empty, so they can recurse
 * into controls without a popup. An empty place, one with no bar, means failure all the way up.
 */
#include "frame/menu_bar_edit.h"

#include "frame/main_frame.h"
#include "frame/zr_command_bars.h"
#include "platform/core/texts.h"
#include "platform/ui/menu_template.h"

#include <functional>

namespace {

constexpr unsigned kSamplesNeighbour = 1790, kSamplesCaption = 41932;
const QString kSamplesKey = QStringLiteral("APISamples");

// Tests a control's own popup before the popups inside it, so the outermost match on a branch
// wins.
ui::CommandBar* FindPopupByKey(ui::CommandBar* bar, const QString& key) {
    for (int i = 0; bar && i < bar->controlCount(); ++i) {
        ui::Control* control = bar->control(i);
        if (control->popupBar() && control->parameter().compare(key, Qt::CaseInsensitive) == 0)
            return control->popupBar();
        if (ui::CommandBar* inside = FindPopupByKey(control->popupBar(), key))
            return inside;
    }
    return nullptr;
}

} // namespace

// Returns the first match in menu order, depth first; an id that occurs twice yields its earlier
// place.
ControlPlace FindControlById(ui::CommandBar* bar, unsigned id) {
    for (int i = 0; bar && i < bar->controlCount(); ++i) {
        ui::Control* control = bar->control(i);
        if (control->id() == id)
            return {bar, i};
        if (ControlPlace inside = FindControlById(control->popupBar(), id); inside.bar)
            return inside;
    }
    return {};
}

void RemoveControlsByKey(ui::CommandBar* bar, const QString& key) {
    // Runs backwards so that a removal does not shift the controls still to be visited. An empty
    // key removes nothing; otherwise it would match every control without a parameter.
    for (int i = bar ? bar->controlCount() - 1 : -1; i >= 0; --i) {
        ui::Control* control = bar->control(i);
        if (!key.isEmpty() && control->parameter().compare(key, Qt::CaseInsensitive) == 0)
            bar->removeControl(i);
        else
            RemoveControlsByKey(control->popupBar(), key);
    }
}

ui::CommandBar* FindOrCreateSamplesMenu(ui::CommandBar* menuBar, bool create) {
    if (ui::CommandBar* samples = FindPopupByKey(menuBar, kSamplesKey); samples || !create)
        return samples;
    // The control 1790 only decides which bar receives the popup; its index is not used. Without
    // that control nothing is made.
    const ControlPlace neighbour = FindControlById(menuBar, kSamplesNeighbour);
    if (!neighbour.bar)
        return nullptr;
    ui::Control* popup = neighbour.bar->addControl(ui::ControlType::Popup, 0);
    popup->setCaption(platform::LoadText(kSamplesCaption));
    popup->setParameter(kSamplesKey);
    return popup->popupBar();
}

// May change the menu: the Samples mode creates its popup when it is not there yet.
ControlPlace MenuInsertionPlace(ui::CommandBar* menuBar, int anchor, unsigned mode) {
    if (!menuBar)
        return {};
    switch (mode & 0xFF) {
    case menumode::TopLevel:
        return {menuBar, anchor};
    case menumode::Before:
    case menumode::After:
    case menumode::First:
    case menumode::Last: {
        const ControlPlace found = FindControlById(menuBar, static_cast<unsigned>(anchor));
        if (!found.bar)
            return {};
        // Ordered as the modes 1 to 4. For a control at index 3 of a bar with 6 controls the
        // choices are 3, 4, 0 and 6.
        const int at[] = {found.index, found.index + 1, 0, found.bar->controlCount()};
        return {found.bar, at[(mode & 0xFF) - menumode::Before]};
    }
    case menumode::Samples:
        if (ui::CommandBar* samples = FindOrCreateSamplesMenu(menuBar, true))
            return {samples, anchor};
        return {};
    default:
        return {};
    }
}

void PruneMenu(std::vector<platform::PopupMenuItem>& items, const std::set<unsigned>& keep) {
    FilterMenuCommands(items, [&](unsigned id) { return keep.count(id) != 0; });
}

// ---- the frame's operations

namespace {

// Puts the control made by `add` at the place; the control standing there before begins a group
// with bit 0x200, the new one with bit 0x100.
bool InsertAt(ControlPlace place, unsigned mode,
              const std::function<ui::Control*(ui::CommandBar&, int)>& add) {
    if (!place.bar)
        return false;
    const int count = place.bar->controlCount();
    // An index outside the bar means the end: with 5 controls both -1 and 7 become 5.
    const int index = place.index < 0 || place.index > count ? count : place.index;
    // Must come before the insertion, while index still names the control that will follow the new
    // one.
    if ((mode & menumode::GroupFollowing) && index < count)
        place.bar->control(index)->setBeginGroup(true);
    ui::Control* added = add(*place.bar, index);
    if (!added)
        return false;
    added->setBeginGroup((mode & menumode::BeginGroup) != 0);
    return true;
}

} // namespace

bool CMainFrame::AddMenuPopup(const QString& caption, const ui::MenuTemplate* menu, int anchor, unsigned mode,
                              const QString& key) {
    ui::CommandBars* bars = commandBars();
    // Checked before anything is removed, so a call without a menu leaves an earlier popup of the
    // same key in place.
    if (!menu || !bars || !bars->menuBar())
        return false;
    // A repeated call with the same key replaces the popup instead of adding a second one. The
    // place is worked out afterwards, because the removal can shift indices.
    if (!key.isEmpty())
        RemoveControlsByKey(bars->menuBar(), key);
    return InsertAt(MenuInsertionPlace(bars->menuBar(), anchor, mode), mode,
                    [&](ui::CommandBar& bar, int index) {
                        ui::Control* popup = bar.addControl(ui::ControlType::Popup, 0, index);
                        popup->setCaption(caption);
                        popup->setParameter(key);
                        popup->popupBar()->loadMenu(menu->items);
                        return popup;
                    });
}

bool CMainFrame::AddMenuCommand(const QString& caption, unsigned id, int anchor, unsigned mode) {
    ui::CommandBars* bars = commandBars();
    if (!bars || !bars->menuBar())
        return false;
    // A menu bar the user shaped (kept by the layout) holds the command where they put it.
    if (bars->menuBar()->isCustomized() && bars->menuBar()->findControl(id, true))
        return true;
    return InsertAt(MenuInsertionPlace(bars->menuBar(), anchor, mode), mode,
                    [&](ui::CommandBar& bar, int index) {
                        ui::Control* button = bar.addControl(ui::ControlType::Button, id, index);
                        if (button)
                            button->setCaption(caption);
                        return button;
                    });
}
