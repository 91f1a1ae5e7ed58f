/*
 * Turns a virtual key and the Ctrl state into a command code, trying the function keys, letters
 * and digits as ranges before the table of editing keys.
 */
#include "kernel_api/documents/key_commands.h"

#include <array>

namespace {

struct NamedKey {
    int virtualKey;
    unsigned command;
};
// Insert, Delete, Home, End, Page Up, Page Down, Up, Down, Right, Left, Escape.
constexpr std::array kEditingKeys{NamedKey{45, 1011}, NamedKey{46, 1012}, NamedKey{36, 1013},
                                  NamedKey{35, 1014}, NamedKey{33, 1015}, NamedKey{34, 1016},
                                  NamedKey{38, 1017}, NamedKey{40, 1018}, NamedKey{39, 1019},
                                  NamedKey{37, 1020}, NamedKey{27, 1021}};
constexpr int kF1 = 112, kF10 = 121, kF11 = 122, kF12 = 123;

} // namespace

unsigned KeyCommandOfKey(int virtualKey, bool control) {
    // The codes run in step with the keys: F3 (114) gives 1003, or 1024 with Ctrl.
    if (virtualKey >= kF1 && virtualKey <= kF10)
        return (control ? 1022u : 1001u) + unsigned(virtualKey - kF1);
    if (virtualKey == kF11)
        return control ? 1053 : 1051;
    if (virtualKey == kF12)
        return control ? 1054 : 1052;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return (control ? 4000u : 3000u) + unsigned(virtualKey - 'A');
    // Digits follow the 26 letters: 'C' gives 3002 and '2' gives 3028.
    if (virtualKey >= '0' && virtualKey <= '9')
        return (control ? 4026u : 3026u) + unsigned(virtualKey - '0');
    // With Ctrl these keys fall through to their own number, so Ctrl+Delete gives 46 and not 1012.
    if (!control)
        for (const NamedKey& key : kEditingKeys)
            if (key.virtualKey == virtualKey)
                return key.command;
    return unsigned(virtualKey);
}
