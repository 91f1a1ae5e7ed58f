#pragma once

// Sheet bodies of surface entities, placed by their matrices, and the healing of the sheets that
// bounded and trimmed surfaces end with.

#include <modeller/pk_topol.h>
#include <modeller/pk_types.h>

#include <cstdint>
#include <vector>

namespace iges {

class cIGES000;

// A sheet body over the whole of a surface entity (its own box, or the one its converter gives),
// turned round when the converter says so; 0 when none can be made. With `surfaceCopy`, a copy of
// the surface is handed back too.
PK_BODY_t MakeSheetFromSurface(cIGES000* entity, PK_SURF_t* surfaceCopy);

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
