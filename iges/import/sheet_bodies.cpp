#include "import/sheet_bodies.h"

#include "import/geometry_helpers.h"

#include <modeller/pk.h>

namespace iges {

namespace {

constexpr double kBodyTransformTolerance = 1e-8;

} // namespace

bool ApplyTransformMatrix(int32_t matrixDe, PK_BODY_t body) {
    if (matrixDe == 0 || body == PK_ENTITY_null)
        return true;
    const PK_TRANSF_t transf = BuildTransformMatrix(matrixDe);
    if (transf == PK_ENTITY_null)
        return false;
    const PK_ERROR_code_t error = PK_BODY_transform(body, transf, kBodyTransformTolerance);
    PK_ENTITY_delete(1, &transf);
    return error == PK_ERROR_no_errors;
}

} // namespace iges
