#pragma once
// The regeneration check of a drawing: what stands wrong in it, each fault naming the
// elements concerned.

#include "kernel_api/drawing/drawing_content.h"

#include <vector>

// Fault codes; each has its message.
enum class DrawingFaultCode : int {
    OffPage = 1,    // an element reaches beyond its page
    ZeroLength = 2, // a line whose ends are one point
    Coincident = 3, // two elements with the same geometry on one page
};

struct DrawingFault {
    DrawingFaultCode code;
    std::vector<ElementId> elements; // the first is the one the fault is about
    bool operator==(const DrawingFault&) const = default;
};

// Faults in page order, then element order; two coincident elements give one fault naming both.
std::vector<DrawingFault> checkDrawing(const DrawingContent& content);
