// Geometry: points, curves and surfaces, made from standard forms and asked back as them. Lengths are in
// metres; directions must be unit vectors.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

typedef struct PK_AXIS1_sf_s {
    PK_VECTOR_t location;
    PK_VECTOR_t axis;
} PK_AXIS1_sf_t;

// axis and ref_direction are perpendicular unit vectors.
typedef struct PK_AXIS2_sf_s {
    PK_VECTOR_t location;
    PK_VECTOR_t axis;
    PK_VECTOR_t ref_direction;
} PK_AXIS2_sf_t;

typedef struct PK_POINT_sf_s {
    PK_VECTOR_t position;
} PK_POINT_sf_t;

typedef struct PK_LINE_sf_s {
    PK_AXIS1_sf_t basis_set;
} PK_LINE_sf_t;

typedef struct PK_CIRCLE_sf_s {
    PK_AXIS2_sf_t basis_set;
    double radius;
} PK_CIRCLE_sf_t;

// R1 is the major radius, along the reference direction; R1 >= R2 > 0.
typedef struct PK_ELLIPSE_sf_s {
    PK_AXIS2_sf_t basis_set;
    double R1;
    double R2;
} PK_ELLIPSE_sf_t;

typedef struct PK_CYL_sf_s {
    PK_AXIS2_sf_t basis_set;
    double radius;
} PK_CYL_sf_t;

// The cone has the given radius in the plane of its location and widens by the semi-angle (radians,
// strictly between 0 and pi/2) along its axis.
typedef struct PK_CONE_sf_s {
    PK_AXIS2_sf_t basis_set;
    double radius;
    double semi_angle;
} PK_CONE_sf_t;

typedef struct PK_SPHERE_sf_s {
    PK_AXIS2_sf_t basis_set;
    double radius;
} PK_SPHERE_sf_t;

typedef struct PK_TORUS_sf_s {
    PK_AXIS2_sf_t basis_set;
    double major_radius;
    double minor_radius;
} PK_TORUS_sf_t;

typedef struct PK_PLANE_sf_s {
    PK_AXIS2_sf_t basis_set;
} PK_PLANE_sf_t;

PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* point_sf, PK_POINT_t* point);
PK_ERROR_code_t PK_POINT_ask(PK_POINT_t point, PK_POINT_sf_t* point_sf);

// A line is parameterised by length from its location; a circle by angle from its reference direction.
PK_ERROR_code_t PK_LINE_create(const PK_LINE_sf_t* line_sf, PK_LINE_t* line);
PK_ERROR_code_t PK_LINE_ask(PK_LINE_t line, PK_LINE_sf_t* line_sf);
PK_ERROR_code_t PK_CIRCLE_create(const PK_CIRCLE_sf_t* circle_sf, PK_CIRCLE_t* circle);
PK_ERROR_code_t PK_CIRCLE_ask(PK_CIRCLE_t circle, PK_CIRCLE_sf_t* circle_sf);
PK_ERROR_code_t PK_ELLIPSE_create(const PK_ELLIPSE_sf_t* ellipse_sf, PK_ELLIPSE_t* ellipse);
PK_ERROR_code_t PK_ELLIPSE_ask(PK_ELLIPSE_t ellipse, PK_ELLIPSE_sf_t* ellipse_sf);
PK_ERROR_code_t PK_PLANE_create(const PK_PLANE_sf_t* plane_sf, PK_PLANE_t* plane);
PK_ERROR_code_t PK_PLANE_ask(PK_PLANE_t plane, PK_PLANE_sf_t* plane_sf);

// A cylinder is parameterised by angle from the reference direction (u) and length along the axis (v).
PK_ERROR_code_t PK_CYL_create(const PK_CYL_sf_t* cyl_sf, PK_SURF_t* cyl);
PK_ERROR_code_t PK_CYL_ask(PK_SURF_t cyl, PK_CYL_sf_t* cyl_sf);

// A cone by angle (u) and distance along its side (v); a sphere by longitude (u) and latitude (v); a
// torus by the angle round its axis (u) and round its tube (v).
PK_ERROR_code_t PK_CONE_create(const PK_CONE_sf_t* cone_sf, PK_SURF_t* cone);
PK_ERROR_code_t PK_SPHERE_create(const PK_SPHERE_sf_t* sphere_sf, PK_SURF_t* sphere);
PK_ERROR_code_t PK_TORUS_create(const PK_TORUS_sf_t* torus_sf, PK_SURF_t* torus);
// The surface swept by a curve along a unit direction: the curve's parameter (u) and the distance (v).
PK_ERROR_code_t PK_SWEPT_create(PK_CURVE_t curve, PK_VECTOR_t direction, PK_SURF_t* swept);

typedef struct PK_CURVE_spin_2_o_s {
    int o_t_version = 1;
    PK_LOGICAL_t simplify = PK_LOGICAL_false;     // the stand-in keeps the spun form
    PK_LOGICAL_t have_interval = PK_LOGICAL_true; // spin only this part of the curve
} PK_CURVE_spin_2_o_t;

