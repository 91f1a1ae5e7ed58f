#pragma once

// Sheet bodies of surface entities, placed by their matrices, and the healing of the sheets that
// bounded and trimmed surfaces end with.

#include <modeller/pk_topol.h>
#include <modeller/pk_types.h>

#include <cstdint>
#include <vector>

namespace iges {

class cIGES000;

// Whether a sheet is checked as it is made. A caller that checks what it makes of the sheet (the
// direct trim checks its face) checks it later, and only where that fails.
enum class SheetCheck { Now, Later };

// A sheet body over the whole of a surface entity (its own box, or the one its converter gives),
// turned round when the converter says so; 0 when none can be made. With `surfaceCopy`, a copy of
// the surface is handed back too. Checked later, it is the sheet over the box whether or not it
// would pass the check.
PK_BODY_t MakeSheetFromSurface(cIGES000* entity, PK_SURF_t* surfaceCopy, SheetCheck check = SheetCheck::Now);

// The sheet checked now in place of `unchecked`, one made with SheetCheck::Later: `unchecked` itself
// when it passes the check (`same`), else the checked one (`unchecked` deleted); 0 when none can
// be made.
PK_BODY_t CheckSheet(cIGES000* entity, PK_BODY_t unchecked, bool& same);

// Places the body by the 124 matrix entity `matrixDe`: true when it was moved, or when there is no
// matrix or no body; false when the matrix cannot be made or the modeller refuses to move the body.
bool ApplyTransformMatrix(int32_t matrixDe, PK_BODY_t body);

// The first face of the body with `edgeCount` edges, as a sheet of its own, repaired and healed; 0
// when there is no such face.
PK_BODY_t HealSheetBody(PK_BODY_t body, int edgeCount);

// The faceset of the body that the bound edges enclose, as a sheet, repaired and healed: the only
// one, else one bordered by all the bounds, or by all but one, or all but three; 0 when none is.
PK_BODY_t HealFaceSets(PK_BODY_t body, int boundCount, const PK_EDGE_t* bounds,
                       const PK_BODY_find_facesets_o_t& options);

// The faceset to keep among facesets bordered by these numbers of bounds: an index, or -1.
int PickFaceSet(const std::vector<int>& boundsOfEachSet, int boundCount);

} // namespace iges
