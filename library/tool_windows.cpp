/*
 * Sends view commands under g_wmWSViewCmd to one window directly and then to the tool windows;
 * while that number is zero, nothing is sent. The browser comes from a replaceable locator, so no
 * window pointer is kept between calls.
 */
#include "library/tool_windows.h"

#include "kernel_api/window_messages.h"
#include "library/clipart_view.h"

void NotifySelfAndToolWindows(ui::Window& self, unsigned code, std::any payload) {
    if (!g_wmWSViewCmd)
        return;
    self.send(g_wmWSViewCmd, code, 0, payload);
    BroadcastToToolWindows(g_wmWSViewCmd, code, 0, payload);
}

namespace {
BrowserWindowLocator& Locator() {
    static BrowserWindowLocator locator;
    return locator;
}
} // namespace

void SetBrowserWindowLocator(BrowserWindowLocator locator) {
    Locator() = std::move(locator);
}

void NotifyBrowser(unsigned code, std::any payload) {
    if (!g_wmWSViewCmd)
        return;
    // An unset locator, a null result or a window that fails isWindow() skips only the direct
    // send.
    if (ui::Window* browser = Locator() ? Locator()() : nullptr; browser && browser->isWindow())
        browser->send(g_wmWSViewCmd, code, 0, payload);
    BroadcastToToolWindows(g_wmWSViewCmd, code, 0, payload);
}
