#pragma once
// The element actions the kernel asks for by posting message 1274 to the main window.

#include "platform/ui/message.h"

// Carries out the request the message's number stands for; 1 when it was carried out, 0 when
// there is none, or its drawing or element is gone.
int ProcessDelayedAction(ui::WParam number);
