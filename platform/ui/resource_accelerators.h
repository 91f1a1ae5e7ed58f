#pragma once
// Accelerator tables of the resource module by number.

#include "platform/ui/command_bars.h"

#include <vector>

// The accelerator table resource id; empty when the module has none under it.
std::vector<ui::Accelerator> LoadAcceleratorResource(unsigned id);
