#pragma once
// The kernel's 6-DOF input device support: the device (through the spacenavd daemon), its
// events as the device's registered window message, and the mappings of its axes and buttons
// per view mode, kept as presets in the profile. The file form is in K3C_FORMAT.md.

#include "platform/ui/message.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

union spnav_event;

namespace platform {
class IniFile;
}

// The kernel's view modes of the device.
enum SpaceballViewMode { kSpaceball3D = 0, kSpaceballWorkplane = 1, kSpaceball2D = 2, kSpaceballNone = 3 };
inline constexpr int kSpaceballModes = 4;

// What a device button does: a command (type 0, the id; 0 none) or a key (type 1; first byte the
// virtual-key code, second byte 1 for an extended key).
struct SpaceballAssignment {
    std::uint32_t type = 0;
    std::uint32_t value = 0;
    bool operator==(const SpaceballAssignment&) const = default;
};
inline constexpr std::uint32_t kAssignCommand = 0, kAssignKey = 1;

struct SpaceballAxis {
    int choice = 0;
    double scale = 0.5;
    bool flag = false;
    bool operator==(const SpaceballAxis&) const = default;
};

class CZRSpaceballMapping {
public:
    static constexpr int kAxes = 6;
    static constexpr int kFileVersion = 2;

    CZRSpaceballMapping();
    bool operator==(const CZRSpaceballMapping&) const = default;

    bool enabled = true;
    std::array<SpaceballAxis, kAxes> axes;
    double overallScale = 0.2;
    int dominant = 1;
    std::map<int, SpaceballAssignment> buttons;

    // The mapping as "key=value" lines of a section, and back; false when a value is missing or
    // not what its key holds, and the mapping then stays as it was.
    QString Save() const;
    bool Load(const platform::IniFile& file, const QString& section, int version);
    // Into the profile as the preset `presetId`.
    bool SavePreset(int presetId, const QString& name) const;
};

struct SpaceballDeviceInfo {
    QString name;
    int buttons = 0;
};

// One parsed device event: a motion, or a button pressed or released.
struct SpaceballEvent {
    static constexpr int kMotion = 0, kButton = 1;
    int type = kMotion;
    int button = -1;
    bool pressed = false;
};

class CZRSpaceballDeviceManager {
public:
    // The device's registered window message; its payload is the spnav record.
    static ui::MsgId GetMessage();
    // The program is active: the device's events reach it (the daemon is asked at the first call).
    static void Activate();
    static void Deactivate();
    static bool IsActive();

    // True when a device is attached for that window.
    static bool Detect(ui::WindowHandle window);
    static bool GetDeviceInfo(SpaceballDeviceInfo& info);
    // While locked the device's events go to `window` alone, else to the main window.
    static void Lock(ui::WindowHandle window, int presetId);
    static void Unlock(ui::WindowHandle window);
    static ui::WindowHandle LockedWindow();

    static int GetPresetIDForMode(int mode);
    // The stored preset of the mode, else its default.
    static CZRSpaceballMapping GetPresetForMode(int mode);
    static CZRSpaceballMapping GetDefaultMapping(int mode);
    // Reads the presets again after a change; the number of reloads so far.
    static void UpdatePresets();
    static int PresetGeneration();

    // A record of the device or of a test: devices come and go, motions and buttons are posted
    // as the device's message to the window that takes them while the program is active.
    static void Feed(const spnav_event& record);
    static bool ParseMessage(const ui::Message& m, ui::WindowHandle window, SpaceballEvent& event);
    // The mapping that applies to the window's events, and whether it translates the event.
    static CZRSpaceballMapping GetMapping(ui::WindowHandle window);
    static bool MapButtons(const CZRSpaceballMapping& mapping, const SpaceballEvent& event);
    // The device buttons held down now.
    static std::set<int> GetPressedButtons();

    // The buttons of a device type of the daemon's list; 0 for an unknown type.
    static int ButtonsOfDeviceType(int deviceType);
};

// The kernel's name of a virtual key ("A", "F5", "Page Up"); empty for code 0.
QString GetKeyName(int virtualKey);
