#include "library/tool_windows.h"

#include "kernel_api/window_messages.h"
#include "library/clipart_view.h"

void BroadcastToToolWindows(unsigned message, unsigned wParam, std::any payload) {
    if (!message)
        return;
    // Taken first: a window may close another while it handles the message.
    std::vector<CClipartView*> views;
    for (CClipartView* view = CClipartView::Head(); view; view = view->Next())
        views.push_back(view);
    for (CClipartView* view : views)
        view->send(message, wParam, 0, payload);
}

void NotifySelfAndToolWindows(ui::Window& self, unsigned code, std::any payload) {
    if (!g_wmWSViewCmd)
        return;
    self.send(g_wmWSViewCmd, code, 0, payload);
    BroadcastToToolWindows(g_wmWSViewCmd, code, payload);
}
