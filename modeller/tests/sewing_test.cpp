/*
 * These tests sew unit squares into sheets and solids, and check what comes back as sewn or
 * unsewn, in which order, and with which colours. Most cases go through two helpers, one making a
 * square from a corner and two directions, the other calling the modeller and collecting both
 * result lists. The expected counts follow from adding up the squares' edges and vertices and
 * taking off those that merge. The last tests turn to transforms, edge intervals and boxes.
 */
#include "session_fixture.h"

namespace {

using test_bodies::check;
using test_bodies::Counts;
using test_bodies::counts;
using test_bodies::take;

// A unit square sheet with a corner at `corner`, spanned by `u` and `v`.
PK_BODY_t square(PK_VECTOR_t corner, PK_VECTOR_t u, PK_VECTOR_t v) {
    // The cross product of `u` and `v`, so their order decides which way the sheet faces: `x, y`
    // gives a normal along +z and `y, x` one along -z.
    const PK_VECTOR_t normal{{u.coord[1] * v.coord[2] - u.coord[2] * v.coord[1],
                              u.coord[2] * v.coord[0] - u.coord[0] * v.coord[2],
                              u.coord[0] * v.coord[1] - u.coord[1] * v.coord[0]}};
    const PK_PLANE_sf_t sf{{corner, normal, u}};
    PK_PLANE_t plane = PK_ENTITY_null;
    check(PK_PLANE_create(&sf, &plane));
    PK_BODY_t body = PK_ENTITY_null;
    // With `u` as the plane's first axis and `u` x `v` as its normal, the second axis is `v`. This
    // holds for unit vectors at right angles, and the box from 0 to 1 then covers exactly the
    // square.
    check(PK_SURF_make_sheet_body(plane, {{0, 0, 1, 1}}, &body));
    return body;
}

struct Sewn {
    std::vector<PK_BODY_t> sewn, unsewn;
};

// Sews with a width of 1e-7, followed by the wider `increments` if there are some. They are held
// by value, so the pointer in the options stays good during the call.
Sewn sew(const std::vector<PK_BODY_t>& bodies, std::vector<double> increments = {}) {
    PK_BODY_sew_bodies_o_t options;
    options.n_incremental_widths = static_cast<int>(increments.size());
    options.incremental_widths = increments.data();
    int n_sewn = 0, n_unsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    check(PK_BODY_sew_bodies(static_cast<int>(bodies.size()), bodies.data(), 1e-7, &options, &n_sewn, &sewn,
                             &n_unsewn, &unsewn));
    return {take(n_sewn, sewn), take(n_unsewn, unsewn)};
}

const PK_VECTOR_t x{{1, 0, 0}}, y{{0, 1, 0}}, z{{0, 0, 1}};

using ModellerSewing = ModellerTest;

TEST_F(ModellerSewing, SheetsSharingAnEdgeBecomeOneBodyWithTheirColours) {
    const PK_BODY_t a = square({{0, 0, 0}}, x, y), b = square({{1, 0, 0}}, x, y);
    test_bodies::colour_all(a, {1, 0, 0});
    test_bodies::colour_all(b, {0, 0, 1});
    const Sewn result = sew({a, b});
    ASSERT_EQ(result.sewn.size(), 1u);
    EXPECT_TRUE(result.unsewn.empty());
    // Two squares have 8 edges and 8 vertices; sharing one edge takes away one edge and two
    // vertices, which leaves 7 and 6.
    EXPECT_EQ(counts(result.sewn[0]), (Counts{PK_BODY_type_sheet_c, 2, 7, 6}));
    PK_CLASS_t cls = PK_CLASS_null;
    EXPECT_EQ(PK_ENTITY_ask_class(a, &cls), PK_ERROR_not_an_entity); // sewn into the new body

    const auto picture = test_bodies::picture(result.sewn[0]);
    std::vector<double> colours(picture.numbers.begin() + 3, picture.numbers.begin() + 9); // after the body's
    // Sorted because either face may come first: red 1, 0, 0 and blue 0, 0, 1 give four zeros and
    // two ones in both cases.
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<double>{0, 0, 0, 0, 1, 1}));
}

// The directions are chosen so that every square faces out of the cube; the first, `y, x` at the
// bottom, faces down.
TEST_F(ModellerSewing, AClosedShellBecomesASolid) {
    const std::vector<PK_BODY_t> sides = {
        square({{0, 0, 0}}, y, x), square({{0, 0, 1}}, x, y), square({{0, 0, 0}}, x, z),
        square({{0, 1, 0}}, z, x), square({{0, 0, 0}}, z, y), square({{1, 0, 0}}, y, z),
    };
    const Sewn result = sew(sides);
    ASSERT_EQ(result.sewn.size(), 1u);
    // The 24 edges of the six squares pair up into 12, and their 24 corners meet in threes at 8
    // vertices.
    EXPECT_EQ(counts(result.sewn[0]), (Counts{PK_BODY_type_solid_c, 6, 12, 8}));
}

