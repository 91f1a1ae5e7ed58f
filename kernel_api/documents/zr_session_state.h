#pragma once
// Session-wide kernel state the frame and the library browser read: the PDM integration layer
// (cartula_api.h), the new-document prototype override and the 6-DOF device.

#include "kernel_api/cartula_api.h"
#include "platform/ui/messages.h"

#include <QString>

// The prototype a new document is made from instead of the default one; empty: none.
QString& NewDocumentPrototypeOverride();

// The 6-DOF input device.
class CZRSpaceballDeviceManager {
public:
    // The device's registered window message.
    static ui::MsgId GetMessage();
    static void Activate();
    static void Deactivate();
    static bool IsActive();
};
