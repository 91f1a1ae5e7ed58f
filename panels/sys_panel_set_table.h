#pragma once
// The built-in control sets of the system panel and the filter buttons some of them show.

#include "panels/sys_panel_ids.h"

#include <array>
#include <span>
#include <vector>

struct SysPanelSet {
    int set;
    // Control ids; the row ends at the first -1 or after thirty. An id 0 starts a new group.
    std::array<int, syspanel::SlotCount> ids;
};
extern const std::array<SysPanelSet, 23> SysPanelSetTable;

// The first row of the set number, null when the set has none.
const SysPanelSet* FindSysPanelSet(int set);
// The row's ids up to its end, at most thirty.
std::vector<int> SysPanelSetIds(const SysPanelSet& row);

struct SysPanelFilterButton {
    int controlId;
    int iconId;
    unsigned tooltipMessage;
};
// The filter buttons of a set, none for most.
std::span<const SysPanelFilterButton> SysPanelSetFilterButtons(int set);

struct SysPanelFixedIcon {
    int controlId;
    int iconId;
};
// The icons every set change gives.
std::span<const SysPanelFixedIcon> SysPanelFixedIcons();