// The six sides of a unit cube with its corner at `at`.
std::vector<PK_BODY_t> cube_sides(double at) {
    // Moves the corner along x only.
    const auto shifted = [&](PK_VECTOR_t corner) {
        return PK_VECTOR_t{{corner.coord[0] + at, corner.coord[1], corner.coord[2]}};
    };
    return {square(shifted({{0, 0, 0}}), y, x), square(shifted({{0, 0, 1}}), x, y),
            square(shifted({{0, 0, 0}}), x, z), square(shifted({{0, 1, 0}}), z, x),
            square(shifted({{0, 0, 0}}), z, y), square(shifted({{1, 0, 0}}), y, z)};
}

TEST_F(ModellerSewing, ShellsApartSewOnTheirOwnInTheOrderOfTheirFirstSheet) {
    // Three cubes, the first two a hair further apart than the widest width, their sides given in turn.
    const std::vector<PK_BODY_t> near = cube_sides(0), apart = cube_sides(1.001), far = cube_sides(3);
    std::vector<PK_BODY_t> inputs;
    // Taking one side of each cube in turn means the sewing has to sort out for itself which
    // sheets belong together.
    for (size_t i = 0; i < near.size(); ++i)
        inputs.insert(inputs.end(), {apart[i], near[i], far[i]});
    const Sewn result = sew(inputs, {1e-6, 1e-5, 1e-4});
    ASSERT_EQ(result.sewn.size(), 3u);
    EXPECT_TRUE(result.unsewn.empty());
    // The lowest x tells the cubes apart. The side at 1.001 was given first, so that cube is
    // expected first.
    const double lowest_x[] = {1.001, 0, 3};
    for (size_t i = 0; i < result.sewn.size(); ++i) {
        EXPECT_EQ(counts(result.sewn[i]), (Counts{PK_BODY_type_solid_c, 6, 12, 8})) << i;
        PK_BOX_t box;
        check(PK_TOPOL_find_box(result.sewn[i], &box));
        EXPECT_NEAR(box.coord[0], lowest_x[i], 1e-6) << i;
    }
}

TEST_F(ModellerSewing, SheetsJoinThroughOneAnother) {
    // The first and last squares are far apart; the middle one meets both.
    const PK_BODY_t first = square({{0, 0, 0}}, x, y), last = square({{2, 0, 0}}, x, y),
                    middle = square({{1, 0, 0}}, x, y);
    // The middle square comes last, so the first two given share nothing until it joins them.
    const Sewn result = sew({first, last, middle});
    ASSERT_EQ(result.sewn.size(), 1u);
    EXPECT_TRUE(result.unsewn.empty());
    // Two shared edges take 2 from 12 edges and 4 from 12 vertices.
    EXPECT_EQ(counts(result.sewn[0]), (Counts{PK_BODY_type_sheet_c, 3, 10, 8}));
}

TEST_F(ModellerSewing, WiderGapsCloseOnlyWithTheIncrementalWidths) {
    // The gap is 0.00005, wider than 1e-7 and 1e-5 but within 1e-4, so only the last increment
    // closes it.
    const PK_BODY_t a = square({{0, 0, 0}}, x, y), b = square({{1.00005, 0, 0}}, x, y);
    EXPECT_EQ(sew({a, b}).unsewn.size(), 2u);
    // The same two bodies are used again: coming back unsewn has left them alive.
    EXPECT_EQ(sew({a, b}, {1e-6, 1e-5, 1e-4}).sewn.size(), 1u);
}

TEST_F(ModellerSewing, OnlySheetsAreSewn) {
    const PK_BODY_t bodies[] = {square({{0, 0, 0}}, x, y), test_bodies::wire()};
    PK_BODY_sew_bodies_o_t options;
    int n_sewn = 0, n_unsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    // Called directly because an error is the expected answer, and `sew` passes its answer to
    // `check`.
    EXPECT_EQ(PK_BODY_sew_bodies(2, bodies, 1e-7, &options, &n_sewn, &sewn, &n_unsewn, &unsewn),
              PK_ERROR_wrong_class);
}

