#pragma once
// Menus of the resource module by number.

#include "platform/ui/menu_template.h"

#include <optional>

// The menu resource id, or empty when the module has none under it.
std::optional<ui::MenuTemplate> LoadMenuResource(unsigned id);
