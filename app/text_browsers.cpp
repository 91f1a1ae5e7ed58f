/*
 * Reads the list of text browsers from an ini file and runs them on request, by index or by hot
 * key. Reading the list creates only descriptions; a browser's library is loaded by its first run,
 * and the edit mode and profile calls go just to libraries that are loaded by then. Exports are
 * looked up by name at each use and skipped when absent. Calls into a library pass through one
 * guard, so a C++ exception from it does not reach the kernel. A browser's index is its position
 * among the accepted sections, and running, searching and menu texts rely on that same order.
 */
#include "app/text_browsers.h"

#include "app/text_browser_library.h"
#include "app/text_browser_picture.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/addon_library.h"
#include "kernel_api/documents/spaceball.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"

#include <QGuiApplication>

#include <array>
#include <exception>

namespace {

constexpr unsigned kCannotLoadText = 1660;
// Limits for one ini string, for the list of section names and for the part of a fault's message
// that is shown.
constexpr int kTextRoom = 255, kSectionListRoom = 1000, kMessageRoom = 1024;

// Runs a call into a browser library: a fault it raises with a message is shown, any other is
// swallowed. False when it raised one.
template <typename Call> bool Guarded(Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        QString text = QStringLiteral("Text browser error:");
        // The message is read in the local 8-bit encoding; when it is empty, the box shows the
        // heading alone.
        if (const QString message = QString::fromLocal8Bit(e.what()).left(kMessageRoom); !message.isEmpty())
            text += ' ' + message;
        platform::ShowMessageBox(text, {}, platform::MessageButtons::Ok, platform::MessageIcon::Error);
    } catch (...) {
    }
    // Reached from both handlers, so a fault counts as not run whether or not it was shown.
    return false;
}

// A missing entry reads as empty or 0, and any number other than 0 switches a flag on. The library
// is not touched here.
std::unique_ptr<CTextBrowser> BrowserOf(const platform::IniFile& ini, const QString& section) {
    auto browser = std::make_unique<CTextBrowser>();
    const auto flag = [&](const char* key) { return ini.ReadInt(section, QLatin1String(key), 0) != 0; };
    browser->dll = ini.ReadString(section, QStringLiteral("DLL"), {}, kTextRoom);
    browser->key = ini.ReadInt(section, QStringLiteral("CHAR"), 0);
    browser->control = flag("CONTROL");
    browser->shift = flag("SHIFT");
    browser->alt = flag("ALT");
    browser->pdm = flag("PDM");
    browser->standard = flag("STANDARD");
    browser->modal = flag("MODAL");
    browser->text = ini.ReadString(section, QStringLiteral("TEXT"), {}, kTextRoom);
    return browser;
}

bool KeyboardHolds(Qt::KeyboardModifier modifier) {
    // Asks for the keys held at this moment, not for the state that came with the last event
    // handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

// One row of the key-command table: commands first..first+count-1 give virtual keys from `key` on.
struct KeyRange {
    unsigned first;
    unsigned count;
    int key;
    bool control;
};
constexpr int kF1 = 112, kF11 = 122, kF12 = 123;
// The ranges don't overlap, so the order of the rows does not matter. Letters and digits use their
// character codes, which are also their virtual keys: 3002 is 'A' + 2, the C key, and 4002 is the
// same key with Ctrl.
constexpr std::array kKeyRanges{
    KeyRange{1001, 10, kF1, false}, KeyRange{1011, 1, 45, false},   KeyRange{1012, 1, 46, false},
    KeyRange{1013, 1, 36, false},   KeyRange{1014, 1, 35, false},   KeyRange{1015, 1, 33, false},
    KeyRange{1016, 1, 34, false},   KeyRange{1017, 1, 38, false},   KeyRange{1018, 1, 40, false},
    KeyRange{1019, 1, 39, false},   KeyRange{1020, 1, 37, false},   KeyRange{1021, 1, 27, false},
    KeyRange{1022, 10, kF1, true},  KeyRange{1032, 10, kF1, false}, KeyRange{1051, 1, kF11, false},
    KeyRange{1055, 1, kF11, false}, KeyRange{1052, 1, kF12, false}, KeyRange{1056, 1, kF12, false},
    KeyRange{1053, 1, kF11, true},  KeyRange{1054, 1, kF12, true},  KeyRange{3000, 26, 'A', false},
    KeyRange{3026, 10, '0', false}, KeyRange{4000, 26, 'A', true},  KeyRange{4026, 10, '0', true},
};

} // namespace

// ---- One browser

CTextBrowser::~CTextBrowser() {
    m_library.Unload();
}

// An empty path and a library that cannot be loaded end in the same message, with the reason
// collected in the error text.
bool CTextBrowser::Load() {
    QString error;
    const QString path = LibraryPathOf(dll, platform::ProgramFolder(), &error);
    if (!path.isEmpty())
        m_library = LoadVersionedLibrary(path, &error);
    if (!m_library.IsLoaded()) {
        // Keeps later runs from trying again and showing the message each time. Reading the list
        // anew creates new browsers and so clears it.
        loadFailed = true;
        platform::ShowMessageBox(ZRGetMessage(kCannotLoadText) + '\n' + error, {});
    }
    // Loading may have changed the thread's language.
    GlobalContainer::Instance().RestoreSessionLanguage();
    return m_library.IsLoaded();
}

