#pragma once
// Session-wide kernel state the frame and the library browser read: the PDM integration layer
// (cartula_api.h), the new-document prototype override and the 6-DOF device.

#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/spaceball.h"
#include "platform/ui/messages.h"

#include <QString>

// The prototype a new document is made from instead of the default one; empty: none.
QString& NewDocumentPrototypeOverride();

