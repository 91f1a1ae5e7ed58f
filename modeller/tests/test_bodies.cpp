/*
 * Builds small bodies for other tests, colours them, and flattens a body into a Picture that can
 * be compared with another. A Picture keeps integers, which must match exactly, apart from
 * doubles, which are compared within a tolerance. Modeller calls that report an error go through
 * check, so a failed step throws at once and does not leave a half-made body behind in a test's
 * hands. Arrays returned by the modeller belong to the caller and are either copied and freed by
 * take or freed directly.
 */
#include "test_bodies.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace test_bodies {
namespace {

const PK_AXIS2_sf_t world = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};

// Reads the first colour attribute of the owner, if it has one. The three numbers set by
// set_colour come back in the same order.
void add_colour(std::vector<double>& numbers, PK_ENTITY_t owner) {
    PK_ATTDEF_t colour = PK_ENTITY_null;
    check(PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour));
    int n = 0;
    PK_ATTRIB_t* attribs = nullptr;
    check(PK_ENTITY_ask_attribs(owner, colour, &n, &attribs));
    const auto found = take(n, attribs);
    if (found.empty()) {
        // An owner without a colour still takes up three places, so the numbers that follow keep
        // their offsets.
        numbers.insert(numbers.end(), {-1, -1, -1});
        return;
    }
    double* values = nullptr;
    check(PK_ATTRIB_ask_doubles(found.front(), 0, &n, &values));
    const auto rgb = take(n, values);
    numbers.insert(numbers.end(), rgb.begin(), rgb.end());
}

// The count of the body's faces or edges, then per one the class of its geometry and its colour.
void add_topology(Picture& p, PK_BODY_t body, PK_ERROR_code_t (*ask_all)(PK_BODY_t, int*, PK_ENTITY_t**),
                  PK_ERROR_code_t (*ask_geom)(PK_ENTITY_t, PK_GEOM_t*)) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    check(ask_all(body, &n, &tags));
    // Storing the count ahead of the classes keeps the lists apart: a face's class cannot be taken
    // for an edge's when two pictures are compared.
    p.classes.push_back(n);
    for (PK_ENTITY_t tag : take(n, tags)) {
        PK_GEOM_t geom = PK_ENTITY_null;
        PK_CLASS_t cls = 0;
        check(ask_geom(tag, &geom));
        check(PK_ENTITY_ask_class(geom, &cls));
        p.classes.push_back(cls);
        add_colour(p.numbers, tag);
    }
}

} // namespace

void check(PK_ERROR_code_t error) {
    if (error != PK_ERROR_no_errors)
        throw std::runtime_error("modeller error " + std::to_string(error));
}

// The corner is the one with the lowest coordinates: sizes 1, 2, 3 at (10, 20, 30) reach to (11,
// 22, 33).
PK_BODY_t block(double x, double y, double z, PK_VECTOR_t corner) {
    PK_AXIS2_sf_t basis = world;
    basis.location = corner;
    PK_BODY_t body = PK_ENTITY_null;
    check(PK_BODY_create_solid_block(x, y, z, &basis, &body));
    return body;
}

PK_BODY_t sheet(double size, double height) {
    PK_PLANE_sf_t plane_sf{world};
    plane_sf.basis_set.location.coord[2] = height;
    PK_PLANE_t plane = PK_ENTITY_null;
    check(PK_PLANE_create(&plane_sf, &plane));
    PK_BODY_t body = PK_ENTITY_null;
    // The box starts at 0, so one corner of the sheet lies on the z axis and the sheet is not
    // centred on it.
    check(PK_SURF_make_sheet_body(plane, {{0, 0, size, size}}, &body));
    return body;
}

PK_BODY_t wire() {
    PK_LINE_t line = PK_ENTITY_null;
    // The line runs from x = -0.05 to 0.05 over its interval of 0.1, and the half circle goes from
    // there back to -0.05. Both ends meet, so the wire is closed. Changing one length alone would
    // leave the ends apart, and the default options refuse that.
    const PK_LINE_sf_t line_sf{{{{-0.05, 0, 0}}, {{1, 0, 0}}}};
    check(PK_LINE_create(&line_sf, &line));
    PK_CIRCLE_t circle = PK_ENTITY_null;
    const PK_CIRCLE_sf_t circle_sf{world, 0.05};
    check(PK_CIRCLE_create(&circle_sf, &circle));
    const PK_CURVE_t curves[] = {line, circle};
    const PK_INTERVAL_t bounds[] = {{{0, 0.1}}, {{0, std::numbers::pi}}};
    PK_CURVE_make_wire_body_o_t options;
    PK_BODY_t body = PK_ENTITY_null;
    check(PK_CURVE_make_wire_body_2(2, curves, bounds, &options, &body));
    return body;
}

