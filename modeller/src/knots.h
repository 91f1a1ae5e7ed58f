// The checks a B-spline's knot vector must pass, in either direction of a B-surface or along a B-curve.
#pragma once

#include <modeller/pk_error.h>

#include <cstddef>

namespace pk {

bool all_finite(const double* values, size_t n);

// Distinct, increasing knots; inner multiplicities at most the degree, end ones at most degree + 1
// (else PK_ERROR_bad_knots); multiplicities adding up to n_vertices + degree + 1 (else
// PK_ERROR_bad_vertex_count).
PK_ERROR_code_t check_knots(int degree, int n_vertices, int n_knots, const int* mult, const double* knot);

} // namespace pk
