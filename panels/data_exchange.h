#pragma once
// How the kernel puts a value into a panel control, reads it back and clears it.

#include "kernel_api/sys_panel_values.h"

class ZRDocument;

class IDataExchange {
public:
    virtual ~IDataExchange() = default;
    // Clears the value to the control's empty state.
    virtual void Reset() = 0;
    // Takes a value of the control's kind; a value of another kind is refused (false) and
    // changes nothing.
    virtual bool SetData(ZRDocument* document, const PanelData& data) = 0;
    // The control's current value (an edit commits what was typed first).
    virtual PanelData GetData() = 0;
};
