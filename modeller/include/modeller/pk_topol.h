// Bodies and their topology. A part is a body; faces, edges and vertices are listed in a fixed order
// that survives transmit and receive.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_geom.h>
#include <modeller/pk_transf.h>
#include <modeller/pk_types.h>

PK_ERROR_code_t PK_POINT_make_minimum_body(PK_POINT_t point, PK_BODY_t* body);
// A box with a corner at the basis set's location, x along the reference direction, z along the axis.
PK_ERROR_code_t PK_BODY_create_solid_block(double x, double y, double z, const PK_AXIS2_sf_t* basis_set,
                                           PK_BODY_t* body);
// A cylinder standing on the basis set's location, its axis the basis set's axis.
PK_ERROR_code_t PK_BODY_create_solid_cyl(double radius, double height, const PK_AXIS2_sf_t* basis_set,
                                         PK_BODY_t* body);
PK_ERROR_code_t PK_SURF_make_sheet_body(PK_SURF_t surf, PK_UVBOX_t uvbox, PK_BODY_t* body);

typedef struct PK_SURF_make_sheet_body_o_s {
    int o_t_version = 1;
    // PK_ERROR_bad_sheet when the geometry library's checker finds the face unsound; a caller that
    // checks what it makes of the sheet may leave it out, as it costs more than the face itself.
    PK_LOGICAL_t check = PK_LOGICAL_true;
} PK_SURF_make_sheet_body_o_t;

PK_ERROR_code_t PK_SURF_make_sheet_body_2(PK_SURF_t surf, PK_UVBOX_t uvbox,
                                          const PK_SURF_make_sheet_body_o_t* options, PK_BODY_t* body);
PK_ERROR_code_t PK_CURVE_make_wire_body(PK_CURVE_t curve, PK_INTERVAL_t interval, PK_BODY_t* body);

typedef int PK_update_t;
inline constexpr PK_update_t PK_update_default_c = 23460;

typedef struct PK_CURVE_make_wire_body_o_s {
    int o_t_version = 2;
    double tolerance = 1e-6;                        // ends closer than this are joined
    PK_LOGICAL_t allow_disjoint = PK_LOGICAL_false; // the curves may form several wires
    PK_LOGICAL_t allow_general = PK_LOGICAL_false;  // a vertex may join more than two edges
    PK_update_t update = PK_update_default_c;
} PK_CURVE_make_wire_body_o_t;

// One wire body of the curves, each over its interval, joined where their ends meet.
PK_ERROR_code_t PK_CURVE_make_wire_body_2(int n_curves, const PK_CURVE_t* curves, const PK_INTERVAL_t* bounds,
                                          const PK_CURVE_make_wire_body_o_t* options, PK_BODY_t* body);

PK_ERROR_code_t PK_BODY_ask_type(PK_BODY_t body, PK_BODY_type_t* body_type);
// The arrays are the caller's, freed with PK_MEMORY_free; null when the count is 0.
PK_ERROR_code_t PK_BODY_ask_faces(PK_BODY_t body, int* n_faces, PK_FACE_t** faces);
PK_ERROR_code_t PK_BODY_ask_edges(PK_BODY_t body, int* n_edges, PK_EDGE_t** edges);
PK_ERROR_code_t PK_BODY_ask_vertices(PK_BODY_t body, int* n_vertices, PK_VERTEX_t** vertices);

typedef struct PK_BODY_sew_bodies_o_s {
    int o_t_version = 6;
    // Sewing runs at each of these widths and the call's gap width, smallest first, so that close edges
    // meet before wider gaps are bridged.
    int n_incremental_widths = 0;
    const double* incremental_widths = nullptr;
} PK_BODY_sew_bodies_o_t;

// Sews sheet bodies together where their edges lie within the gap widths. Bodies sewn into others are
// deleted, their pieces and face attributes living on in the sewn bodies; a sewn shell that closes is a
// solid. Bodies that met no other are listed as unsewn and stay as they were.
PK_ERROR_code_t PK_BODY_sew_bodies(int n_bodies, const PK_BODY_t* bodies, double gap_width,
                                   const PK_BODY_sew_bodies_o_t* options, int* n_sewn_bodies,
                                   PK_BODY_t** sewn_bodies, int* n_unsewn_bodies, PK_BODY_t** unsewn_bodies);

// Moves the body; its topology keeps its tags.
PK_ERROR_code_t PK_BODY_transform(PK_BODY_t body, PK_TRANSF_t transf, double tolerance);
// Turns a sheet's faces the other way (a solid inside out); its topology keeps its tags.
PK_ERROR_code_t PK_BODY_reverse_orientation(PK_BODY_t body);
// Merges the faces and edges of a body that lie on one surface or curve, deleting the edges and
// vertices between them.
PK_ERROR_code_t PK_TOPOL_delete_redundant(PK_TOPOL_t topol);
// Replaces the body's geometry by simpler forms where it can; the stand-in keeps it as it is.
PK_ERROR_code_t PK_BODY_simplify_geom(PK_BODY_t body, PK_LOGICAL_t update);