TEST_F(ModellerSewing, RedundantEdgesBetweenFacesOfOneSurfaceGo) {
    const PK_BODY_t a = square({{0, 0, 0}}, x, y), b = square({{1, 0, 0}}, x, y);
    test_bodies::colour_all(a, {0, 0.5, 0});
    test_bodies::colour_all(b, {0, 0.5, 0});
    const PK_BODY_t sheet = sew({a, b}).sewn.at(0);
    check(PK_TOPOL_delete_redundant(sheet));
    // Without the shared edge 6 edges are left, and the two pairs that lie in line merge, which
    // gives 4 edges and 4 vertices.
    EXPECT_EQ(counts(sheet), (Counts{PK_BODY_type_sheet_c, 1, 4, 4}));
    const auto picture = test_bodies::picture(sheet);
    // The first three numbers are the body's colour, the next three that of the one face left.
    EXPECT_EQ(std::vector<double>(picture.numbers.begin() + 3, picture.numbers.begin() + 6),
              (std::vector<double>{0, 0.5, 0}));
}

TEST_F(ModellerSewing, ATransformedBodyKeepsItsTagsAndColours) {
    const PK_BODY_t block = test_bodies::block(1, 1, 1, {{0, 0, 0}});
    test_bodies::colour_all(block, {1, 0, 0});
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    check(PK_BODY_ask_vertices(block, &n, &vertices));
    const auto before = take(n, vertices);
    PK_POINT_t point = PK_ENTITY_null;
    // The point's tag is kept as well, and asked again after the move to see that the same point
    // has new coordinates.
    check(PK_VERTEX_ask_point(before[0], &point));
    PK_POINT_sf_t was, now;
    check(PK_POINT_ask(point, &was));
    const auto colours = test_bodies::picture(block).numbers;

    PK_TRANSF_t move = PK_ENTITY_null;
    check(PK_TRANSF_create_translation({{0.01, 0, 0}}, &move));
    check(PK_BODY_transform(block, move, 1e-8));
    check(PK_BODY_ask_vertices(block, &n, &vertices));
    // Compares the tags in their order, so the transform must neither replace nor rearrange the
    // vertices.
    EXPECT_EQ(take(n, vertices), before);
    check(PK_POINT_ask(point, &now)); // the vertex's point moved with it
    EXPECT_NEAR(now.position.coord[0], was.position.coord[0] + 0.01, 1e-15);
    const auto moved = test_bodies::picture(block).numbers;
    // 21 numbers are three for the body and three for each of the six faces.
    EXPECT_EQ(std::vector<double>(moved.begin(), moved.begin() + 21),
              std::vector<double>(colours.begin(), colours.begin() + 21)); // body and face colours
}

TEST_F(ModellerSewing, BodiesApartOrBeyondTheWidestWidthComeBackUnsewn) {
    const PK_BODY_t a = square({{0, 0, 0}}, x, y), b = square({{1.001, 0, 0}}, x, y),
                    c = square({{5, 0, 0}}, x, y);
    const Sewn result = sew({a, b, c}, {1e-6, 1e-5, 1e-4});
    EXPECT_TRUE(result.sewn.empty());
    // The bodies come back under their own tags and in the order they were given.
    EXPECT_EQ(result.unsewn, (std::vector<PK_BODY_t>{a, b, c}));
    PK_BODY_sew_bodies_o_t options;
    int n = 0;
    PK_BODY_t* out = nullptr;
    // A width of zero is refused. Both pairs of outputs share the same variables, as nothing is
    // read from them.
    EXPECT_EQ(PK_BODY_sew_bodies(1, &a, 0.0, &options, &n, &out, &n, &out), PK_ERROR_bad_value);
}

TEST_F(ModellerSewing, EdgesTellTheirIntervalAndBodiesTheirBox) {
    const PK_BODY_t body = test_bodies::sheet(2, 0);
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    check(PK_BODY_ask_edges(body, &n, &edges));
    const auto all = take(n, edges);
    double total = 0;
    for (PK_EDGE_t edge : all) {
        PK_INTERVAL_t interval;
        // The interval marks the part of the curve that the edge covers, and the length is
        // measured over that part only.
        check(PK_EDGE_find_interval(edge, &interval));
        PK_CURVE_t curve = PK_ENTITY_null;
        check(PK_EDGE_ask_curve(edge, &curve));
        double length = 0;
        check(PK_CURVE_find_length(curve, interval, &length));
        total += length;
    }
    // Four sides of length 2.
    EXPECT_NEAR(total, 8.0, 1e-9);
    PK_BOX_t box;
    check(PK_TOPOL_find_box(body, &box));
    // The box holds the lowest x, y, z first and then the highest; the sheet is flat, so both z
    // are 0.
    const double expected[6] = {0, 0, 0, 2, 2, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box.coord[i], expected[i], 1e-7) << i;
}

} // namespace
