/*
 * Turns an entity's matrix into the axis of its curve, places points on finished curves and reads
 * back the interval and ends of a result. Converters settle the basis first, create the curve,
 * then ask it for parameters. Results are written only on success, so a caller's values survive a
 * failure.
 */
#include "import/curve_math.h"

#include "entities/curves.h"

namespace iges::curve_math {

namespace {

constexpr double kSubstituteComponentFloor = 1e-9;

} // namespace

PK_VECTOR_t SubstituteReference(const PK_VECTOR_t& n) {
    const bool x = std::fabs(n.coord[0]) > kSubstituteComponentFloor;
    const bool y = std::fabs(n.coord[1]) > kSubstituteComponentFloor;
    const bool z = std::fabs(n.coord[2]) > kSubstituteComponentFloor;
    if (x && y && z) {
        // The dot product with n is n.y - n.z * n.y / n.z = 0. For (0.6, 0.48, 0.64) this gives
        // (0, 1, -0.75), normalised to (0, 0.8, -0.6).
        PK_VECTOR_t r{{0, 1, -n.coord[1] / n.coord[2]}};
        Normalise(r);
        return r;
    }
    if (z && !x) // only z, or y and z
        return {{1, 0, 0}};
    if (y && !z) // only y, or x and y
        return {{0, 0, 1}};
    return {{0, 1, 0}}; // only x, or x and z
}

const cIGES124* MatrixOf(const cIGES000& entity) {
    cIGES000* m = entity.transformMatrix > 0 ? GetEntity(entity.transformMatrix) : nullptr;
    return m && m->GetType() == 124 ? static_cast<const cIGES124*>(m) : nullptr;
}

PK_VECTOR_t DefinitionPlaneAxis(const cIGES000& entity) {
    const cIGES124* m = MatrixOf(entity);
    if (!m)
        return {{0, 0, 1}};
    const PK_VECTOR_t z = Vec(m->GetZAxis());
    const PK_VECTOR_t x = Vec(m->GetXAxis());
    const PK_VECTOR_t y{{m->R12, m->R22, m->R32}};
    // A negative determinant means mirroring: columns (-1, 0, 0), (0, 1, 0), (0, 0, 1) give -1,
    // and the axis becomes (0, 0, -1).
    return Dot(Cross(x, y), z) < 0.0 ? Scaled(z, -1.0) : z;
}

bool ParameterOf(PK_CURVE_t curve, const PK_VECTOR_t& position, double& t) {
    if (PK_CURVE_parameterise_vector(curve, position, &t) == PK_ERROR_no_errors)
        return true;
    PK_range_result_t nearest;
    if (PK_GEOM_range_vector(curve, position, nullptr, &nearest) != PK_ERROR_no_errors)
        return false;
    t = nearest.parameters[0];
    return true;
}

bool FinishFromInterval(PK_CURVE_t curve, CurveConversionContext& context) {
    PK_INTERVAL_t interval;
    if (PK_CURVE_ask_interval(curve, &interval) != PK_ERROR_no_errors)
        return false;
    PK_VECTOR_t start, end;
    if (PK_CURVE_eval(curve, interval.value[0], 0, &start) != PK_ERROR_no_errors ||
        PK_CURVE_eval(curve, interval.value[1], 0, &end) != PK_ERROR_no_errors)
        return false;
    context.t0 = interval.value[0];
    context.t1 = interval.value[1];
    context.start = start;
    context.end = end;
    return true;
}

// Accepts null, so failure paths need no test of their own.
PK_CURVE_t Discard(PK_CURVE_t curve) {
    if (curve != PK_ENTITY_null)
        PK_ENTITY_delete(1, &curve);
    return PK_ENTITY_null;
}

} // namespace iges::curve_math
