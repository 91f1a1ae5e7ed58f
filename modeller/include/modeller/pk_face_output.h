// A face as a trimmed surface: its surface as a B-surface and its loops as SP-curves on it.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

// The face cannot be given as a trimmed B-surface: its surface does not convert, or an edge has no
// curve in the surface's parameters.
inline constexpr PK_ERROR_code_t PK_ERROR_cant_output_trimmed = 1083;

typedef int PK_trim_token_t;
inline constexpr PK_trim_token_t PK_FACE_trim_bsurf_c = 13903;     // the surface as a B-surface
inline constexpr PK_trim_token_t PK_FACE_trim_spcurves_c = 13908;  // the loops as SP-curves
inline constexpr PK_trim_token_t PK_FACE_trim_loops_set_c = 13910; // numbered by loop and set

typedef struct PK_FACE_output_surf_trimmed_o_s {
    int o_t_version = 1;
    PK_trim_token_t surface_form = PK_FACE_trim_bsurf_c;
    PK_LOGICAL_t want_geoms = PK_LOGICAL_false;
    PK_LOGICAL_t want_topols = PK_LOGICAL_true;
    double curve_tolerance = 1e-7;
    PK_LOGICAL_t curve_tolerance_given = PK_LOGICAL_true;
    PK_trim_token_t curve_form = PK_FACE_trim_spcurves_c;
    double surface_tolerance = 3e-7;
    PK_trim_token_t numbering = PK_FACE_trim_loops_set_c;
    PK_LOGICAL_t outer_loop_first = PK_LOGICAL_true;
    PK_LOGICAL_t split_periodic = PK_LOGICAL_false;
} PK_FACE_output_surf_trimmed_o_t;

// SP-curves in loop order, numbered by trim loop and set: loops are numbered on across sets, the
// outer loop of a set first.
typedef struct PK_TRIM_data_s {
    int n_spcurves;
    PK_CURVE_t* spcurves;
    PK_INTERVAL_t* intervals;
    int* trim_loop;
    int* trim_set;
} PK_TRIM_data_t;

// The geometry made for the output (the caller deletes it) and the face's edges, one per SP-curve.
typedef struct PK_FACE_output_surf_trimmed_r_s {
    PK_SURF_t surf;
    PK_TRIM_data_t trim_data;
    int n_geoms;
    PK_GEOM_t* geoms;
    int n_topols;
    PK_TOPOL_t* topols;
} PK_FACE_output_surf_trimmed_r_t;

// Each loop runs with the face's inside on its left in the surface's parameters (an outer loop
// counter-clockwise). All arrays are the caller's, freed with PK_MEMORY_free.
PK_ERROR_code_t PK_FACE_output_surf_trimmed(PK_FACE_t face, const PK_FACE_output_surf_trimmed_o_t* options,
                                            PK_FACE_output_surf_trimmed_r_t* result);
