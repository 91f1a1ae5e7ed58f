/*
 * Finds the active drawing view by way of the main window's active child and sends window
 * messages, answering null or 0 when a window on the way is missing.
 */
#include "kernel_api/documents/kernel_windows.h"

#include "kernel_api/documents/zr_view.h"
#include "platform/ui/frame_window.h"

CZRView* ZRGetActiveView() {
    auto* frame = dynamic_cast<ui::MdiFrameWindow*>(ui::mainWindow());
    ui::MdiChildWindow* child = frame ? frame->activeChild() : nullptr;
    return child ? dynamic_cast<CZRView*>(child->activeView()) : nullptr;
}

ui::LResult OstrelSafeSendMessage(ui::Window* window, ui::MsgId message, ui::WParam wParam,
                                  ui::LParam lParam) {
    return window ? window->send(message, wParam, lParam) : 0;
}
