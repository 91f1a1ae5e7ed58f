#pragma once

// IGES surface entities as modeller surfaces, and the two that the modeller cannot take in one
// piece (114, and 128 that builds only patch by patch) as sheet bodies. Every failure is silent: 0,
// with the curves and surfaces made on the way deleted.

#include <modeller/pk_types.h>

namespace iges {

class cIGES000;

// Starts with u high below u low: no box given.
inline constexpr PK_UVBOX_t kNoUvBox = {{0, 0, -1, 0}};

// The surface under the entity: 108, 118, 120, 122, 128, 190, 192, 194, 196, 198; 0 for any other
// type and for 114. A 120 sets `reverse` when a sheet over its surface must be turned round; 120 and
// 122 give the box their sheet covers.
PK_SURF_t ConvertSurface(cIGES000* entity, int* reverse, PK_UVBOX_t* uvbox);

// The factor from a 120's generatrix parameter as the file runs it to the spun surface's: a line
// runs from 0 to 1 in the file and by its length in the modeller; other curves keep theirs. 1 for any
// other entity.
double RevolvedGeneratrixScale(const cIGES000* entity);

// A sheet body of a 114 (one face per patch) or of a 128 that the modeller takes only patch by
// patch; 0 for other types.
PK_BODY_t ConvertSurfaceToSheet(cIGES000* entity);

} // namespace iges
