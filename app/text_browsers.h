#pragma once
// The text browsers: add-on programs listed in "TextBrowsers.ini" that show texts for the kernel.
// They are not built yet, so the array holds none: nothing runs and no hot key is theirs.

#include <QString>
#include <QStringList>

class CTextBowserArray {
public:
    // Browser number `index` (negative: the standard one) runs with the argument; false when it
    // does not run.
    bool Run(int, const QString&, const QString&) { return false; }
    // The browser of a hot key; -1 when none has it.
    int FindByHotKey(unsigned, int) const { return -1; }
    void SetEdit(int) {}
    int GetCount() const { return 0; }
    void GetMenuTexts(QStringList&) const {}
};
