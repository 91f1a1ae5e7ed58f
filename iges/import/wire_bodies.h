#pragma once

// Wire bodies of curve entities.

#include <modeller/pk_types.h>

namespace iges {

class cIGES000;

// One wire body of a curve entity (100, 102, 106, 110, 112, 126); 0 when it gives no curve.
PK_BODY_t ImportCurveAsWireBody(cIGES000* entity);

} // namespace iges
