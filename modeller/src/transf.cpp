/*
 * Creates, combines, queries and applies transforms that the session keeps as entities and callers
 * name by tag. The PK_TRANSF_create functions check their arguments, build a gp_Trsf and register
 * it through add_transf; the functions that take a tag get a copy back through get_transf, so a
 * stored transform is not altered here. Only PK_TRANSF_create takes a raw matrix, so only it needs
 * is_similarity. PK_VECTOR_normalise is plain arithmetic and uses no entity.
 */
#include "transf.h"

#include "call.h"
#include "vectors.h"

#include <modeller/pk_transf.h>

#include <cmath>

using pk::Session;

namespace pk {
namespace {

constexpr double similarity_tolerance = 1e-9; // relative, on the columns' lengths and angles

// The upper 3 x 3 must be a rotation (or mirror) times one scale: its columns equally long and
// perpendicular.
bool is_similarity(const double r[3][3]) {
    double length2[3];
    for (int c = 0; c < 3; ++c)
        length2[c] = r[0][c] * r[0][c] + r[1][c] * r[1][c] + r[2][c] * r[2][c];
    // Written as a negated comparison so that NaN fails along with a zero column.
    if (!(length2[0] > 0.0))
        return false;
    for (int c = 0; c < 3; ++c) {
        // Squared lengths are compared, so the allowance grows with the squared scale: columns of
        // length 2 give 4, and may differ by 4e-9.
        if (std::abs(length2[c] - length2[0]) > similarity_tolerance * length2[0])
            return false;
        // Pairs the columns 0-1, 1-2 and 2-0, so each pair is tested once.
        const int d = (c + 1) % 3;
        const double dot = r[0][c] * r[0][d] + r[1][c] * r[1][d] + r[2][c] * r[2][d];
        if (std::abs(dot) > similarity_tolerance * length2[0])
            return false;
    }
    return true;
}

} // namespace

// Writes through tag unchecked; the callers here test their output pointer first.
PK_ERROR_code_t add_transf(Session& s, const gp_Trsf& trsf, PK_TRANSF_t* tag) {
    Entity entity;
    entity.cls = PK_CLASS_transf;
    entity.data = TransfData{trsf};
    *tag = s.entities.add(std::move(entity));
    return PK_ERROR_no_errors;
}

// On an error *trsf keeps its old value, so callers must return before using it.
PK_ERROR_code_t get_transf(Session& s, PK_TRANSF_t tag, gp_Trsf* trsf) {
    TransfData* data = nullptr;
    if (PK_ERROR_code_t error = s.entities.get(tag, data))
        return error;
    *trsf = data->trsf;
    return PK_ERROR_no_errors;
}

} // namespace pk

PK_ERROR_code_t PK_TRANSF_create(const PK_TRANSF_sf_t* transf_sf, PK_TRANSF_t* transf) {
    return pk::run("PK_TRANSF_create", [&](Session& s) {
        if (!transf_sf || !transf)
            return PK_ERROR_bad_value;
        const auto& m = transf_sf->matrix;
        for (const auto& row : m) {
            for (double value : row) {
                // This has to come before is_similarity: a NaN in the second or third column makes
                // its comparisons false and would pass as a match.
                if (!std::isfinite(value))
                    return PK_ERROR_bad_value;
            }
        }
        const double w = m[3][3];
        // The bottom row must be 0 0 0 w with w positive, as a gp_Trsf has no place for a
        // perspective part.
        if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0 || !(w > 0.0))
            return PK_ERROR_bad_transf;
        double r[3][3];
        // Dividing by w folds the overall scale into the 3 x 3: an identity block with w = 0.5
        // becomes a scale of 2. The translation column is divided in the same way below.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                r[i][j] = m[i][j] / w;
        }
        if (!pk::is_similarity(r))
            return PK_ERROR_bad_transf;
        gp_Trsf trsf;
        trsf.SetValues(r[0][0], r[0][1], r[0][2], m[0][3] / w, r[1][0], r[1][1], r[1][2], m[1][3] / w,
                       r[2][0], r[2][1], r[2][2], m[2][3] / w);
        return pk::add_transf(s, trsf, transf);
    });
}

