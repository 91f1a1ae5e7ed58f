#pragma once
// Icons of the resource module by number.

#include <QIcon>

// The icon resource id, or a null icon when the module has none under it.
QIcon LoadResourceIcon(unsigned id);
