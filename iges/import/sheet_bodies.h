#pragma once

// Sheet bodies of surface entities, placed by their matrices, and the healing of the sheets that
// bounded and trimmed surfaces end with.

#include <modeller/pk_types.h>

#include <cstdint>

namespace iges {

class cIGES000;

// Places the body by the 124 matrix entity `matrixDe`: true when it was moved, or when there is no
// matrix or no body; false when the matrix cannot be made or the modeller refuses to move the body.
bool ApplyTransformMatrix(int32_t matrixDe, PK_BODY_t body);

} // namespace iges
