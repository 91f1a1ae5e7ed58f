#include "library/tool_windows.h"

#include "kernel_api/window_messages.h"
#include "library/clipart_view.h"

void NotifySelfAndToolWindows(ui::Window& self, unsigned code, std::any payload) {
    if (!g_wmWSViewCmd)
        return;
    self.send(g_wmWSViewCmd, code, 0, payload);
    BroadcastToToolWindows(g_wmWSViewCmd, code, 0, payload);
}
