#pragma once

// Converters of bounded and trimmed surfaces: a sheet body each, or 0. The bounded surface has two
// fallbacks, which cache the body they made on the entity and answer it when asked again.

#include "iges_options.h"

#include <modeller/pk_types.h>

#include <cstdint>

namespace iges {

class cIGES000;

PK_BODY_t ImportBoundedSurface(cIGES000* entity);
PK_BODY_t ImportBoundedSurfaceByImprint(cIGES000* entity);
PK_BODY_t ImportBoundedSurfaceByAttach(cIGES000* entity);
PK_BODY_t ImportTrimmedSurface(cIGES000* entity);

} // namespace iges
