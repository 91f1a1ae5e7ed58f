#pragma once

// A body as one manifold solid B-rep object (186): one shell (514) of all its faces (510s on 190
// planes or 128 B-spline surfaces), a loop (508) of edge uses per face loop, and one edge list (504)
// of model-space curves and one vertex list (502) shared by the whole body. No parameter-space
// curves are written. Lengths are times UnitScale.

#include <modeller/pk_types.h>

#include <cstdint>
#include <string>

namespace iges {

// Writes the body into the entity store. Returns why it could not, or empty when it was written; a
// body that cannot be written whole leaves nothing in the store, never a list pointing at index 0.
std::string ExportSolidBrep(PK_BODY_t body, int32_t reservedA, int32_t trimmedOutputSwitchA,
                            int32_t trimmedOutputSwitchB);

} // namespace iges
