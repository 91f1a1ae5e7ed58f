#pragma once

// Converters of bounded and trimmed surfaces. The two fallbacks of the bounded surface come later;
// until then each answers "no body".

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
