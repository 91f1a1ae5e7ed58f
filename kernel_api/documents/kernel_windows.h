#pragma once
// The kernel's calls on the program's windows: the active drawing view and a synchronous send.

#include "platform/ui/message.h"

class CZRView;
namespace ui {
class Window;
}

// The view of the main window's active MDI child when it is a drawing view, else null.
CZRView* ZRGetActiveView();

// Sends the message to the window and returns its result; 0 without a window.
ui::LResult OstrelSafeSendMessage(ui::Window* window, ui::MsgId message, ui::WParam wParam = 0,
                                  ui::LParam lParam = 0);
