#pragma once
// The drawing view's part of the library requests: a drawing inserted into the active page as a
// fragment, one undo step each.

#include "kernel_api/drawing/drawing_element.h"

#include <QString>

#include <optional>

class CVek32Doc;

// Copies the elements of the drawing file's first page onto the page; with a point, the fragment's
// origin is placed there, otherwise it keeps its own place. False (and nothing changes) when the
// file is not a whole drawing or has nothing to insert; why is in the problem.
bool InsertFragment(CVek32Doc& document, int page, const QString& path, std::optional<DrawingPoint> at,
                    QString* problem = nullptr);
// Places the drawing file on the page by reference: one fragment element whose origin stands at
// the point (without one, at the page's origin). The same refusals as above.
bool PlaceFragment(CVek32Doc& document, int page, const QString& path, std::optional<DrawingPoint> at,
                   QString* problem = nullptr);
