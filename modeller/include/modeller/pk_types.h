// Basic types of the modeller interface: tags, logicals, vectors, classes and tokens.
#pragma once

// Every modeller object is an int tag; 0 is no object.
typedef int PK_ENTITY_t;
// Aliases of one int type, so the compiler takes a face tag where an edge tag is meant; a mix-up
// shows only at run time, when the entity's class or data is looked at.
typedef PK_ENTITY_t PK_PART_t;
typedef PK_ENTITY_t PK_BODY_t;
typedef PK_ENTITY_t PK_REGION_t;
typedef PK_ENTITY_t PK_SHELL_t;
typedef PK_ENTITY_t PK_FACE_t;
typedef PK_ENTITY_t PK_LOOP_t;
typedef PK_ENTITY_t PK_FIN_t;
typedef PK_ENTITY_t PK_EDGE_t;
typedef PK_ENTITY_t PK_VERTEX_t;
typedef PK_ENTITY_t PK_TOPOL_t;
typedef PK_ENTITY_t PK_GEOM_t;
typedef PK_ENTITY_t PK_POINT_t;
typedef PK_ENTITY_t PK_CURVE_t;
typedef PK_ENTITY_t PK_LINE_t;
typedef PK_ENTITY_t PK_CIRCLE_t;
typedef PK_ENTITY_t PK_ELLIPSE_t;
typedef PK_ENTITY_t PK_BCURVE_t;
typedef PK_ENTITY_t PK_SURF_t;
typedef PK_ENTITY_t PK_PLANE_t;
typedef PK_ENTITY_t PK_ATTDEF_t;
typedef PK_ENTITY_t PK_ATTRIB_t;
typedef PK_ENTITY_t PK_TRANSF_t;

// Doubles as an answer and a wildcard: PK_ATTDEF_find gives it for an unknown name, and
// PK_ENTITY_ask_attribs takes it as a definition to mean no filter.
inline constexpr PK_ENTITY_t PK_ENTITY_null = 0;

// An int, not a bool: test for zero or non-zero rather than comparing with PK_LOGICAL_true, as
// PK_BCURVE_create does with is_rational != 0.
typedef int PK_LOGICAL_t;
inline constexpr PK_LOGICAL_t PK_LOGICAL_false = 0;
inline constexpr PK_LOGICAL_t PK_LOGICAL_true = 1;

// Serves positions and directions alike, so the function called decides the meaning:
// PK_VECTOR_transform moves it as a position. The coordinates have no initial values.
typedef struct PK_VECTOR_s {
    double coord[3];
} PK_VECTOR_t;

typedef struct PK_INTERVAL_s {
    double value[2]; // low, high
} PK_INTERVAL_t;

// Both lows come before both highs, unlike two intervals in a row: u runs from param[0] to
// param[2] and v from param[1] to param[3].
typedef struct PK_UVBOX_s {
    double param[4]; // u low, v low, u high, v high
} PK_UVBOX_t;

// Classes, as PK_ENTITY_ask_class answers them.
typedef int PK_CLASS_t;
// The numbers are grouped by kind, with gaps: curves are 3001 to 3006, surfaces 4001 to 4009,
// topology from 5001.
inline constexpr PK_CLASS_t PK_CLASS_null = 0;
inline constexpr PK_CLASS_t PK_CLASS_attdef = 1001;
inline constexpr PK_CLASS_t PK_CLASS_attrib = 1002;
inline constexpr PK_CLASS_t PK_CLASS_transf = 1003;
inline constexpr PK_CLASS_t PK_CLASS_point = 2001;
inline constexpr PK_CLASS_t PK_CLASS_line = 3001;
inline constexpr PK_CLASS_t PK_CLASS_circle = 3002;
inline constexpr PK_CLASS_t PK_CLASS_ellipse = 3003;
inline constexpr PK_CLASS_t PK_CLASS_spcurve = 3004;
inline constexpr PK_CLASS_t PK_CLASS_bcurve = 3005;
inline constexpr PK_CLASS_t PK_CLASS_trcurve = 3006;
inline constexpr PK_CLASS_t PK_CLASS_plane = 4001;
inline constexpr PK_CLASS_t PK_CLASS_cyl = 4002;
inline constexpr PK_CLASS_t PK_CLASS_cone = 4003;
inline constexpr PK_CLASS_t PK_CLASS_sphere = 4004;
inline constexpr PK_CLASS_t PK_CLASS_torus = 4005;
inline constexpr PK_CLASS_t PK_CLASS_bsurf = 4006;
inline constexpr PK_CLASS_t PK_CLASS_offset = 4007;
inline constexpr PK_CLASS_t PK_CLASS_spun = 4008;
inline constexpr PK_CLASS_t PK_CLASS_swept = 4009;
inline constexpr PK_CLASS_t PK_CLASS_vertex = 5001;
inline constexpr PK_CLASS_t PK_CLASS_edge = 5002;
inline constexpr PK_CLASS_t PK_CLASS_loop = 5003;
inline constexpr PK_CLASS_t PK_CLASS_face = 5004;
inline constexpr PK_CLASS_t PK_CLASS_shell = 5005;
inline constexpr PK_CLASS_t PK_CLASS_region = 5006;
inline constexpr PK_CLASS_t PK_CLASS_fin = 5007;
inline constexpr PK_CLASS_t PK_CLASS_body = 5011;

// Body types, as PK_BODY_ask_type answers them.
typedef int PK_BODY_type_t;
// The type a body ends with can change while it is made: attaching a surface to the face of a
// closed wire turns the wire into a sheet.
inline constexpr PK_BODY_type_t PK_BODY_type_minimum_c = 5601;
inline constexpr PK_BODY_type_t PK_BODY_type_solid_c = 5602;
inline constexpr PK_BODY_type_t PK_BODY_type_sheet_c = 5603;
inline constexpr PK_BODY_type_t PK_BODY_type_wire_c = 5604;
inline constexpr PK_BODY_type_t PK_BODY_type_general_c = 5605;
inline constexpr PK_BODY_type_t PK_BODY_type_empty_c = 5606;
