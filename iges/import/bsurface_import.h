#pragma once

// B-spline (128) and parametric spline (114) surfaces.

#include <modeller/pk_types.h>

#include <vector>

namespace iges {

class cIGES114;
class cIGES128;

// The 128 as one B-surface, its poles pulled apart where two meet; periodic, then closed, dropped
// when the modeller refuses them.
PK_SURF_t MakeBSurface(cIGES128& surface);
// A 128 the modeller refuses for its knots, as one sheet of its patches between knots of full
// multiplicity, sewn.
PK_BODY_t MakeBSurfaceSheetBody(cIGES128& surface);
// A 114 as one sheet of its patches, each over its breakpoint interval, sewn.
PK_BODY_t MakeSplineSurfaceSheet(cIGES114& surface);

// Sews patch sheets into one body, gap widths rising by tens from startGap below 0.1: the first sewn
// body, 0 when nothing was sewn. The sheets are used up either way.
PK_BODY_t SewPatchSheets(const std::vector<PK_BODY_t>& sheets, double startGap);

// Pulls apart equal neighbouring control points of a B-surface's vertex array (u-major, `rows` in
// u, `columns` in v, `dim` values each) by moving each a hundredth of the way to its other neighbour;
// a row of equal points (a pole) stays. A second pass runs when the first moved anything.
void DeleteSingularPoints(std::vector<double>& vertices, int rows, int columns, int dim, int pass = 1);

} // namespace iges
