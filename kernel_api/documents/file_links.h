#pragma once
// A drawing's links to other files: the drawing of each fragment element is one, with the
// kernel's link flags.

#include "kernel_api/drawing/drawing_content.h"

#include <QString>

#include <vector>

namespace filelink {
inline constexpr unsigned Missing = 0x1;       // the linked file is not there
inline constexpr unsigned InRepository = 0x40; // the PDM layer holds the linked file
inline constexpr unsigned Embedded = 0x80;     // kept inside the drawing; fragments never are
inline constexpr unsigned Drawing = 0x200;     // a drawing placed as a fragment
inline constexpr unsigned External = 0x800;    // a file the PDM layer does not hold
} // namespace filelink

struct FileLink {
    QString stored; // the path as the element holds it
    QString path;   // a relative one resolved against the drawing's folder
    unsigned flags = 0;
};

// Each linked file once, in element order. drawingPath is the drawing's own file (empty: none).
std::vector<FileLink> FileLinksOf(const DrawingContent& content, const QString& drawingPath);
