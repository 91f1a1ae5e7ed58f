#pragma once

// The manifold solid B-rep object (186): its shell of faces, loops, edges and vertices rebuilt as one
// solid, or failing that as one trimmed sheet per face.

#include "iges_options.h"

#include <modeller/pk_types.h>

#include <cstdint>

namespace iges {

class cIGES000;

// The solid of the 186, or 0; what it made (the solid, or the sheets of its faces) is in
// SolidGroupList.
PK_BODY_t ImportManifoldSolid(cIGES000* entity, IGES_OPTIONS* options);
// The solid of the 514 shell, listed in SolidGroupList; 0 when the shell does not make one.
PK_BODY_t BuildSolidFromShell(int32_t shellDe);
// One sheet per face of the shell that makes one, listed in SolidGroupList; always 0.
PK_BODY_t BuildSheetsFromShell(int32_t shellDe);

} // namespace iges
