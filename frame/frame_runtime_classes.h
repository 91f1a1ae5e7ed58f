#pragma once
// The frame's rows of the framework's class list: its bars, bar controls and user tools.

#include "platform/ui/runtime_classes.h"

#include <vector>

std::vector<ui::RuntimeClass> FrameRuntimeClasses();
