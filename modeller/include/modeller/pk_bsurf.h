// B-surfaces: made from their standard form and asked back, and made from any surface over a box.
#pragma once

#include <modeller/pk_bcurve.h>
#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

typedef int PK_BSURF_form_t;
inline constexpr PK_BSURF_form_t PK_BSURF_form_unset_c = 8701;

typedef int PK_convexity_t;
inline constexpr PK_convexity_t PK_convexity_unset_c = 8600;

// Vertices are u-major: vertex (i, k), the i-th in u and the k-th in v, starts at
// (i * n_v_vertices + k) * vertex_dim; homogeneous when rational, (x w, y w, z w, w). The knots of each
// direction follow the rules of B-curves (PK_ERROR_bad_knots, PK_ERROR_bad_vertex_count). A closed
// direction must have its opposite sides meet, and a periodic one must be closed and smooth across them
// (else PK_ERROR_bad_periodic_flag).
typedef struct PK_BSURF_sf_s {
    int u_degree;
    int v_degree;
    int n_u_vertices;
    int n_v_vertices;
    int vertex_dim; // 3, or 4 when rational
    PK_LOGICAL_t is_rational;
    double* vertex;
    PK_BSURF_form_t form;
    int n_u_knots;
    int n_v_knots;
    int* u_knot_mult;
    int* v_knot_mult;
    double* u_knot;
    double* v_knot;
    PK_knot_type_t u_knot_type;
    PK_knot_type_t v_knot_type;
    PK_LOGICAL_t is_u_periodic;
    PK_LOGICAL_t is_v_periodic;
    PK_LOGICAL_t is_u_closed;
    PK_LOGICAL_t is_v_closed;
    PK_self_intersect_t self_intersecting;
    PK_convexity_t convexity;
} PK_BSURF_sf_t;

PK_ERROR_code_t PK_BSURF_create(const PK_BSURF_sf_t* bsurf_sf, PK_SURF_t* bsurf);
// The arrays of the answer are the caller's, freed with PK_MEMORY_free.
PK_ERROR_code_t PK_BSURF_ask(PK_SURF_t bsurf, PK_BSURF_sf_t* bsurf_sf);
// A B-surface of the surface over the box: exact where it can be, else within the tolerance
// (PK_ERROR_cant_get_within_tolerance when it cannot).
PK_ERROR_code_t PK_SURF_make_bsurf(PK_SURF_t surf, PK_UVBOX_t uvbox, PK_LOGICAL_t force_cubic,
                                   PK_LOGICAL_t force_non_rational, double tolerance, PK_SURF_t* bsurf,
                                   PK_LOGICAL_t* exact);

typedef int PK_BSURF_piecewise_t;
inline constexpr PK_BSURF_piecewise_t PK_BSURF_piecewise_power_c = 18501;

// One polynomial patch: the coefficient of s^i t^j, three values each, at index j * (u_degree + 1) + i,
// over s, t in [0, 1], which are the surface's u and v.
typedef struct PK_BSURF_piecewise_sf_s {
    int u_degree;
    int v_degree;
    int n_u_vertices;         // u_degree + 1: one patch
    int n_v_vertices;         // v_degree + 1
    int vertex_dim;           // 3
    PK_LOGICAL_t is_rational; // must be false
    double* coeffs;
    PK_BSURF_piecewise_t representation;
} PK_BSURF_piecewise_sf_t;

PK_ERROR_code_t PK_BSURF_create_piecewise(const PK_BSURF_piecewise_sf_t* sf, PK_SURF_t* bsurf);
