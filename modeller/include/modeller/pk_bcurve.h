// B-curves: made from their standard form (vertices, distinct knots with multiplicities) or from
// polynomial pieces, combined end to end, and asked back. A B-curve of vertex dimension 2 (3 when
// rational) lies in a surface's parameter space, as (u, v), until it is embedded in the surface.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

typedef int PK_BCURVE_form_t;
inline constexpr PK_BCURVE_form_t PK_BCURVE_form_unset_c = 8651;

typedef int PK_knot_type_t;
inline constexpr PK_knot_type_t PK_knot_unset_c = 8500;

typedef int PK_self_intersect_t;
inline constexpr PK_self_intersect_t PK_self_intersect_unset_c = 8550;

// Vertices are homogeneous when rational: (x w, y w, z w, w), the weight last. The knots are distinct
// and increasing; the multiplicities add up to n_vertices + degree + 1. An inner multiplicity may not
// exceed the degree, an end one degree + 1 (else PK_ERROR_bad_knots). A closed curve must have its ends
// meet, and a periodic one must be closed (else PK_ERROR_bad_closed_flag) and smooth across its ends
// (else PK_ERROR_bad_periodic_flag).
typedef struct PK_BCURVE_sf_s {
    int degree;
    int n_vertices;
    int vertex_dim;
    PK_LOGICAL_t is_rational;
    double* vertex; // n_vertices * vertex_dim values
    PK_BCURVE_form_t form;
    int n_knots;
    int* knot_mult;
    double* knot;
    PK_knot_type_t knot_type;
    PK_LOGICAL_t is_periodic;
    PK_LOGICAL_t is_closed;
    PK_self_intersect_t self_intersecting;
} PK_BCURVE_sf_t;

PK_ERROR_code_t PK_BCURVE_create(const PK_BCURVE_sf_t* bcurve_sf, PK_BCURVE_t* bcurve);
// The arrays of the answer are the caller's, freed with PK_MEMORY_free.
PK_ERROR_code_t PK_BCURVE_ask(PK_BCURVE_t bcurve, PK_BCURVE_sf_t* bcurve_sf);

typedef int PK_BCURVE_piecewise_t;
inline constexpr PK_BCURVE_piecewise_t PK_BCURVE_piecewise_power_c = 18501;

// Pieces of degree `degree`, each of degree + 1 coefficients of vertex_dim values, lowest power first:
// piece i is c0 + c1 s + c2 s^2 + ... over s in [0, 1], and runs over [i, i + 1] of the curve. Each piece
// must start where the one before it ends (else PK_ERROR_discontinuous).
typedef struct PK_BCURVE_piecewise_sf_s {
    int degree;
    int n_vertices;           // pieces * (degree + 1)
    int vertex_dim;           // 2 or 3
    PK_LOGICAL_t is_rational; // must be false
    double* coeffs;
    PK_BCURVE_piecewise_t representation;
} PK_BCURVE_piecewise_sf_t;

PK_ERROR_code_t PK_BCURVE_create_piecewise(const PK_BCURVE_piecewise_sf_t* sf, PK_BCURVE_t* bcurve);
// The parameters where the curve's direction jumps, in increasing order.
PK_ERROR_code_t PK_BCURVE_find_g1_discontinuity(PK_BCURVE_t bcurve, int* n_params, double** params);
// One B-curve of the curves in order, each starting where the one before it ends.
PK_ERROR_code_t PK_BCURVE_combine(int n_bcurves, const PK_BCURVE_t* bcurves, PK_BCURVE_t* bcurve);

typedef struct PK_BCURVE_make_matched_o_s {
    int o_t_version = 1;
} PK_BCURVE_make_matched_o_t;

// Copies of the B-curves with one degree, one parameter range [0, 1] and the same knots, so their
// vertices correspond; the shapes are unchanged. The array is the caller's.
PK_ERROR_code_t PK_BCURVE_make_matched(int n_bcurves, const PK_BCURVE_t* bcurves,
                                       const PK_BCURVE_make_matched_o_t* options, PK_BCURVE_t** matched);

typedef int PK_BCURVE_lofting_t;
typedef struct PK_BCURVE_make_bsurf_lofted_o_s {
    int o_t_version = 1;
} PK_BCURVE_make_bsurf_lofted_o_t;

// The B-surface through matched B-curves, linear between them: the curves' parameter (u) and v from 0
// at the first curve to n_bcurves - 1 at the last (else PK_ERROR_bad_value when they are not matched).
PK_ERROR_code_t PK_BCURVE_make_bsurf_lofted(int n_bcurves, const PK_BCURVE_t* bcurves,
                                            const PK_BCURVE_make_bsurf_lofted_o_t* options, PK_SURF_t* bsurf);
