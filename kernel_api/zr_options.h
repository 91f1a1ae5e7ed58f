#pragma once

#include "kernel_api/profiles.h"

#include <array>

// The kernel's option store: integer options by index, a settings item of the profiles.
class ZROptions : public OstrelProfileItem {
public:
    ZROptions();

    static constexpr int kCount = 512;

    // 0 for an index outside the store.
    int GetInt(int index) const;
    void SetInt(int index, int value);

private:
    std::array<int, kCount> m_values{};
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
