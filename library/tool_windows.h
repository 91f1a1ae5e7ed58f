#pragma once
// "WM_WSVIEWCMD" to a window and the library tool windows (BroadcastToToolWindows in
// clipart_view.h).

#include <any>

namespace ui {
class Window;
}

// "WM_WSVIEWCMD" with the code, to the window itself and then to every tool window.
void NotifySelfAndToolWindows(ui::Window& self, unsigned code, std::any payload = {});
