#pragma once
// Editing the menu bar on request of the kernel and add-ons: finding a control at any depth,
// removing popups by their key, the "APISamples" popup, and placing a new control by a mode word.

#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"

#include <set>

struct ControlPlace {
    ui::CommandBar* bar = nullptr; // the collection that holds it
    int index = -1;
};

// The control of that id in the bar or any popup below it; no bar when there is none.
ControlPlace FindControlById(ui::CommandBar* bar, unsigned id);
// Removes, at every depth, the controls whose parameter is the key (without regard to case).
void RemoveControlsByKey(ui::CommandBar* bar, const QString& key);
// The popup whose parameter is "APISamples"; made when asked after the control 1790, with the
// caption of text 41932. Null when there is none (or no place for it).
ui::CommandBar* FindOrCreateSamplesMenu(ui::CommandBar* menuBar, bool create);

// Where a mode word puts a new control: the low byte 0 at index anchor of the top level (-1: the
// end); 1-4 before, after, first and last beside the control of id anchor; 5 at index anchor of
// the "APISamples" popup. No bar when the place does not exist.
namespace menumode {
inline constexpr unsigned TopLevel = 0, Before = 1, After = 2, First = 3, Last = 4, Samples = 5;
inline constexpr unsigned BeginGroup = 0x100, GroupFollowing = 0x200;
} // namespace menumode
ControlPlace MenuInsertionPlace(ui::CommandBar* menuBar, int anchor, unsigned mode);

// Keeps only the commands of a menu whose ids are listed; submenus left empty go, and so do
// separators that lead, end or double.
void PruneMenu(std::vector<platform::PopupMenuItem>& items, const std::set<unsigned>& keep);
