#pragma once
// Session-wide kernel state the frame and the library browser read: the PDM integration layer's
// switch, the new-document prototype override and the 6-DOF device.

#include "platform/ui/messages.h"

#include <QString>

// The kernel's PDM integration layer.
class ZRPDMTessel {
public:
    bool IsIntegrationOn() const { return m_on; }
    void SetIntegrationOn(bool on) { m_on = on; }
    // Connects the layer to the PDM product; the layer is on while connected.
    bool Connect();

private:
    bool m_on = false;
};
ZRPDMTessel& Tessel();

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
