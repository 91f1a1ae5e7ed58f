#pragma once
// The object-snap toggles of the application: each snap command owns one kernel option and one
// snap kind; the all-snaps command switches all fourteen together.

#include <optional>

class ZROptions;
class ZRSnapSettings;
namespace ui {
class CommandUpdate;
}

struct SnapCommand {
    unsigned command;
    int option;
    int kind;
};

inline constexpr unsigned kAllSnapsCommand = 1278;
inline constexpr unsigned kSnapStateCommand = 1811;

// The snap of a command id, none when the id is no snap command.
std::optional<SnapCommand> FindSnapCommand(unsigned command);

class SnapToggles {
public:
    // With Control only this snap stays on; without, it flips.
    void Toggle(ZROptions& options, const SnapCommand& snap, bool controlHeld);
    // Flips the all-snaps flag and writes it into every snap option.
    void ToggleAll(ZROptions& options);
    bool AllSnapsFlag() const { return m_allSnaps; }

    // Updates of a view's running command's snaps; `hasView` false when no drawing view is active.
    static void UpdateSnap(const ZROptions& options, const SnapCommand& snap, bool hasView,
                           const ZRSnapSettings* settings, ui::CommandUpdate& update);
    void UpdateAll(bool hasView, const ZRSnapSettings* settings, ui::CommandUpdate& update) const;
    static void UpdateState(bool hasView, const ZRSnapSettings* settings, ui::CommandUpdate& update);

private:
    bool m_allSnaps = false;
};
