#pragma once
// The text browsers: libraries listed in "TextBrowsers.ini" in the program folder that show texts
// for the kernel, each with a menu text and a hot key. A library is loaded on first use.

#include "platform/core/shared_library.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CTextBrowser {
public:
    CTextBrowser() = default;
    ~CTextBrowser();
    CTextBrowser(const CTextBrowser&) = delete;
    CTextBrowser& operator=(const CTextBrowser&) = delete;

    // Loads the library when needed and runs "Browse"; false when it did not run.
    bool Browse(int argument);
    // For a loaded library only.
    void SetEdit(int value);
    void WriteProfile();
    bool IsLoaded() const { return m_library.IsLoaded(); }

    QString dll;
    QString text;
    int key = 0; // virtual-key code
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool modal = false; // kept; nothing depends on it
    bool standard = false;
    bool pdm = false;
    bool loadFailed = false;

private:
    bool Load();
    void* Export(const char* name) const { return m_library.Symbol(name); }

    platform::SharedLibrary m_library;
};

// A key command of the kernel as a virtual key and the Ctrl state; `keyboardControl` gives the
// state for codes outside the table.
struct BrowserHotKey {
    int virtualKey = 0;
    bool control = false;
};
BrowserHotKey HotKeyOfCommand(unsigned keyCommand, const std::function<bool()>& keyboardControl);

class CTextBowserArray {
public:
    // Reads "TextBrowsers.ini" of the program folder, or the file at `path` (none when the
    // registered program switches browsers off).
    void Load();
    void Load(const QString& path);
    // Browser number `index` (negative: the standard one) runs with the argument; false when it
    // does not run. The text is not used.
    bool Run(int index, const QString& argument, const QString& text);
    // The first browser whose hot key the key command is; -1 when none has it.
    int FindByHotKey(unsigned keyCommand, int unused) const;
    // The number of browsers.
    int SetEdit(int value);
    void WriteProfile();
    int GetMenuTexts(QStringList& texts) const;
    int GetCount() const { return int(m_browsers.size()); }
    const CTextBrowser* At(int index) const { return m_browsers.at(std::size_t(index)).get(); }

    // The keyboard's Shift and Ctrl states; tests give their own.
    std::function<bool()> shiftHeld;
    std::function<bool()> controlHeld;

private:
    std::vector<std::unique_ptr<CTextBrowser>> m_browsers;
    int m_standard = 0;
};