PK_ERROR_code_t PK_TRANSF_ask(PK_TRANSF_t transf, PK_TRANSF_sf_t* transf_sf) {
    return pk::run("PK_TRANSF_ask", [&](Session& s) {
        if (!transf_sf)
            return PK_ERROR_bad_value;
        gp_Trsf trsf;
        if (PK_ERROR_code_t error = pk::get_transf(s, transf, &trsf))
            return error;
        // Value counts rows and columns from 1 and includes the scale, so the answer has w = 1: a
        // matrix created as diag(1, 1, 1, 0.5) comes back as diag(2, 2, 2, 1).
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j)
                transf_sf->matrix[i][j] = trsf.Value(i + 1, j + 1);
        }
        transf_sf->matrix[3][0] = transf_sf->matrix[3][1] = transf_sf->matrix[3][2] = 0.0;
        transf_sf->matrix[3][3] = 1.0;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_TRANSF_create_translation(PK_VECTOR_t translation, PK_TRANSF_t* transf) {
    return pk::run("PK_TRANSF_create_translation", [&](Session& s) {
        const gp_Pnt by = pk::to_pnt(translation);
        if (!transf || !pk::is_finite(by))
            return PK_ERROR_bad_value;
        gp_Trsf trsf;
        trsf.SetTranslation(gp_Vec(by.XYZ()));
        return pk::add_transf(s, trsf, transf);
    });
}

PK_ERROR_code_t PK_TRANSF_create_rotation(PK_VECTOR_t point, PK_VECTOR_t axis, double angle,
                                          PK_TRANSF_t* transf) {
    return pk::run("PK_TRANSF_create_rotation", [&](Session& s) {
        const gp_Pnt about = pk::to_pnt(point);
        if (!transf || !pk::is_finite(about) || !std::isfinite(angle))
            return PK_ERROR_bad_value;
        gp_Dir direction;
        if (PK_ERROR_code_t error = pk::to_dir(axis, &direction))
            return error;
        gp_Trsf trsf;
        // The angle is in radians, right-handed about the axis: pi/2 about +z through the origin
        // takes (1, 0, 0) to (0, 1, 0).
        trsf.SetRotation(gp_Ax1(about, direction), angle);
        return pk::add_transf(s, trsf, transf);
    });
}

PK_ERROR_code_t PK_TRANSF_create_equal_scale(PK_VECTOR_t point, double scale, PK_TRANSF_t* transf) {
    return pk::run("PK_TRANSF_create_equal_scale", [&](Session& s) {
        const gp_Pnt about = pk::to_pnt(point);
        // Zero would flatten everything onto the point and a negative scale would also reflect
        // through it, so both are refused.
        if (!transf || !pk::is_finite(about) || !std::isfinite(scale) || !(scale > 0.0))
            return PK_ERROR_bad_value;
        gp_Trsf trsf;
        trsf.SetScale(about, scale);
        return pk::add_transf(s, trsf, transf);
    });
}

PK_ERROR_code_t PK_TRANSF_transform(PK_TRANSF_t first, PK_TRANSF_t second, PK_TRANSF_t* result) {
    return pk::run("PK_TRANSF_transform", [&](Session& s) {
        if (!result)
            return PK_ERROR_bad_value;
        gp_Trsf a, b;
        if (PK_ERROR_code_t error = pk::get_transf(s, first, &a))
            return error;
        if (PK_ERROR_code_t error = pk::get_transf(s, second, &b))
            return error;
        // The product applies its right-hand factor first, so a point goes through first and then
        // second. With a move by (1, 0, 0) first and a doubling about the origin second, the
        // origin lands on (2, 0, 0); swapped, it would land on (1, 0, 0).
        return pk::add_transf(s, b.Multiplied(a), result);
    });
}

PK_ERROR_code_t PK_VECTOR_transform(PK_VECTOR_t vector, PK_TRANSF_t transf, PK_VECTOR_t* result) {
    return pk::run("PK_VECTOR_transform", [&](Session& s) {
        if (!result)
            return PK_ERROR_bad_value;
        // The vector is treated as a position, so the translation counts: a move by (0, 0, 5)
        // takes (1, 2, 3) to (1, 2, 8).
        gp_Trsf trsf;
        if (PK_ERROR_code_t error = pk::get_transf(s, transf, &trsf))
            return error;
        *result = pk::to_vector(pk::to_pnt(vector).Transformed(trsf).XYZ());
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_VECTOR_normalise(PK_VECTOR_t vector, PK_VECTOR_t* unit) {
    return pk::run("PK_VECTOR_normalise", pk::Needs::nothing, [&](Session&) {
        if (!unit)
            return PK_ERROR_bad_value;
        const gp_XYZ xyz = pk::to_pnt(vector).XYZ();
        const double length = xyz.Modulus();
        // One test of the length covers all three components, since a NaN or an infinity in any of
        // them carries through.
        if (!std::isfinite(length))
            return PK_ERROR_bad_value;
        // Must precede the division. (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
        if (length <= gp::Resolution())
            return PK_ERROR_zero_vector;
        *unit = pk::to_vector(xyz / length);
        return PK_ERROR_no_errors;
    });
}
