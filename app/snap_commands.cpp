/*
 * Finds the snap behind a command id, writes its kernel option, and sets the check and enable
 * state of the matching controls. The options hold the real on/off states; the all-snaps flag only
 * remembers the last mass switch, so single toggles can leave the two apart.
 */
#include "app/snap_commands.h"

#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/ui/command_update.h"

#include <algorithm>
#include <array>

namespace {

// Option is kind plus 159, as in 160 for kind 1. ToggleAll walks the option range, not this table,
// so a new row's option must lie within that range.
constexpr std::array<SnapCommand, 14> kSnaps{{
    {1275, 160, 1},
    {1276, 161, 2},
    {1273, 162, 3},
    {1813, 163, 4},
    {1997, 164, 5},
    {1270, 165, 6},
    {1274, 166, 7},
    {1277, 167, 8},
    {1968, 168, 9},
    {1969, 169, 10},
    {1970, 170, 11},
    {1272, 171, 12},
    {1271, 172, 13},
    {1794, 173, 14},
}};

} // namespace

std::optional<SnapCommand> FindSnapCommand(unsigned command) {
    const auto it = std::find_if(kSnaps.begin(), kSnaps.end(),
                                 [command](const SnapCommand& snap) { return snap.command == command; });
    if (it == kSnaps.end())
        return std::nullopt;
    return *it;
}

void SnapToggles::Toggle(ZROptions& options, const SnapCommand& snap, bool controlHeld) {
    if (controlHeld) {
        // Setting the flag first makes the all-snaps toggle switch every snap off.
        m_allSnaps = true;
        ToggleAll(options);
        // Must follow ToggleAll, which has just cleared this option too. The flag ends false, so
        // the next ToggleAll switches the snaps on.
        options.SetInt(snap.option, 1);
        return;
    }
    options.SetInt(snap.option, options.GetInt(snap.option) == 0 ? 1 : 0);
}

void SnapToggles::ToggleAll(ZROptions& options) {
    m_allSnaps = !m_allSnaps;
    for (int option = opt::FirstSnap; option <= opt::LastSnap; ++option)
        options.SetInt(option, m_allSnaps ? 1 : 0);
}

void SnapToggles::UpdateSnap(const ZROptions& options, const SnapCommand& snap, bool hasView,
                             const ZRSnapSettings* settings, ui::CommandUpdate& update) {
    if (!hasView)
        return;
    update.setCheck(options.GetInt(snap.option) != 0 ? 1 : 0);
    // Null settings leave the control enabled here, whereas UpdateState disables its own.
    update.enable(!settings || (settings->AppliesToSnap(snap.kind) && !settings->locked));
}

void SnapToggles::UpdateAll(bool hasView, const ZRSnapSettings* settings, ui::CommandUpdate& update) const {
    if (hasView && settings)
        update.setCheck(m_allSnaps ? 1 : 0);
}

void SnapToggles::UpdateState(bool hasView, const ZRSnapSettings* settings, ui::CommandUpdate& update) {
    if (!hasView || !settings) {
        update.enable(false);
        return;
    }
    update.enable(settings->available);
    update.setCheck(settings->locked ? 1 : 0);
}