// The parameter interval of the edge on its curve, in the curve's direction.
PK_ERROR_code_t PK_EDGE_find_interval(PK_EDGE_t edge, PK_INTERVAL_t* interval);
// Orients the edges of a wire head to tail along the wire; the stand-in's wires already are.
PK_ERROR_code_t PK_EDGE_propagate_orientation(PK_EDGE_t edge);

typedef struct PK_BOX_s {
    double coord[6]; // low x, y, z, high x, y, z
} PK_BOX_t;

// The total area of the faces of the bodies and faces given.
PK_ERROR_code_t PK_TOPOL_eval_area(int n_topols, const PK_TOPOL_t* topols, double* area);

// The smallest axis-aligned box round a body or one of its faces, edges or vertices.
PK_ERROR_code_t PK_TOPOL_find_box(PK_TOPOL_t topol, PK_BOX_t* box);

PK_ERROR_code_t PK_FACE_ask_surf(PK_FACE_t face, PK_SURF_t* surf);
// The face's surface and whether the face's outside is the side the surface's normal points to.
PK_ERROR_code_t PK_FACE_ask_oriented_surf(PK_FACE_t face, PK_SURF_t* surf, PK_LOGICAL_t* orientation);
// The smallest box of the surface's parameters that holds the face.
PK_ERROR_code_t PK_FACE_find_uvbox(PK_FACE_t face, PK_UVBOX_t* uvbox);
PK_ERROR_code_t PK_EDGE_ask_curve(PK_EDGE_t edge, PK_CURVE_t* curve);
PK_ERROR_code_t PK_VERTEX_ask_point(PK_VERTEX_t vertex, PK_POINT_t* point);

// An edge runs from its first vertex to its second (the same one on a closed edge; none on a ring).
PK_ERROR_code_t PK_EDGE_ask_vertices(PK_EDGE_t edge, PK_VERTEX_t vertices[2]);
// The edges at a vertex, each with whether it starts there; an edge that starts and ends there comes
// twice, starting first. The arrays are the caller's.
PK_ERROR_code_t PK_VERTEX_ask_oriented_edges(PK_VERTEX_t vertex, int* n_edges, PK_EDGE_t** edges,
                                             PK_LOGICAL_t** starts);
// The edge's curve and whether it runs the way the edge does.
PK_ERROR_code_t PK_EDGE_ask_oriented_curve(PK_EDGE_t edge, PK_CURVE_t* curve, PK_LOGICAL_t* orientation);
// The edges round a face, in the body's order.
PK_ERROR_code_t PK_FACE_ask_edges(PK_FACE_t face, int* n_edges, PK_EDGE_t** edges);
PK_ERROR_code_t PK_BODY_ask_shells(PK_BODY_t body, int* n_shells, PK_SHELL_t** shells);

// Whether a closed shell's faces look out of the volume it encloses (positive) or into it (negative);
// an open shell encloses none.
typedef int PK_SHELL_sign_t;
inline constexpr PK_SHELL_sign_t PK_SHELL_sign_positive_c = 3550;
inline constexpr PK_SHELL_sign_t PK_SHELL_sign_negative_c = 3551;
inline constexpr PK_SHELL_sign_t PK_SHELL_sign_open_c = 3552;

PK_ERROR_code_t PK_SHELL_find_sign(PK_SHELL_t shell, PK_SHELL_sign_t* sign);

// Loops: the boundaries of a face, its outer one first. Fins: the uses of edges by a loop, in the loop's
// order; a fin is positive when it runs the way its edge does. Fins are found anew after a body is
// moved or reversed. On a face whose surface closes on itself (a cylinder, a sphere) which loop is the
// outer one is a judgement: its loops are likely outer or likely inner.
typedef int PK_LOOP_type_t;
inline constexpr PK_LOOP_type_t PK_LOOP_type_outer_c = 5412;
inline constexpr PK_LOOP_type_t PK_LOOP_type_inner_c = 5413;
inline constexpr PK_LOOP_type_t PK_LOOP_type_likely_outer_c = 5416;
inline constexpr PK_LOOP_type_t PK_LOOP_type_likely_inner_c = 5417;

PK_ERROR_code_t PK_FACE_ask_loops(PK_FACE_t face, int* n_loops, PK_LOOP_t** loops);
PK_ERROR_code_t PK_LOOP_ask_type(PK_LOOP_t loop, PK_LOOP_type_t* type);
PK_ERROR_code_t PK_LOOP_ask_face(PK_LOOP_t loop, PK_FACE_t* face);
PK_ERROR_code_t PK_LOOP_ask_fins(PK_LOOP_t loop, int* n_fins, PK_FIN_t** fins);
PK_ERROR_code_t PK_FIN_ask_edge(PK_FIN_t fin, PK_EDGE_t* edge);
PK_ERROR_code_t PK_FIN_ask_loop(PK_FIN_t fin, PK_LOOP_t* loop);
PK_ERROR_code_t PK_FIN_is_positive(PK_FIN_t fin, PK_LOGICAL_t* is_positive);
// The fin's SP-curve: its edge's curve in the parameters of the loop's face, running the way the edge
// does; a new curve of the caller's.
PK_ERROR_code_t PK_FIN_ask_curve(PK_FIN_t fin, PK_CURVE_t* curve);
// The edge's first fin in the body's order of faces; none for an edge of a wire.
PK_ERROR_code_t PK_EDGE_ask_first_fin(PK_EDGE_t edge, PK_FIN_t* fin);

