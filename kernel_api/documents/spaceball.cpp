/*
 * Carries the records of a 6-DOF device from the spacenavd daemon to the program's windows, and
 * keeps the axis and button mappings as text. Activate connects at its first call; a socket
 * notifier then drains the daemon's records into Feed, which updates the device and the held
 * buttons in the one shared DeviceState and passes motions and buttons to Post. Post sends them as
 * a registered message that the receiving window decodes with ParseMessage. Mappings go another
 * way: Save makes key=value lines, SavePreset stores them in the profile, and GetPresetForMode and
 * Load read them back through one parser, LoadMapping.
 */
#include "kernel_api/documents/spaceball.h"

#include "platform/core/ini_file.h"
#include "platform/core/win_app.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/window.h"

#include <QSocketNotifier>
#include <QStringList>

#include <spnav.h>

#include <functional>
#include <memory>

namespace {

// The preset id replaces %1: mode 1 has the id 100 + 1, so its section is Spaceball\Preset101.
constexpr char kPresetSection[] = "Spaceball\\Preset%1";
constexpr int kFirstPresetId = 100;
// A value no key holds: what a missing key reads as.
constexpr char kMissing[] = "\x01";

using ValueOf = std::function<std::optional<QString>(const QString& key)>;

// An empty `device` means none is attached, and a `locked` of 0 means no window holds the device.
// There is no lock around the state, so its users must stay on one thread.
struct DeviceState {
    bool active = false;
    bool asked = false;     // the daemon was asked for its connection
    bool connected = false; // the daemon answered
    std::unique_ptr<QSocketNotifier> notifier;
    std::optional<SpaceballDeviceInfo> device;
    ui::WindowHandle locked = 0;
    std::set<int> pressed;
    int generation = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// With 17 significant digits a double reads back exactly. Axis 2 of a default mapping becomes
// "2,0.5,0".
QString AxisText(const SpaceballAxis& axis) {
    return QStringLiteral("%1,%2,%3").arg(axis.choice).arg(axis.scale, 0, 'g', 17).arg(axis.flag ? 1 : 0);
}

// Sets `value` to 0 when the text is not a number, so callers pass variables they can throw away.
bool ParseInt(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// QString reads numbers here in the C locale, as arg() writes them, so the decimal point is a dot
// in every user language.
bool ParseDouble(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

// Reads everything into `loaded` and replaces `mapping` after the last key has parsed, so a failed
// read leaves the caller's values alone. `valueOf` hides whether the text comes from a file or the
// profile. Below version 2 the keys Enabled and Dominant are not asked for and keep their
// defaults, true and 1.
bool LoadMapping(CZRSpaceballMapping& mapping, const ValueOf& valueOf, int version) {
    CZRSpaceballMapping loaded;
    if (version >= 2) {
        int enabled = 0;
        const auto text = valueOf(QStringLiteral("Enabled"));
        if (!text || !ParseInt(*text, enabled))
            return false;
        loaded.enabled = enabled != 0;
    }
    for (int i = 0; i < CZRSpaceballMapping::kAxes; ++i) {
        const auto text = valueOf(QStringLiteral("Axis%1").arg(i));
        // A missing key gives an empty list, so the size test rejects it along with a wrong number
        // of parts.
        const QStringList parts = text ? text->split(QLatin1Char(',')) : QStringList();
        int flag = 0;
        if (parts.size() != 3 || !ParseInt(parts[0], loaded.axes[i].choice) ||
            !ParseDouble(parts[1], loaded.axes[i].scale) || !ParseInt(parts[2], flag))
            return false;
        loaded.axes[i].flag = flag != 0;
    }
    const auto scale = valueOf(QStringLiteral("Scale"));
    if (!scale || !ParseDouble(*scale, loaded.overallScale))
        return false;
    if (version >= 2) {
        const auto dominant = valueOf(QStringLiteral("Dominant"));
        if (!dominant || !ParseInt(*dominant, loaded.dominant))
            return false;
    }
    int count = 0;
    const auto buttons = valueOf(QStringLiteral("Buttons"));
    if (!buttons || !ParseInt(*buttons, count) || count < 0)
        return false;
    // The count is one past the highest assigned button: with buttons 0 and 3 assigned it is 4,
    // and the keys Button1 and Button2 are absent.
    for (int b = 0; b < count; ++b) {
        const auto text = valueOf(QStringLiteral("Button%1").arg(b));
        if (!text)
            continue; // an unassigned button
        const QStringList parts = text->split(QLatin1Char(','));
        int type = 0, value = 0;
        if (parts.size() != 2 || !ParseInt(parts[0], type) || !ParseInt(parts[1], value))
            return false;
        loaded.buttons[b] = {std::uint32_t(type), std::uint32_t(value)};
    }
    mapping = std::move(loaded);
    return true;
}

void Post(const spnav_event& record) {
    DeviceState& s = State();
    if (!s.active)
        return;
    const ui::Window* main = ui::mainWindow();
    // The locked window goes before the main window; with neither, the record is dropped.
    const ui::WindowHandle target = s.locked ? s.locked : (main ? main->handle() : 0);
    if (target)
        ui::postMessage(target, CZRSpaceballDeviceManager::GetMessage(), 0, 0, record);
}

// The daemon's connection: its records come as the socket becomes readable.
void Connect() {
    DeviceState& s = State();
    // Set before the attempt, so that Activate does not try again after a failed connection.
    s.asked = true;
    if (spnav_open() == -1)
        return;
    s.connected = true;
    char name[128] = {};
    spnav_dev_name(name, sizeof name);
    s.device = SpaceballDeviceInfo{QString::fromUtf8(name), spnav_dev_buttons()};
    s.notifier = std::make_unique<QSocketNotifier>(spnav_fd(), QSocketNotifier::Read);
    QObject::connect(s.notifier.get(), &QSocketNotifier::activated, [] {
        // One activation can stand for several waiting records, so the queue is emptied before
        // control returns to the event loop.
        spnav_event record;
        while (spnav_poll_event(&record) != 0)
            CZRSpaceballDeviceManager::Feed(record);
    });
}

} // namespace

CZRSpaceballMapping::CZRSpaceballMapping() {
    for (int i = 0; i < kAxes; ++i)
        axes[i].choice = i;
}

QString CZRSpaceballMapping::Save() const {
    QStringList lines;
    lines << QStringLiteral("Enabled=%1").arg(enabled ? 1 : 0);
    for (int i = 0; i < kAxes; ++i)
        lines << QStringLiteral("Axis%1=%2").arg(i).arg(AxisText(axes[i]));
    lines << QStringLiteral("Scale=%1").arg(overallScale, 0, 'g', 17);
    lines << QStringLiteral("Dominant=%1").arg(dominant);
    // The map is ordered by button number, so its last entry is the highest one: buttons 0 and 4
    // give 5.
    const int count = buttons.empty() ? 0 : buttons.rbegin()->first + 1;
    lines << QStringLiteral("Buttons=%1").arg(count);
    for (const auto& [button, assignment] : buttons)
        lines << QStringLiteral("Button%1=%2,%3").arg(button).arg(assignment.type).arg(assignment.value);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool CZRSpaceballMapping::Load(const platform::IniFile& file, const QString& section, int version) {
    return LoadMapping(
        *this,
        [&](const QString& key) -> std::optional<QString> {
            // The marker tells a missing key from an empty one. LoadMapping skips a missing
            // button, but an empty button value fails the whole read.
            const QString value = file.ReadString(section, key, QLatin1String(kMissing), 256);
            return value == QLatin1String(kMissing) ? std::nullopt : std::optional<QString>(value);
        },
        version);
}

bool CZRSpaceballMapping::SavePreset(int presetId, const QString&) const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return false;
    const QString section = QString::fromLatin1(kPresetSection).arg(presetId);
    // Goes through the text of Save, so the profile and the file form cannot drift apart. Each
    // line is cut at its first equals sign; the empty part after the last newline is skipped.
    for (const QString& line : Save().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!app->WriteProfileString(section, line.left(equals), line.mid(equals + 1)))
            return false;
    }
    return true;
}

// Post sends with this id and ParseMessage compares against it, so both ends depend on the same
// name.
ui::MsgId CZRSpaceballDeviceManager::GetMessage() {
    return ui::registerMessage(QStringLiteral("ZRSpaceballEvent"));
}

void CZRSpaceballDeviceManager::Activate() {
    DeviceState& s = State();
    s.active = true;
    if (!s.asked)
        Connect();
}

// The daemon's connection stays open: Feed goes on tracking the device and its buttons, while Post
// drops the records until the next Activate.
void CZRSpaceballDeviceManager::Deactivate() {
    State().active = false;
    State().pressed.clear();
}

bool CZRSpaceballDeviceManager::IsActive() {
    return State().active;
}

bool CZRSpaceballDeviceManager::Detect(ui::WindowHandle) {
    return State().device.has_value();
}

bool CZRSpaceballDeviceManager::GetDeviceInfo(SpaceballDeviceInfo& info) {
    if (!State().device)
        return false;
    info = *State().device;
    return true;
}

void CZRSpaceballDeviceManager::Lock(ui::WindowHandle window, int) {
    State().locked = window;
}

// Does nothing unless `window` holds the lock, so a late call from an earlier holder cannot take
// it from the window that locked after it.
void CZRSpaceballDeviceManager::Unlock(ui::WindowHandle window) {
    if (State().locked == window)
        State().locked = 0;
}

ui::WindowHandle CZRSpaceballDeviceManager::LockedWindow() {
    return State().locked;
}

int CZRSpaceballDeviceManager::GetPresetIDForMode(int mode) {
    return kFirstPresetId + mode;
}

// Starts from the default and relies on LoadMapping changing nothing on failure: a preset with one
// unreadable value gives the whole default, not a mixture.
CZRSpaceballMapping CZRSpaceballDeviceManager::GetPresetForMode(int mode) {
    CZRSpaceballMapping mapping = GetDefaultMapping(mode);
    if (const platform::WinApp* app = platform::WinApp::Current()) {
        const QString section = QString::fromLatin1(kPresetSection).arg(GetPresetIDForMode(mode));
        LoadMapping(
            mapping,
            [&](const QString& key) -> std::optional<QString> {
                const QString value = app->GetProfileString(section, key, QLatin1String(kMissing));
                return value == QLatin1String(kMissing) ? std::nullopt : std::optional<QString>(value);
            },
            CZRSpaceballMapping::kFileVersion);
    }
    return mapping;
}

CZRSpaceballMapping CZRSpaceballDeviceManager::GetDefaultMapping(int) {
    return {};
}

// Nothing is read here, as GetPresetForMode goes to the profile at each call. The number lets a
// holder of a copied mapping notice that its copy may be out of date.
void CZRSpaceballDeviceManager::UpdatePresets() {
    ++State().generation;
}

int CZRSpaceballDeviceManager::PresetGeneration() {
    return State().generation;
}

void CZRSpaceballDeviceManager::Feed(const spnav_event& record) {
    DeviceState& s = State();
    switch (record.type) {
    case SPNAV_EVENT_DEV:
        // The releases of a device that is gone will not arrive, so its held buttons are forgotten
        // with it.
        if (record.dev.op == SPNAV_DEV_RM) {
            s.device.reset();
            s.pressed.clear();
        } else {
            // Without a connection there is no daemon to ask, so a record fed by hand gets its
            // count from the type table, 0 for an unknown type.
            const int buttons = s.connected ? spnav_dev_buttons() : ButtonsOfDeviceType(record.dev.devtype);
            s.device = SpaceballDeviceInfo{QString(), buttons};
        }
        return;
    case SPNAV_EVENT_BUTTON:
        // Tracked before Post and regardless of `active`, so the set follows the device even when
        // no window gets the record.
        if (record.button.press)
            s.pressed.insert(record.button.bnum);
        else
            s.pressed.erase(record.button.bnum);
        Post(record);
        return;
    case SPNAV_EVENT_MOTION:
        Post(record);
        return;
    default:
        return;
    }
}

bool CZRSpaceballDeviceManager::ParseMessage(const ui::Message& m, ui::WindowHandle, SpaceballEvent& event) {
    const auto* record = ui::payloadAs<spnav_event>(m);
    if (m.id != GetMessage() || !record)
        return false;
    if (record->type == SPNAV_EVENT_BUTTON) {
        event = {SpaceballEvent::kButton, record->button.bnum, record->button.press != 0};
        return true;
    }
    // A default event is a motion. The axis values are not copied into it; they stay in the
    // message's payload.
    event = {};
    return record->type == SPNAV_EVENT_MOTION;
}

CZRSpaceballMapping CZRSpaceballDeviceManager::GetMapping(ui::WindowHandle) {
    return GetPresetForMode(kSpaceball3D);
}

// Goes by the number of buttons of the attached device: with 2 buttons, numbers 0 and 1 pass and 2
// does not. Without a device the answer is false.
bool CZRSpaceballDeviceManager::MapButtons(const CZRSpaceballMapping&, const SpaceballEvent& event) {
    const std::optional<SpaceballDeviceInfo>& device = State().device;
    return event.type == SpaceballEvent::kButton && device && event.button >= 0 &&
           event.button < device->buttons;
}

std::set<int> CZRSpaceballDeviceManager::GetPressedButtons() {
    return State().pressed;
}

int CZRSpaceballDeviceManager::ButtonsOfDeviceType(int deviceType) {
    static const std::map<int, int> buttons = {
        {SPNAV_DEV_SB2003, 8},    {SPNAV_DEV_SB3003, 2},   {SPNAV_DEV_SB4000, 12}, {SPNAV_DEV_SM, 9},
        {SPNAV_DEV_SM5000, 12},   {SPNAV_DEV_SMCADMAN, 4}, {SPNAV_DEV_PLUSXT, 9},  {SPNAV_DEV_CADMAN, 4},
        {SPNAV_DEV_SMCLASSIC, 9}, {SPNAV_DEV_SB5000, 12},  {SPNAV_DEV_STRAVEL, 8}, {SPNAV_DEV_SPILOT, 21},
        {SPNAV_DEV_SNAV, 2},      {SPNAV_DEV_SEXP, 15},    {SPNAV_DEV_SNAVNB, 2},  {SPNAV_DEV_SPILOTPRO, 31},
        {SPNAV_DEV_SMPRO, 15},    {SPNAV_DEV_SMW, 2},      {SPNAV_DEV_SMPROW, 15}, {SPNAV_DEV_SMENT, 31},
        {SPNAV_DEV_SMCOMP, 2},
    };
    const auto it = buttons.find(deviceType);
    return it == buttons.end() ? 0 : it->second;
}

QString GetKeyName(int virtualKey) {
    if (virtualKey == 0)
        return {};
    // The virtual-key codes of letters and digits equal their character codes, so the code is the
    // name.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return QString(QChar(virtualKey));
    // 0x74 - 0x70 + 1 = 5 gives F5; the range ends with 0x87, which is F24.
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return QStringLiteral("F%1").arg(virtualKey - 0x70 + 1);
    static const std::map<int, const char*> names = {
        {0x08, "Backspace"}, {0x09, "Tab"},       {0x0D, "Enter"},     {0x10, "Shift"},  {0x11, "Ctrl"},
        {0x12, "Alt"},       {0x13, "Pause"},     {0x14, "Caps Lock"}, {0x1B, "Esc"},    {0x20, "Space"},
        {0x21, "Page Up"},   {0x22, "Page Down"}, {0x23, "End"},       {0x24, "Home"},   {0x25, "Left"},
        {0x26, "Up"},        {0x27, "Right"},     {0x28, "Down"},      {0x2D, "Insert"}, {0x2E, "Delete"},
    };
    // A code outside the table still gets a name a user can tell apart: 200 becomes "Key 200".
    const auto it = names.find(virtualKey);
    return it == names.end() ? QStringLiteral("Key %1").arg(virtualKey) : QString::fromLatin1(it->second);
}
