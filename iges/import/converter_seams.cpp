/*
 * Both fallbacks answer the null entity, whatever entity they are given.
 */
#include "import/converter_seams.h"

namespace iges {

PK_BODY_t ImportBoundedSurfaceByImprint(cIGES000*) {
    return PK_ENTITY_null;
}

PK_BODY_t ImportBoundedSurfaceByAttach(cIGES000*) {
    return PK_ENTITY_null;
}

} // namespace iges
