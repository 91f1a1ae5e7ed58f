/*
 * Builds modeller transforms from matrix entities and uses them to copy geometry into place, next
 * to small helpers for knots, angles and points. Lengths taken from the file are multiplied by
 * UnitScale on the way in, while rotation terms are not. Tags that are returned are new entities
 * for the caller to delete, and null stands for failure.
 */
#include "import/geometry_helpers.h"

#include "entities/curves.h"
#include "import/import_state.h"

#include <modeller/pk.h>

#include <cmath>
#include <numbers>

namespace iges {

namespace {

constexpr double kKnotGap = 1e-7;
constexpr double kTransformTolerance = 1e-5;
constexpr double kOrthonormalTolerance = 1e-7;

} // namespace

double DegToRad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

bool IsWithinTolerance(double a, double b, double tolerance) {
    return std::fabs(a - b) < tolerance;
}

// Folds runs of nearly equal knots into one value and a count: 0, 0, 0, 1, 1, 1 becomes knots 0, 1
// with multiplicities 3, 3. Each knot is compared with its successor, so the last value of a run
// is the one kept. An empty list gives empty results.
CompressedKnots CompressKnots(const std::vector<double>& knots) {
    CompressedKnots out;
    int multiplicity = 1;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        const bool last = i + 1 == knots.size();
        if (!last && std::fabs(knots[i + 1] - knots[i]) < kKnotGap) {
            ++multiplicity;
            continue;
        }
        out.knots.push_back(knots[i]);
        out.multiplicities.push_back(multiplicity);
        multiplicity = 1;
    }
    return out;
}

PK_TRANSF_t BuildTransformMatrix(int32_t matrixDe) {
    cIGES000* entity = matrixDe > 0 ? GetEntity(matrixDe) : nullptr;
    if (!entity || entity->GetType() != 124)
        return PK_ENTITY_null;
    const auto& m = *static_cast<const cIGES124*>(entity);
    const PK_TRANSF_sf_t sf{{{m.R11, m.R12, m.R13, m.T1 * UnitScale},
                             {m.R21, m.R22, m.R23, m.T2 * UnitScale},
                             {m.R31, m.R32, m.R33, m.T3 * UnitScale},
                             {0, 0, 0, 1}}};
    PK_TRANSF_t transf = PK_ENTITY_null;
    return PK_TRANSF_create(&sf, &transf) == PK_ERROR_no_errors ? transf : PK_ENTITY_null;
}

// Callers get null for a matrix that scales or shears, because the transpose would not undo it.
PK_TRANSF_t BuildInverseTransformMatrix(int32_t matrixDe) {
    cIGES000* entity = matrixDe > 0 ? GetEntity(matrixDe) : nullptr;
    if (!entity || entity->GetType() != 124)
        return PK_ENTITY_null;
    const auto& m = *static_cast<const cIGES124*>(entity);
    const double r[3][3] = {{m.R11, m.R12, m.R13}, {m.R21, m.R22, m.R23}, {m.R31, m.R32, m.R33}};
    const double t[3] = {m.T1 * UnitScale, m.T2 * UnitScale, m.T3 * UnitScale};
    // Orthonormal columns: the inverse is the transpose.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double dot = r[0][i] * r[0][j] + r[1][i] * r[1][j] + r[2][i] * r[2][j];
            if (std::abs(dot - (i == j ? 1.0 : 0.0)) > kOrthonormalTolerance)
                return PK_ENTITY_null;
        }
    // Must start zeroed, since the translation column is built up by subtraction.
    PK_TRANSF_sf_t sf{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            sf.matrix[i][j] = r[j][i];
            // Undoing y = R x + t gives x = Rᵀ y - Rᵀ t. For a quarter turn about z with t = (5,
            // 0, 0), the inverse translation is (0, 5, 0).
            sf.matrix[i][3] -= r[j][i] * t[j];
        }
    }
    sf.matrix[3][3] = 1;
    PK_TRANSF_t transf = PK_ENTITY_null;
    return PK_TRANSF_create(&sf, &transf) == PK_ERROR_no_errors ? transf : PK_ENTITY_null;
}

PK_GEOM_t CopyTransformedGeometry(const cIGES000& entity, PK_GEOM_t geometry) {
    PK_GEOM_t copy = PK_ENTITY_null;
    // Even without a matrix the caller gets a copy, so it can delete its original either way.
    if (entity.transformMatrix == 0)
        return PK_ENTITY_copy(geometry, &copy) == PK_ERROR_no_errors ? copy : PK_ENTITY_null;
    // A matrix pointer that names no usable matrix gives no geometry rather than an unmoved one.
    const PK_TRANSF_t transf = BuildTransformMatrix(entity.transformMatrix);
    if (transf == PK_ENTITY_null)
        return PK_ENTITY_null;
    const PK_ERROR_code_t error = PK_GEOM_transform(geometry, transf, kTransformTolerance, &copy);
    PK_ENTITY_delete(1, &transf);
    return error == PK_ERROR_no_errors ? copy : PK_ENTITY_null;
}

// Reads x, y and z from three consecutive places starting at index; if one cannot be read, no
// point is made.
PK_POINT_t CreateScaledPoint(AggrHandle aggr, int index) {
    PK_POINT_sf_t sf;
    for (int k = 0; k < 3; ++k) {
        if (!GetAggrByIndex(aggr, index + k, aggr_code::kReal, &sf.position.coord[k]))
            return PK_ENTITY_null;
        sf.position.coord[k] *= UnitScale;
    }
    PK_POINT_t point = PK_ENTITY_null;
    return PK_POINT_create(&sf, &point) == PK_ERROR_no_errors ? point : PK_ENTITY_null;
}

} // namespace iges
