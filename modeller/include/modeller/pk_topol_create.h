// Bodies built from a description of their topology, geometry attached afterwards: vertices first,
// then edges, then faces. The body takes its shape when the last face has its surface; until then it
// has topology only. Sheets cut from a surface by curves in its model space.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

// How a child sits in its parent: faces in shells, loops in faces and vertices in edges are plain;
// a fin runs along its edge (positive) or against it (negative).
typedef int PK_TOPOL_sense_t;
inline constexpr PK_TOPOL_sense_t PK_TOPOL_sense_none_c = 18540;
inline constexpr PK_TOPOL_sense_t PK_TOPOL_sense_positive_c = 18541;
inline constexpr PK_TOPOL_sense_t PK_TOPOL_sense_negative_c = 18542;

// What a topology description came to.
typedef int PK_BODY_state_t;
inline constexpr PK_BODY_state_t PK_BODY_state_ok_c = 15101;
inline constexpr PK_BODY_state_t PK_BODY_state_bad_topology_c = 15102; // relations that make no body
inline constexpr PK_BODY_state_t PK_BODY_state_not_closed_c = 15110;   // an edge not met by two fins
inline constexpr PK_BODY_state_t PK_BODY_state_not_manifold_c = 15116; // an edge met by more than two

// Entry i of the description is a topological entity of classes[i] (vertex, edge, loop, face, shell;
// a general body may add a region and the body). Relation j makes children[j] a child of parents[j]
// with senses[j]. Each edge needs two vertices (the same one twice for a closed edge).
typedef struct PK_BODY_create_topology_r_s {
    PK_BODY_t body = PK_ENTITY_null; // none unless the state is ok
    int n_topols = 0;
    PK_TOPOL_t* topols = nullptr; // the tag of each entry; the caller's, freed with PK_MEMORY_free
    PK_BODY_state_t state = PK_BODY_state_bad_topology_c;
} PK_BODY_create_topology_r_t;

// A solid: one closed shell, each edge met by exactly two fins of opposite senses.
PK_ERROR_code_t PK_BODY_create_solid_topology(int n_topols, const PK_CLASS_t* classes, int n_relations,
                                              const int* parents, const int* children,
                                              const PK_TOPOL_sense_t* senses,
                                              PK_BODY_create_topology_r_t* results);

typedef struct PK_BODY_create_topology_o_s {
    int o_t_version = 2;
    PK_BODY_type_t body_type = PK_BODY_type_solid_c; // the body wished for; open shells make a sheet
} PK_BODY_create_topology_o_t;

// Any body of faces: shells may be open and edges met by any number of fins.
PK_ERROR_code_t PK_BODY_create_topology(int n_topols, const PK_CLASS_t* classes, int n_relations,
                                        const int* parents, const int* children,
                                        const PK_TOPOL_sense_t* senses,
                                        const PK_BODY_create_topology_o_t* options,
                                        PK_BODY_create_topology_r_t* results);

// Geometry for the entities of a body in the making. A B-curve or B-surface that is not tangent
// continuous fails the session's continuity check (PK_ERROR_check_failed) and is not attached.
PK_ERROR_code_t PK_VERTEX_attach_points(int n_vertices, const PK_VERTEX_t* vertices,
                                        const PK_POINT_t* points);
PK_ERROR_code_t PK_EDGE_attach_curves(int n_edges, const PK_EDGE_t* edges, const PK_CURVE_t* curves);
// senses[i] true: the face's outside is the side the surface's normal points to. When every face has
// its surface the body is built: edges trimmed at their vertices, curves on faces made, tolerances
// set, the shells closed and oriented by shape healing. A body that cannot be built answers
// PK_ERROR_bad_topology and keeps no shape.
PK_ERROR_code_t PK_FACE_attach_surfs(int n_faces, const PK_FACE_t* faces, const PK_SURF_t* surfs,
                                     const PK_LOGICAL_t* senses);

typedef struct PK_SURF_make_sheet_trimmed_o_s {
    int o_t_version = 2;
    PK_LOGICAL_t check_curves = PK_LOGICAL_true; // curves must lie on the surface
    PK_LOGICAL_t check_loops = PK_LOGICAL_true;  // loops must close
    PK_LOGICAL_t fix_loops = PK_LOGICAL_true;    // loops in the wrong order or sense are put right
    PK_LOGICAL_t check_face = PK_LOGICAL_true;   // the face must pass the checker
} PK_SURF_make_sheet_trimmed_o_t;

// A sheet of one face on the surface, bounded by the curves over their intervals; loops[i] numbers the
// loop curve i belongs to (0 the outer one), senses[i] whether it runs with the loop. A face that
// cannot be made answers PK_ERROR_cant_make_trimmed_sheet.
inline constexpr PK_ERROR_code_t PK_ERROR_cant_make_trimmed_sheet = 914;
PK_ERROR_code_t PK_SURF_make_sheet_trimmed(PK_SURF_t surf, int n_curves, const PK_CURVE_t* curves,
                                           const PK_INTERVAL_t* intervals, const int* loops,
                                           const PK_LOGICAL_t* senses, double tolerance,
                                           const PK_SURF_make_sheet_trimmed_o_t* options, PK_BODY_t* body);

// PK_FACE_attach_surfs also gives the face of a closed wire its surface: the wire must lie on the
// surface (PK_ERROR_not_on_surf otherwise, the face left without one); the face is the part of the
// surface the wire bounds, and the body becomes a sheet.

typedef int PK_FACE_fitting_status_t;
inline constexpr PK_FACE_fitting_status_t PK_FACE_fitting_ok_c = 18101;
inline constexpr PK_FACE_fitting_status_t PK_FACE_fitting_failed_c = 18103; // no surface fits the wire

// Gives the face of a closed wire a surface fitted to the wire: the plane it lies in, else a surface
// spanned over its edges. With check_face, a fitted face the checker refuses does not count as a fit.
// The body becomes a sheet on success; on PK_FACE_fitting_failed_c it stays as it was.
PK_ERROR_code_t PK_FACE_attach_surf_fitting(PK_FACE_t face, PK_LOGICAL_t check_face,
                                            PK_FACE_fitting_status_t* status);