PK_BODY_t minimum_body(PK_VECTOR_t position) {
    PK_POINT_t point = PK_ENTITY_null;
    const PK_POINT_sf_t point_sf{position};
    check(PK_POINT_create(&point_sf, &point));
    PK_BODY_t body = PK_ENTITY_null;
    check(PK_POINT_make_minimum_body(point, &body));
    return body;
}

void set_colour(PK_ENTITY_t owner, std::array<double, 3> rgb) {
    PK_ATTDEF_t colour = PK_ENTITY_null;
    check(PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour));
    PK_ATTRIB_t attrib = PK_ENTITY_null;
    check(PK_ATTRIB_create_empty(owner, colour, &attrib));
    // The colour lives in field 0, the same field that add_colour reads.
    check(PK_ATTRIB_set_doubles(attrib, 0, 3, rgb.data()));
}

void colour_all(PK_BODY_t body, std::array<double, 3> first) {
    int n = 0;
    PK_ENTITY_t* owners = nullptr;
    check(PK_BODY_ask_faces(body, &n, &owners));
    // A body with neither faces nor edges, such as a minimum body, ends up with an empty list and
    // stays uncoloured.
    if (n == 0)
        check(PK_BODY_ask_edges(body, &n, &owners));
    const auto all = take(n, owners);
    // The second component climbs by 0.125 and wraps at 1, so neighbours in the list differ and
    // the colours repeat after eight: from 0.5, the fifth owner gets 0.
    for (size_t i = 0; i < all.size(); ++i)
        set_colour(all[i], {first[0], std::fmod(first[1] + 0.125 * i, 1.0), first[2]});
}

Counts counts(PK_BODY_t body) {
    Counts c{};
    check(PK_BODY_ask_type(body, &c.type));
    PK_ENTITY_t* tags = nullptr;
    check(PK_BODY_ask_faces(body, &c.faces, &tags));
    // Only the count is wanted, but the array must be freed before the next call overwrites its
    // pointer.
    PK_MEMORY_free(tags);
    check(PK_BODY_ask_edges(body, &c.edges, &tags));
    PK_MEMORY_free(tags);
    check(PK_BODY_ask_vertices(body, &c.vertices, &tags));
    PK_MEMORY_free(tags);
    return c;
}

// For a block this gives 1 + 7 + 13 + 1 = 22 classes and 3 + 18 + 36 + 24 = 81 numbers. Tests
// index into the numbers directly, so the order of the steps here must not change.
Picture picture(PK_BODY_t body) {
    Picture p;
    PK_BODY_type_t type = 0;
    check(PK_BODY_ask_type(body, &type));
    p.classes.push_back(type);
    add_colour(p.numbers, body);

    add_topology(p, body, PK_BODY_ask_faces, PK_FACE_ask_surf);
    add_topology(p, body, PK_BODY_ask_edges, PK_EDGE_ask_curve);
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    check(PK_BODY_ask_vertices(body, &n, &vertices));
    p.classes.push_back(n);
    for (PK_VERTEX_t vertex : take(n, vertices)) {
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t point_sf;
        check(PK_VERTEX_ask_point(vertex, &point));
        check(PK_POINT_ask(point, &point_sf));
        p.numbers.insert(p.numbers.end(), point_sf.position.coord, point_sf.position.coord + 3);
    }
    return p;
}

bool same(const Picture& a, const Picture& b, double tolerance) {
    // The sizes are compared first so that the loop can index both lists. Order counts as well:
    // the same shape with its faces listed differently is not the same picture.
    if (a.classes != b.classes || a.numbers.size() != b.numbers.size())
        return false;
    for (size_t i = 0; i < a.numbers.size(); ++i) {
        if (std::abs(a.numbers[i] - b.numbers[i]) > tolerance)
            return false;
    }
    return true;
}

} // namespace test_bodies
