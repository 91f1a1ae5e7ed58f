#pragma once
// The panels' rows of the framework's class list: the system panel and its controls.

#include "platform/ui/runtime_classes.h"

#include <vector>

std::vector<ui::RuntimeClass> PanelRuntimeClasses();
