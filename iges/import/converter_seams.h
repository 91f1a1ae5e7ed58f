#pragma once

// Converters of bounded and trimmed surfaces: a sheet body each, or 0. The bounded surface has two
// fallbacks, which cache the body they made on the entity and answer it when asked again.

#include "iges_options.h"

#include <modeller/pk_types.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace iges {

class cIGES000;

PK_BODY_t ImportBoundedSurface(cIGES000* entity);
PK_BODY_t ImportBoundedSurfaceByImprint(cIGES000* entity);
PK_BODY_t ImportBoundedSurfaceByAttach(cIGES000* entity);
PK_BODY_t ImportTrimmedSurface(cIGES000* entity);
// The 144s' bodies in their order, each as ImportTrimmedSurface makes it; their direct trims run at
// once. `finished` is told of each 144 as its body is done, in their order.
std::vector<PK_BODY_t> ImportTrimmedSurfaces(const std::vector<cIGES000*>& entities,
                                             const std::function<void(cIGES000*)>& finished = {});

} // namespace iges
