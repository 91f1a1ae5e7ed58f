#pragma once
// A request for an action on a drawing element that cannot run inside the kernel code that asks
// for it: posted to the main window as message 1274 and carried out once that code has returned.

#include "kernel_api/drawing/drawing_element.h"

#include "platform/ui/message.h"
#include "platform/ui/messages.h"

#include <optional>

class CVek32Doc;
namespace ui {
class Window;
}

struct DelayedActionParam {
    enum Kind {
        None = 0,
        Delete = 1,
        SelectAndShow = 2,
        EditProperties = 3,
        MakeDetail = 4,
        OpenFragment = 5,
        EditInPlace = 6,
        CloseMarked = 7,
        Select = 8,
    };

    int kind = None;
    // The element as its document and id: a document or element gone by the time the request
    // runs is no longer found.
    const CVek32Doc* document = nullptr;
    ElementId element = 0;

    // Keeps the request and posts message 1274 to the window with the request's number.
    static void Post(ui::Window& mainWindow, const DelayedActionParam& request);
    // The request that number stands for, once: a number this process did not post, or one taken
    // already, gives none.
    static std::optional<DelayedActionParam> Poke(ui::WParam number);
};

// The window message of the requests.
inline constexpr ui::MsgId kDelayedActionMessage = ui::msg::User + 250;
// Set on a drawing the kernel wants closed at the next request of kind 7.
inline constexpr unsigned kFlagCloseRequested = 0x8000;
