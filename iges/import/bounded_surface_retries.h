#pragma once

// A bounded surface (143) is tried at the imprint tolerance and at two tenths of it, then by
// imprinting and by attaching; the tolerance is back at its start afterwards.

#include <modeller/pk_types.h>

#include <functional>

namespace iges {

class cIGES000;

struct BoundedSurfaceConverters {
    std::function<PK_BODY_t(cIGES000*)> convert;
    std::function<PK_BODY_t(cIGES000*)> byImprint;
    std::function<PK_BODY_t(cIGES000*)> byAttach;
};

// The import's own converters.
BoundedSurfaceConverters DefaultBoundedSurfaceConverters();

PK_BODY_t ImportBoundedSurfaceWithRetries(
    cIGES000* entity, const BoundedSurfaceConverters& converters = DefaultBoundedSurfaceConverters());

} // namespace iges
