// Bodies and their topology. A part is a body; faces, edges and vertices are listed in a fixed order
// that survives transmit and receive.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_geom.h>
#include <modeller/pk_types.h>

PK_ERROR_code_t PK_POINT_make_minimum_body(PK_POINT_t point, PK_BODY_t* body);
// A box with a corner at the basis set's location, x along the reference direction, z along the axis.
PK_ERROR_code_t PK_BODY_create_solid_block(double x, double y, double z, const PK_AXIS2_sf_t* basis_set,
                                           PK_BODY_t* body);
PK_ERROR_code_t PK_SURF_make_sheet_body(PK_SURF_t surf, PK_UVBOX_t uvbox, PK_BODY_t* body);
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

PK_ERROR_code_t PK_FACE_ask_surf(PK_FACE_t face, PK_SURF_t* surf);
PK_ERROR_code_t PK_EDGE_ask_curve(PK_EDGE_t edge, PK_CURVE_t* curve);
PK_ERROR_code_t PK_VERTEX_ask_point(PK_VERTEX_t vertex, PK_POINT_t* point);
