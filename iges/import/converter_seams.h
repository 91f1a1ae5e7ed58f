#pragma once

// Converters of bounded and trimmed surfaces, solids and subfigure instances. They come later; until
// then each answers "no body".

#include "iges_options.h"

#include <modeller/pk_types.h>

#include <cstdint>

namespace iges {

class cIGES000;

PK_BODY_t ImportBoundedSurface(cIGES000* entity);
PK_BODY_t ImportBoundedSurfaceByImprint(cIGES000* entity);
PK_BODY_t ImportBoundedSurfaceByAttach(cIGES000* entity);
PK_BODY_t ImportTrimmedSurface(cIGES000* entity);
// Leaves the bodies it makes in SolidGroupList.
void ImportManifoldSolid(cIGES000* entity, IGES_OPTIONS* options);
// Appends the parts it makes to the array; transform 0 for a top-level instance.
void ImportSubfigureInstance(cIGES000* entity, IGES_OPTIONS* options, IgesPartArray& parts,
                             PK_TRANSF_t transform);

} // namespace iges
