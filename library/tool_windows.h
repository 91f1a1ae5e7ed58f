#pragma once
// "WM_WSVIEWCMD" to a window and the library tool windows (BroadcastToToolWindows in
// clipart_view.h).

#include <any>
#include <functional>

namespace ui {
class Window;
}

// "WM_WSVIEWCMD" with the code, to the window itself and then to every tool window.
void NotifySelfAndToolWindows(ui::Window& self, unsigned code, std::any payload = {});

// The library browser's window, as the main frame finds it in its drawing-menu pane (null while
// there is none).
using BrowserWindowLocator = std::function<ui::Window*()>;
void SetBrowserWindowLocator(BrowserWindowLocator locator);
// "WM_WSVIEWCMD" with the code, to the library browser when there is one and then to every tool
// window.
void NotifyBrowser(unsigned code, std::any payload = {});