// The surface swept by a three-dimensional curve turning about an axis (location, unit direction):
// the angle from the curve's own position (u, radians) and the curve's parameter (v). The curve's
// interval must lie within its range.
PK_ERROR_code_t PK_CURVE_spin_2(PK_CURVE_t curve, PK_AXIS1_sf_t axis, PK_INTERVAL_t interval,
                                const PK_CURVE_spin_2_o_t* options, PK_SURF_t* spun);

typedef struct PK_UV_s {
    double param[2];
} PK_UV_t;

// The position and the derivatives up to n_u_derivs in u and n_v_derivs in v (at most 2 each), as
// derivs[i * (n_v_derivs + 1) + j] for the i-th in u and j-th in v, and the unit normal.
PK_ERROR_code_t PK_SURF_eval_with_normal(PK_SURF_t surf, PK_UV_t uv, int n_u_derivs, int n_v_derivs,
                                         PK_VECTOR_t* derivs, PK_VECTOR_t* normal);
// The parameters of a position on the surface (PK_ERROR_not_on_surf when it lies off it).
PK_ERROR_code_t PK_SURF_parameterise_vector(PK_SURF_t surf, PK_VECTOR_t vector, PK_UV_t* uv);

PK_ERROR_code_t PK_CURVE_ask_interval(PK_CURVE_t curve, PK_INTERVAL_t* interval);

typedef struct PK_PARAM_sf_s {
    PK_INTERVAL_t range;
    PK_LOGICAL_t is_periodic; // the parameter then wraps round by the range's length
} PK_PARAM_sf_t;

PK_ERROR_code_t PK_CURVE_ask_param(PK_CURVE_t curve, PK_PARAM_sf_t* param);
// The parameter of a position on the curve (PK_ERROR_not_on_curve when it lies off it).
PK_ERROR_code_t PK_CURVE_parameterise_vector(PK_CURVE_t curve, PK_VECTOR_t vector, double* t);
// A copy running the other way: the position at t of the copy is that at (low + high - t) of the curve.
PK_ERROR_code_t PK_CURVE_make_curve_reversed(PK_CURVE_t curve, PK_CURVE_t* reversed);
PK_ERROR_code_t PK_CURVE_find_length(PK_CURVE_t curve, PK_INTERVAL_t interval, double* length);
// A B-curve of the curve over the interval: exact where it can be, else within the tolerance
// (PK_ERROR_cant_get_within_tolerance when it cannot). Forcing cubic or non-rational asks for an
// approximation when the exact curve is not so.
PK_ERROR_code_t PK_CURVE_make_bcurve(PK_CURVE_t curve, PK_INTERVAL_t interval, PK_LOGICAL_t force_cubic,
                                     PK_LOGICAL_t force_non_rational, double tolerance, PK_BCURVE_t* bcurve,
                                     PK_LOGICAL_t* exact);

typedef struct PK_CURVE_embed_in_surf_o_s {
    int o_t_version = 1;
    PK_LOGICAL_t have_interval = PK_LOGICAL_false; // embed only this part of the curve
    PK_INTERVAL_t interval = {{0, 0}};
} PK_CURVE_embed_in_surf_o_t;

// An SP-curve: a two-dimensional B-curve, its vertices read as (u, v), put on a surface
// (PK_ERROR_curve_not_2d for any other curve). It keeps the B-curve's parameterisation.
PK_ERROR_code_t PK_CURVE_embed_in_surf(PK_CURVE_t curve, PK_SURF_t surf, PK_CURVE_t* spcurve);
PK_ERROR_code_t PK_CURVE_embed_in_surf_2(PK_CURVE_t curve, PK_SURF_t surf,
                                         const PK_CURVE_embed_in_surf_o_t* options, PK_CURVE_t* spcurve);

typedef struct PK_SPCURVE_sf_s {
    PK_SURF_t surf;
    PK_BCURVE_t curve; // two-dimensional, a copy of the caller's own
} PK_SPCURVE_sf_t;

PK_ERROR_code_t PK_SPCURVE_ask(PK_CURVE_t spcurve, PK_SPCURVE_sf_t* spcurve_sf);

typedef struct PK_GEOM_range_vector_o_s {
    int o_t_version = 1;
} PK_GEOM_range_vector_o_t;

typedef struct PK_range_result_s {
    double distance;
    PK_VECTOR_t position; // the nearest position on the geometry
    double parameters[2]; // there: t on a curve, (u, v) on a surface
} PK_range_result_t;

// The nearest position of a point, curve (within its interval) or surface (within its box) to a
// vector. Options may be null.
PK_ERROR_code_t PK_GEOM_range_vector(PK_GEOM_t geom, PK_VECTOR_t vector,
                                     const PK_GEOM_range_vector_o_t* options, PK_range_result_t* result);
// A transformed copy of a point, curve or surface; the original stays as it is.
PK_ERROR_code_t PK_GEOM_transform(PK_GEOM_t geom, PK_TRANSF_t transf, double tolerance,
                                  PK_GEOM_t* transformed);
// Position and n_derivs derivatives at t; result holds n_derivs + 1 vectors.
PK_ERROR_code_t PK_CURVE_eval(PK_CURVE_t curve, double t, int n_derivs, PK_VECTOR_t* result);
PK_ERROR_code_t PK_SURF_ask_uvbox(PK_SURF_t surf, PK_UVBOX_t* uvbox);
