#pragma once
// Messages to every library tool window of the program, oldest first.

#include <any>

namespace ui {
class Window;
}

void BroadcastToToolWindows(unsigned message, unsigned wParam, std::any payload = {});
// "WM_WSVIEWCMD" with the code, to the window itself and then to every tool window.
void NotifySelfAndToolWindows(ui::Window& self, unsigned code, std::any payload = {});
