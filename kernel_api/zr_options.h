#pragma once

#include "kernel_api/profiles.h"

#include <QString>

#include <array>
#include <map>

// The kernel's option store: integer options by index, a settings item of the profiles.
class ZROptions : public OstrelProfileItem {
public:
    ZROptions();

    static constexpr int kCount = 512;

    // 0 for an index outside the store.
    int GetInt(int index) const;
    void SetInt(int index, int value);
    // Empty for a text never set.
    QString GetText(int index) const;
    void SetText(int index, const QString& text);

private:
    std::array<int, kCount> m_values{};
    std::map<int, QString> m_texts;
};

ZROptions& GetOptions();

// The kernel's options of one manipulator command.
struct CMainpulatorOptions {
    bool flags[4] = {};
};
void SetManipulatorOptions(unsigned command, const CMainpulatorOptions& options);
CMainpulatorOptions GetManipulatorOptions(unsigned command);

// The kernel's colour settings by index (0 for an index never set).
void ZRSetColor(int index, int colour);
int ZRGetColor(int index);