// A new sheet body of copies of faces of one body, joined where they share edges, with their attributes.
PK_ERROR_code_t PK_FACE_make_sheet_body(int n_faces, const PK_FACE_t* faces, PK_BODY_t* body);

// Makes the body's faces share geometry that is the same; the stand-in's faces keep their own.
PK_ERROR_code_t PK_BODY_share_geom(PK_BODY_t body, PK_LOGICAL_t share_only_equal);

typedef int PK_check_state_t;
inline constexpr PK_check_state_t PK_check_state_bad_geometry_c = 5101; // a curve, surface or point
inline constexpr PK_check_state_t PK_check_state_bad_edge_c = 5102;     // off its faces, or no SP-curve
inline constexpr PK_check_state_t PK_check_state_bad_loop_c = 5103;     // not closed, or crossing itself
inline constexpr PK_check_state_t PK_check_state_bad_face_c = 5104;     // loops that bound nothing sound
inline constexpr PK_check_state_t PK_check_state_bad_shell_c = 5105;    // faces that do not fit together

typedef struct PK_check_fault_s {
    PK_check_state_t state;
    PK_ENTITY_t entity; // the vertex, edge, face or body at fault
} PK_check_fault_t;

typedef struct PK_BODY_check_o_s {
    int o_t_version = 1;
    int max_faults = 10;
} PK_BODY_check_o_t;

// The faults of the body as the geometry library's checker finds them, at most max_faults, faces
// first; none for a valid body. The array is the caller's.
PK_ERROR_code_t PK_BODY_check(PK_BODY_t body, const PK_BODY_check_o_t* options, int* n_faults,
                              PK_check_fault_t** faults);

// A curve that comes to a point: no longer than the session's linear precision, or with a vanishing
// tangent along the way.
inline constexpr PK_check_state_t PK_check_state_degenerate_c = 13806;

typedef int PK_check_geom_t;
inline constexpr PK_check_geom_t PK_check_geom_yes_c = 18284;

typedef struct PK_GEOM_check_o_s {
    int o_t_version = 1;
    int max_faults = 1;
    PK_check_geom_t geom = PK_check_geom_yes_c;
} PK_GEOM_check_o_t;

// The faults of a curve or surface on its own (none for a sound one); the array is the caller's.
PK_ERROR_code_t PK_GEOM_check(PK_GEOM_t geom, const PK_GEOM_check_o_t* options, int* n_faults,
                              PK_check_fault_t** faults);

typedef int PK_faceset_bound_t;
inline constexpr PK_faceset_bound_t PK_faceset_bound_edges_c = 15906;   // the bounds are edges to stop at
inline constexpr PK_faceset_bound_t PK_faceset_bound_imprint_c = 15905; // the same, for edges of an imprint

typedef struct PK_BODY_find_facesets_o_s {
    int o_t_version = 1;
    PK_faceset_bound_t bound = PK_faceset_bound_edges_c;
    PK_LOGICAL_t allow_disjoint = PK_LOGICAL_false; // the stand-in's facesets are always connected
    int n_include_faces = 0;
    const PK_FACE_t* include_faces = nullptr;
    PK_LOGICAL_t include_only = PK_LOGICAL_false; // keep only the facesets that hold an included face
} PK_BODY_find_facesets_o_t;

// Facesets: faces reached from one another across edges that are not bounds. For each faceset, its
// faces (in the body's order, one after the other in `faces`), their number, and the number of bound
// edges that lie on its border.
typedef struct PK_BODY_find_facesets_r_s {
    int n_facesets;
    int* n_faces;
    int* n_bounds;
    PK_FACE_t* faces;
} PK_BODY_find_facesets_r_t;

// The facesets of the body (those holding an included face when include_only is set) in the order of
// their first faces. Bounds must be edges of the body.
PK_ERROR_code_t PK_BODY_find_facesets(PK_BODY_t body, int n_bounds, const PK_EDGE_t* bounds,
                                      const PK_BODY_find_facesets_o_t* options,
                                      PK_BODY_find_facesets_r_t* results);
PK_ERROR_code_t PK_BODY_find_facesets_r_f(PK_BODY_find_facesets_r_t* results);

// Repairs the body in place with the geometry library's shape healing: missing or inaccurate SP-curves,
// gaps between edges within the tolerance, loops in the wrong order or sense, faces of a shell turned
// against each other. Its faces, edges and vertices are new when anything changed.
PK_ERROR_code_t PK_BODY_fix(PK_BODY_t body, double tolerance, PK_LOGICAL_t* changed);
