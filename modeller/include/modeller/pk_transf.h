// Transforms (rigid motions and uniform scalings, mirrors included) and the vector operations on them.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

// matrix[row][column] acts on (x, y, z, 1) as a column; the result is divided by its fourth
// coordinate. The last row is (0, 0, 0, s) with s > 0, and the upper 3 x 3 a rotation, possibly a
// mirror, times a uniform scale (else PK_ERROR_bad_transf).
typedef struct PK_TRANSF_sf_s {
    double matrix[4][4];
} PK_TRANSF_sf_t;

PK_ERROR_code_t PK_TRANSF_create(const PK_TRANSF_sf_t* transf_sf, PK_TRANSF_t* transf);
PK_ERROR_code_t PK_TRANSF_ask(PK_TRANSF_t transf, PK_TRANSF_sf_t* transf_sf);
PK_ERROR_code_t PK_TRANSF_create_translation(PK_VECTOR_t translation, PK_TRANSF_t* transf);
// Right-handed about the axis through point, angle in radians; axis a unit vector.
PK_ERROR_code_t PK_TRANSF_create_rotation(PK_VECTOR_t point, PK_VECTOR_t axis, double angle,
                                          PK_TRANSF_t* transf);
PK_ERROR_code_t PK_TRANSF_create_equal_scale(PK_VECTOR_t point, double scale, PK_TRANSF_t* transf);
// The transform that applies first, then second.
PK_ERROR_code_t PK_TRANSF_transform(PK_TRANSF_t first, PK_TRANSF_t second, PK_TRANSF_t* result);

// A position moved by the transform.
PK_ERROR_code_t PK_VECTOR_transform(PK_VECTOR_t vector, PK_TRANSF_t transf, PK_VECTOR_t* result);
PK_ERROR_code_t PK_VECTOR_normalise(PK_VECTOR_t vector, PK_VECTOR_t* unit);
