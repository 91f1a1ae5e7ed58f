// The face a closed wire bounds, which has no surface until one is attached.
#pragma once

#include "session.h"

namespace pk {

bool is_wire_face(Session& s, PK_FACE_t face);
// The face becomes the part of the surface the wire bounds; not_on_surf when the wire lies off it.
PK_ERROR_code_t attach_surf_to_wire_face(Session& s, PK_FACE_t face, PK_SURF_t surf, bool sense);

} // namespace pk
