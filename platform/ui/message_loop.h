#pragma once
// The message loop on top of Qt's: the posted queue, drained from Qt's event loop; idle passes
// when both our queue and Qt's are empty; and the pre-translation of input before delivery.

#include "platform/ui/message.h"

#include <functional>

namespace ui {

class Window;

// Puts a message on the queue for the window; it is dropped if the window is gone by then.
void postMessage(WindowHandle target, MsgId id, WParam wParam = 0, LParam lParam = 0, std::any payload = {});
// True while a message in [first, last] waits on the queue (nothing is removed).
bool hasWaitingMessage(MsgId first, MsgId last);
// Delivers every message that waits now, in order.
void drainPostedMessages();

// The idle handler gets the pass count (0 first) and returns whether it wants another pass.
using IdleHandler = std::function<bool(long count)>;
void setIdleHandler(IdleHandler handler);
// The application's look at every key and wheel message before any window's; true when taken.
using PreTranslateHandler = std::function<bool(const Message&)>;
void setApplicationPreTranslate(PreTranslateHandler handler);
// The window system's own idle work: at count 0 the main window and its descendants get the
// idle update message (their command bars refresh). Returns false.
bool frameworkIdle(long count);
// Runs the idle passes now, as the loop does when it is about to wait.
void runIdle();
// Idle passes run again after the next time the loop would wait.
void requestIdle();
// Without input or messages the loop still runs an idle period this often.
inline constexpr int kIdleTickMs = 1000;

// Installs the loop's hooks into the running Qt application (once; later calls do nothing).
void installMessageLoop();

// The virtual key code of a Qt key, 0 when it has none.
WParam virtualKeyOf(int qtKey);

} // namespace ui
