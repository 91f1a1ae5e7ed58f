#pragma once
// One message: its number, the two word parameters and, where the sender would pass an object, a
// typed payload. Nothing from outside the process can carry a pointer: objects travel only in
// the payload, and only inside the process.

#include "platform/ui/messages.h"

#include <any>
#include <cstdint>

namespace ui {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowHandle = std::uint32_t; // 0 is no window

struct Message {
    MsgId id = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::any payload;
    WindowHandle target = 0;
};

// The payload of key messages: what Qt said about the key.
struct KeyInput {
    int qtKey = 0;
    int modifiers = 0; // Qt::KeyboardModifiers
};

inline constexpr unsigned loWord(std::uintptr_t v) {
    return static_cast<unsigned>(v & 0xFFFF);
}
inline constexpr unsigned hiWord(std::uintptr_t v) {
    return static_cast<unsigned>((v >> 16) & 0xFFFF);
}
inline constexpr WParam makeWParam(unsigned lo, unsigned hi) {
    return static_cast<WParam>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}

// The payload as T, or null when it holds something else.
template <class T> const T* payloadAs(const Message& m) {
    return std::any_cast<T>(&m.payload);
}

} // namespace ui
