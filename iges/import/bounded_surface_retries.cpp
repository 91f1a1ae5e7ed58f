/*
 * Converts a bounded surface by trying the plain converter at shrinking tolerances, then imprint,
 * then attach, stopping at the first body.
 */
#include "import/bounded_surface_retries.h"

#include "import/converter_seams.h"
#include "import/import_state.h"

namespace iges {

namespace {

// The tolerance falls by this single-precision tenth on each retry.
constexpr double kToleranceStep = static_cast<double>(0.1f);
constexpr int kToleranceRetries = 2;

} // namespace

BoundedSurfaceConverters DefaultBoundedSurfaceConverters() {
    return {ImportBoundedSurface, ImportBoundedSurfaceByImprint, ImportBoundedSurfaceByAttach};
}

PK_BODY_t ImportBoundedSurfaceWithRetries(cIGES000* entity, const BoundedSurfaceConverters& converters) {
    PK_BODY_t body = converters.convert(entity);
    for (int retry = 0; retry < kToleranceRetries && body == PK_ENTITY_null; ++retry) {
        // Scaled in place, so the second retry runs at about a hundredth of the entry value.
        GeometryTolerance *= kToleranceStep;
        body = converters.convert(entity);
    }
    // Runs after success too: callers get the default back, not their entry value.
    GeometryTolerance = kDefaultGeometryTolerance;
    if (body == PK_ENTITY_null)
        body = converters.byImprint(entity);
    if (body == PK_ENTITY_null)
        body = converters.byAttach(entity);
    // Still PK_ENTITY_null when all three converters failed.
    return body;
}

} // namespace iges
