#pragma once
// The property dialog of a drawing element: its colour and line style, changed as one undo step.

#include "kernel_api/drawing/drawing_element.h"

class CVek32Doc;

// False when the element is gone or the dialog was cancelled.
bool EditElementProperties(CVek32Doc& document, ElementId element);