// The result tells only whether the Browse export was there and returned without a fault. The two
// registrations follow in either case, each under its own guard, so a fault in one step does not
// stop the next. As they come after the run, a library has no call-back from here during its first
// run.
bool CTextBrowser::Browse(int argument) {
    if (!m_library.IsLoaded() && (loadFailed || !Load()))
        return false;
    bool ran = false;
    if (const auto browse = reinterpret_cast<BrowseFn>(Export(kBrowseExport)))
        ran = Guarded([&] { browse(argument); });
    if (const auto registerCallback =
            reinterpret_cast<RegisterMetafileCallbackFn>(Export(kRegisterMetafileCallbackExport)))
        Guarded([&] { registerCallback(&CreateEnhMetafileCallback); });
    if (const auto registerRelease =
            reinterpret_cast<RegisterReleaseCallbacksFn>(Export(kRegisterReleaseCallbacksExport)))
        Guarded([&] { registerRelease(&TextBrowserReleaseCalls()); });
    return ran;
}

void CTextBrowser::SetEdit(int value) {
    if (const auto setEdit = reinterpret_cast<SetEditFn>(Export(kSetEditExport)))
        Guarded([&] { setEdit(value); });
}

void CTextBrowser::WriteProfile() {
    if (const auto write = reinterpret_cast<WriteProfileFn>(Export(kWriteProfileExport)))
        Guarded([&] { write(); });
}

// ---- Hot keys

BrowserHotKey HotKeyOfCommand(unsigned keyCommand, const std::function<bool()>& keyboardControl) {
    for (const KeyRange& range : kKeyRanges)
        if (keyCommand >= range.first && keyCommand < range.first + range.count)
            return {range.key + int(keyCommand - range.first), range.control};
    return {int(keyCommand), keyboardControl && keyboardControl()};
}

// ---- The array

void CTextBowserArray::Load() {
    Load(platform::AppendProgramPath(QStringLiteral("TextBrowsers.ini")));
}

void CTextBowserArray::Load(const QString& path) {
    // Cleared before the check below, so a program that blocks browsers ends up with an empty list
    // and not with the old one.
    m_browsers.clear();
    m_standard = 0;
    if (const OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
        program && program->IsTextBrowsersBlocked())
        return;
    const platform::IniFile ini(path);
    for (const QString& section : ini.SectionNames(kSectionListRoom)) {
        std::unique_ptr<CTextBrowser> browser = BrowserOf(ini, section);
        // A section without a library or a key takes no index. With three sections of which the
        // second is skipped, the third becomes browser 1.
        if (browser->dll.isEmpty() || browser->key == 0)
            continue;
        // The count before the insertion is the index this browser is about to get. If several are
        // marked standard, the last one wins; if none is, it stays browser 0.
        if (browser->standard)
            m_standard = GetCount();
        m_browsers.push_back(std::move(browser));
    }
}

bool CTextBowserArray::Run(int index, const QString& argument, const QString&) {
    if (index < 0)
        index = m_standard;
    // Also covers an empty list, where the standard index 0 is already out of range.
    if (index < 0 || index >= GetCount() || !m_browsers[std::size_t(index)])
        return false;
    CTextBrowser& browser = *m_browsers[std::size_t(index)];
    // A PDM browser gets the connection tried before its library runs; the run goes on whatever
    // Connect returns.
    if (browser.pdm && !Tessel().IsIntegrationOn())
        Tessel().Connect();
    // An argument that is not a whole number is passed as 0.
    return browser.Browse(argument.toInt());
}

// Ctrl comes from the command where the table knows it, while Shift is always the state of the
// keyboard. When browsers share a hot key, the one listed first is found.
int CTextBowserArray::FindByHotKey(unsigned keyCommand, int) const {
    const BrowserHotKey hotKey = HotKeyOfCommand(
        keyCommand, controlHeld ? controlHeld : [] { return KeyboardHolds(Qt::ControlModifier); });
    const bool shift = shiftHeld ? shiftHeld() : KeyboardHolds(Qt::ShiftModifier);
    for (int i = 0; i < GetCount(); ++i) {
        const CTextBrowser& browser = *m_browsers[std::size_t(i)];
        if (browser.key == hotKey.virtualKey && browser.control == hotKey.control && browser.shift == shift)
            return i;
    }
    return -1;
}

int CTextBowserArray::SetEdit(int value) {
    for (const auto& browser : m_browsers)
        if (browser->IsLoaded())
            browser->SetEdit(value);
    // Counts the whole list, not just the browsers that were told.
    return GetCount();
}

// A library that was never loaded is not loaded just to write its profile.
void CTextBowserArray::WriteProfile() {
    for (const auto& browser : m_browsers)
        if (browser->IsLoaded())
            browser->WriteProfile();
}

// Appends one text per browser in index order, so in a list that was empty the position is the
// index to run.
int CTextBowserArray::GetMenuTexts(QStringList& texts) const {
    for (const auto& browser : m_browsers) {
        QString text = browser->text;
        // The key follows a tab, as menus expect for a shortcut: "Texts", a tab, then
        // "Ctrl+Shift+" and the key name. Without a key name, the tab and the modifiers are left
        // out too.
        if (const QString keyName = GetKeyName(browser->key); !keyName.isEmpty()) {
            text += '\t';
            if (browser->control)
                text += QStringLiteral("Ctrl+");
            if (browser->shift)
                text += QStringLiteral("Shift+");
            if (browser->alt)
                text += QStringLiteral("Alt+");
            text += keyName;
        }
        texts << text;
    }
    return GetCount();
}
