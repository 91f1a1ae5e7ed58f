#pragma once

// Bodies enter their lists with the colour of the entity they came from, and lists become parts,
// sewn when asked.

#include "iges_options.h"
#include "import/import_state.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace iges {

class cIGES000;

using Rgb = std::array<double, 3>; // 0..1 each

// The colour of the entity's DE colour number: none for 0, the eight IGES colours, black above
// them, and a 314 definition (percentages) for a negative pointer.
std::optional<Rgb> EntityColour(const cIGES000& entity);

// Appends the body to the list and colours its faces, or its edges when it has none.
void AttachColourAttribute(const cIGES000& entity, PK_BODY_t body, BodyList& list);

// The incremental gap widths for a sewing tolerance: 1e-7, 1e-6, ... below the tolerance held
// to [1e-7, 1].
std::vector<double> SewGapWidths(double tolerance);

// Appends one part of the list's bodies to the array, sewn into as few bodies as will go when
// sew is set; sewing never loses a body.
void SewAndAddPart(bool sew, double tolerance, const BodyList& list, const std::string* name,
                   IgesPartArray& parts);

} // namespace iges
