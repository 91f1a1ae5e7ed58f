// Imprinting curves on sheets, with the tracking of the edges made, the gaps they leave, and the checks
// and edge kinds that choose the faces to keep.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_topol.h>
#include <modeller/pk_types.h>

// A curve to imprint is no longer than the imprint tolerance.
inline constexpr PK_ERROR_code_t PK_ERROR_curve_too_short = 1057;

typedef int PK_imprint_token_t;
inline constexpr PK_imprint_token_t PK_imprint_face_trim_c = 22780;      // cut the faces the curves cross
inline constexpr PK_imprint_token_t PK_imprint_track_edges_c = 23330;    // report the edges made
inline constexpr PK_imprint_token_t PK_imprint_extend_none_c = 23430;    // curves are not extended
inline constexpr PK_imprint_token_t PK_imprint_project_normal_c = 23153; // along the surface normal

typedef struct PK_BODY_imprint_cus_normal_o_s {
    int o_t_version = 6;
    PK_imprint_token_t face_trim = PK_imprint_face_trim_c;
    PK_imprint_token_t track = PK_imprint_track_edges_c;
    PK_imprint_token_t extend = PK_imprint_extend_none_c;
    PK_LOGICAL_t laminar_only = PK_LOGICAL_false;
    PK_imprint_token_t direction = PK_imprint_project_normal_c;
} PK_BODY_imprint_cus_normal_o_t;

typedef struct PK_TOPOL_track_record_s {
    int n_original_topols;
    PK_ENTITY_t* original_topols;
    int n_product_topols;
    PK_ENTITY_t* product_topols;
} PK_TOPOL_track_record_t;

// What an imprint made: one record whose products are the new edges, or none when it made none.
typedef struct PK_TOPOL_track_r_s {
    int n_track_records;
    PK_TOPOL_track_record_t* track_records;
} PK_TOPOL_track_r_t;

// Imprints the curves, each over its interval, on the faces of the sheet they lie on within the
// tolerance: the faces are split along them, and a curve that does not close leaves a dangling edge.
// Parts of curves off the sheet make nothing. The sheet's topology is new afterwards.
PK_ERROR_code_t PK_BODY_imprint_cus_normal(PK_BODY_t body, int n_curves, const PK_CURVE_t* curves,
                                           const PK_INTERVAL_t* intervals, double tolerance,
                                           const PK_BODY_imprint_cus_normal_o_t* options,
                                           PK_TOPOL_track_r_t* tracking);
PK_ERROR_code_t PK_TOPOL_track_r_f(PK_TOPOL_track_r_t* tracking);

// The sheet's only face cut at once to the loops (the first the outer boundary, the rest its holes;
// each loop's curves in order, each ending where the next starts within the tolerance): the part of
// the face inside the outer loop less the holes, on its surface and facing as it did. Each edge is
// given its curve on the surface by projection and may lie `off_surface` from it. An only loop that goes once
// round a closed surface bounds the part between it and the border on its left, and is closed by that border
// where it passes through it. The body is unchanged on an error: PK_ERROR_discontinuous when a loop does not
// close, PK_ERROR_not_on_surf when a curve lies further off the surface, PK_ERROR_bad_topology when the loops
// do not bound a face within the sheet's (they cross, a hole lies outside, a loop winds round the surface
// clear of that border), PK_ERROR_curve_too_short as the imprint.
PK_ERROR_code_t PK_BODY_trim_sheet(PK_BODY_t body, int n_loops, const int* loop_lengths,
                                   const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, double tolerance,
                                   double off_surface);

// Cuts each sheet as PK_BODY_trim_sheet does, the sheets' faces built at once on several threads:
// sheet i takes the next n_loops[i] loop lengths, and its loops the next curves and intervals.
// errors[i] (the caller's array) is sheet i's answer, as PK_BODY_trim_sheet's would be, and a sheet is
// left as it was on its own error. PK_ERROR_bad_value, with no sheet changed, when a count is negative,
// a sheet is given twice or an array or tolerance is missing.
PK_ERROR_code_t PK_BODY_trim_sheets(int n_sheets, const PK_BODY_t* sheets, const int* n_loops,
                                    const int* loop_lengths, const PK_CURVE_t* curves,
                                    const PK_INTERVAL_t* intervals, double tolerance, double off_surface,
                                    PK_ERROR_code_t* errors);

// The vertices of the given edges where a trim loop stays open (an end no other edge meets), with
// their positions. The arrays are the caller's.
PK_ERROR_code_t PK_BODY_trim_gap_analysis(PK_BODY_t body, int n_edges, const PK_EDGE_t* edges, double value,
                                          int* n_gap_vertices, PK_VERTEX_t** gap_vertices,
                                          PK_VECTOR_t** gap_points);

typedef int PK_EDGE_type_t;
inline constexpr PK_EDGE_type_t PK_EDGE_type_normal_c = 3701;  // between two faces
inline constexpr PK_EDGE_type_t PK_EDGE_type_laminar_c = 3702; // on one face only: a sheet's border
inline constexpr PK_EDGE_type_t PK_EDGE_type_wire_c = 3703;    // on no face
inline constexpr PK_EDGE_type_t PK_EDGE_type_general_c = 3704; // on more than two faces

PK_ERROR_code_t PK_EDGE_ask_type(PK_EDGE_t edge, PK_EDGE_type_t* type);
// The faces of an edge, the one it runs round positively (the face on its left) first.
PK_ERROR_code_t PK_EDGE_ask_faces(PK_EDGE_t edge, int* n_faces, PK_FACE_t** faces);

typedef struct PK_FACE_check_o_s {
    int o_t_version = 2;
    int max_faults = 5;
} PK_FACE_check_o_t;

// The faults the geometry library's checker finds in the face, its loops, edges and vertices.
PK_ERROR_code_t PK_FACE_check(PK_FACE_t face, const PK_FACE_check_o_t* options, int* n_faults,
                              PK_check_fault_t** faults);

// Imprints as PK_BODY_imprint_cus_normal does, with the default options, and answers the new edges
// themselves (the caller's array, freed with PK_MEMORY_free; none when no edge was made).
PK_ERROR_code_t PK_BODY_imprint_curves_normal(PK_BODY_t body, int n_curves, const PK_CURVE_t* curves,
                                              const PK_INTERVAL_t* intervals, double tolerance,
                                              int* n_new_edges, PK_EDGE_t** new_edges);

// Ends of curves that grow a wire meet within this distance.
inline constexpr double PK_BODY_wire_join_tolerance = 1e-5;

// Grows a minimum body or an open wire body by an edge along the curve over the interval. One end of
// the curve must meet the minimum body's vertex or an open end of the wire (PK_ERROR_discontinuous
// when none does; the body is left as it was). When the wire closes, the body gains one face bounded
// by it, with no surface until PK_FACE_attach_surfs or PK_FACE_attach_surf_fitting gives it one.
PK_ERROR_code_t PK_BODY_imprint_curve(PK_BODY_t body, PK_CURVE_t curve, PK_INTERVAL_t interval);
