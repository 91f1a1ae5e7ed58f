// Error codes every modeller call answers; callers compare them as numbers where they steer a retry.
#pragma once

typedef int PK_ERROR_code_t;

inline constexpr PK_ERROR_code_t PK_ERROR_no_errors = 0;

// Arguments.
inline constexpr PK_ERROR_code_t PK_ERROR_wrong_class = 16; // a tag of another class than the call takes
inline constexpr PK_ERROR_code_t PK_ERROR_not_an_entity = 17;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_value = 18; // null pointer, negative count, value out of range
inline constexpr PK_ERROR_code_t PK_ERROR_bad_option_version = 19;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_field = 20; // attribute field missing or of the wrong size
inline constexpr PK_ERROR_code_t PK_ERROR_not_free = 21;  // geometry or topology that belongs to a body
inline constexpr PK_ERROR_code_t PK_ERROR_memory_full = 22;

// Session and frustrum.
inline constexpr PK_ERROR_code_t PK_ERROR_already_started = 930;
inline constexpr PK_ERROR_code_t PK_ERROR_not_started = 931;
inline constexpr PK_ERROR_code_t PK_ERROR_no_frustrum = 932;
inline constexpr PK_ERROR_code_t PK_ERROR_frustrum_failure = 933;

// Transmit files.
inline constexpr PK_ERROR_code_t PK_ERROR_cant_open_file = 940;
inline constexpr PK_ERROR_code_t PK_ERROR_file_write_failed = 941;
inline constexpr PK_ERROR_code_t PK_ERROR_file_read_failed = 942;
inline constexpr PK_ERROR_code_t PK_ERROR_not_a_transmit_file = 943; // not a file of ours
inline constexpr PK_ERROR_code_t PK_ERROR_transmit_file_truncated = 944;
inline constexpr PK_ERROR_code_t PK_ERROR_transmit_file_corrupt = 945;
inline constexpr PK_ERROR_code_t PK_ERROR_file_version_too_new = 946;
inline constexpr PK_ERROR_code_t PK_ERROR_unsupported_format = 947;

// Geometry and topology.
inline constexpr PK_ERROR_code_t PK_ERROR_curve_not_2d = 135; // a curve to embed must lie in (u, v)
inline constexpr PK_ERROR_code_t PK_ERROR_not_unit = 950;
inline constexpr PK_ERROR_code_t PK_ERROR_zero_vector = 951;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_geometry = 952;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_topology = 953;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_interval = 954;
inline constexpr PK_ERROR_code_t PK_ERROR_modeller_failure = 955; // the geometry library gave up
inline constexpr PK_ERROR_code_t PK_ERROR_bad_vertex_count = 956; // vertices do not match degree and knots
inline constexpr PK_ERROR_code_t PK_ERROR_discontinuous = 957;    // pieces that should meet do not
inline constexpr PK_ERROR_code_t PK_ERROR_not_on_curve = 958;
inline constexpr PK_ERROR_code_t PK_ERROR_not_on_surf = 960;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_transf = 959; // not a rigid motion or uniform scale
inline constexpr PK_ERROR_code_t PK_ERROR_bad_knots = 978;  // not increasing, or a multiplicity too high
inline constexpr PK_ERROR_code_t PK_ERROR_check_failed = 999;
inline constexpr PK_ERROR_code_t PK_ERROR_cant_get_within_tolerance = 1064;
inline constexpr PK_ERROR_code_t PK_ERROR_not_perpendicular = 5027;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_closed_flag = 5029;
inline constexpr PK_ERROR_code_t PK_ERROR_bad_periodic_flag = 5030;
inline constexpr PK_ERROR_code_t PK_ERROR_uvbox_outside_surf = 5038;
// A sheet over the box would not be a valid face: a side that collapses where the surface has no pole,
// or a face the checker refuses.
inline constexpr PK_ERROR_code_t PK_ERROR_bad_sheet = 1044;
