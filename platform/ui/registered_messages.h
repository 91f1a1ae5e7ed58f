#pragma once
// Messages registered by name: the same name gives the same number for the life of the process.

#include "platform/ui/messages.h"

#include <QString>

namespace ui {

// The number of the message with this name (case-insensitive); 0 when the range is used up.
MsgId registerMessage(const QString& name);

} // namespace ui
