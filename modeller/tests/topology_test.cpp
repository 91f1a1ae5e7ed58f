/*
 * Checks how bodies, faces, edges, vertices and shells relate to each other and to the geometry
 * beneath them. Bodies come mostly from test_bodies, are queried through the modeller's interface,
 * and the answers are compared with counts or positions worked out by hand. Calls that must
 * succeed go through check, while refusals are tested by comparing the returned code. Several
 * tests rely on the order in which a block lists its faces, in particular on faces 0 and 2 being
 * neighbours. Arrays that are returned are mostly passed to take, which copies and frees them.
 */
#include "session_fixture.h"

#include <numbers>

namespace {

using test_bodies::check;
using test_bodies::Counts;
using test_bodies::counts;
using test_bodies::take;

using ModellerTopology = ModellerTest;

TEST_F(ModellerTopology, BodiesHaveTheirTypeAndTopology) {
    // The numbers satisfy Euler's rule for a simple solid: 8 vertices - 12 edges + 6 faces = 2.
    EXPECT_EQ(counts(test_bodies::block(0.1, 0.2, 0.3, {{0, 0, 0}})),
              (Counts{PK_BODY_type_solid_c, 6, 12, 8}));
    EXPECT_EQ(counts(test_bodies::sheet(0.5, 0)), (Counts{PK_BODY_type_sheet_c, 1, 4, 4}));
    EXPECT_EQ(counts(test_bodies::wire()), (Counts{PK_BODY_type_wire_c, 0, 2, 2}));
    EXPECT_EQ(counts(test_bodies::minimum_body({{1, 2, 3}})), (Counts{PK_BODY_type_minimum_c, 0, 0, 1}));
}

TEST_F(ModellerTopology, TagsOfTopologyAreStableAndBelongToTheBody) {
    const PK_BODY_t body = test_bodies::block(1, 1, 1, {{0, 0, 0}});
    int n = 0;
    PK_FACE_t* faces = nullptr;
    check(PK_BODY_ask_faces(body, &n, &faces));
    const auto first = take(n, faces);
    // Asking a second time fills a fresh array, so equal contents mean that the tags themselves
    // are stable and listed in the same order.
    check(PK_BODY_ask_faces(body, &n, &faces));
    EXPECT_EQ(take(n, faces), first);

    PK_SURF_t surf = PK_ENTITY_null;
    check(PK_FACE_ask_surf(first[0], &surf));
    PK_CLASS_t cls = PK_CLASS_null;
    check(PK_ENTITY_ask_class(surf, &cls));
    EXPECT_EQ(cls, PK_CLASS_plane);
    // A face that is part of a body, and a surface that is attached to a face, cannot be deleted
    // on their own.
    EXPECT_EQ(PK_ENTITY_delete(1, &first[0]), PK_ERROR_not_free);
    EXPECT_EQ(PK_ENTITY_delete(1, &surf), PK_ERROR_not_free);

    // Deleting the body takes its faces and their surfaces along, so tags kept from before no
    // longer name anything.
    check(PK_ENTITY_delete(1, &body));
    EXPECT_EQ(PK_ENTITY_ask_class(first[0], &cls), PK_ERROR_not_an_entity);
    EXPECT_EQ(PK_ENTITY_ask_class(surf, &cls), PK_ERROR_not_an_entity);
}

TEST_F(ModellerTopology, BlockVerticesLieOnItsCorners) {
    const PK_BODY_t body = test_bodies::block(1, 2, 3, {{10, 20, 30}});
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    check(PK_BODY_ask_vertices(body, &n, &vertices));
    for (PK_VERTEX_t vertex : take(n, vertices)) {
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t sf;
        check(PK_VERTEX_ask_point(vertex, &point));
        check(PK_POINT_ask(point, &sf));
        // Three different sizes make a swap of axes show up: y may only be 20 or 22, so an offset
        // of 1 or 3 there fails.
        const double size[] = {1, 2, 3}, corner[] = {10, 20, 30};
        for (int i = 0; i < 3; ++i) {
            const double offset = sf.position.coord[i] - corner[i];
            EXPECT_TRUE(std::abs(offset) < 1e-12 || std::abs(offset - size[i]) < 1e-12) << offset;
        }
    }
}

TEST_F(ModellerTopology, WireEndsThatDoNotMeetNeedDisjointAllowed) {
    PK_LINE_t a = PK_ENTITY_null, b = PK_ENTITY_null;
    // The two lines run side by side, one unit apart, so no end of one touches an end of the
    // other.
    const PK_LINE_sf_t a_sf{{{{0, 0, 0}}, {{1, 0, 0}}}}, b_sf{{{{0, 1, 0}}, {{1, 0, 0}}}};
    check(PK_LINE_create(&a_sf, &a));
    check(PK_LINE_create(&b_sf, &b));
    const PK_CURVE_t curves[] = {a, b};
    const PK_INTERVAL_t bounds[] = {{{0, 1}}, {{0, 1}}};
    PK_CURVE_make_wire_body_o_t options;
    PK_BODY_t body = PK_ENTITY_null;
    EXPECT_EQ(PK_CURVE_make_wire_body_2(2, curves, bounds, &options, &body), PK_ERROR_bad_topology);
    // Only this option changes between the two calls, so it alone accounts for the different
    // outcome. Without shared ends the two edges keep four vertices.
    options.allow_disjoint = PK_LOGICAL_true;
    check(PK_CURVE_make_wire_body_2(2, curves, bounds, &options, &body));
    EXPECT_EQ(counts(body), (Counts{PK_BODY_type_wire_c, 0, 2, 4}));
}

TEST_F(ModellerTopology, GeometryIsCheckedWhenMade) {
    // Apart from the first, each case breaks a single rule. The direction (0.6, 0, 0.8) has length
    // 1 but is not at right angles to the axis. A zero axis is reported as such and not as a
    // vector of the wrong length.
    const struct {
        PK_CIRCLE_sf_t sf;
        PK_ERROR_code_t error;
    } cases[] = {
        {{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, 1.0}, PK_ERROR_no_errors},
        {{{{{0, 0, 0}}, {{0, 0, 1}}, {{0.6, 0, 0.8}}}, 1.0}, PK_ERROR_not_perpendicular},
        {{{{{0, 0, 0}}, {{0, 0, 2}}, {{1, 0, 0}}}, 1.0}, PK_ERROR_not_unit},
        {{{{{0, 0, 0}}, {{0, 0, 0}}, {{1, 0, 0}}}, 1.0}, PK_ERROR_zero_vector},
        {{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, 0.0}, PK_ERROR_bad_value},
    };
    for (const auto& c : cases) {
        PK_CIRCLE_t circle = PK_ENTITY_null;
        EXPECT_EQ(PK_CIRCLE_create(&c.sf, &circle), c.error);
    }
}

TEST_F(ModellerTopology, CurvesAreParameterisedAsTheirStandardForm) {
    const PK_CIRCLE_sf_t sf{{{{1, 0, 0}}, {{0, 0, 1}}, {{0, 1, 0}}}, 2.0};
    PK_CIRCLE_t circle = PK_ENTITY_null;
    check(PK_CIRCLE_create(&sf, &circle));
    // Holds the position followed by the first derivative, since one derivative is asked for
    // below.
    PK_VECTOR_t at[2];
    // The circle's second direction is the axis crossed with the reference direction, (-1, 0, 0).
    // A quarter turn therefore lands at 1 - 2 = -1 in x.
    check(PK_CURVE_eval(circle, std::numbers::pi / 2, 1, at));
    EXPECT_NEAR(at[0].coord[0], -1.0, 1e-12); // a quarter turn from the reference direction (0, 1, 0)
    EXPECT_NEAR(at[0].coord[1], 0.0, 1e-12);
    PK_CIRCLE_sf_t back;
    check(PK_CIRCLE_ask(circle, &back));
    EXPECT_EQ(back.radius, 2.0);
    EXPECT_EQ(back.basis_set.ref_direction.coord[1], 1.0);
    PK_LINE_sf_t line_sf;
    // The tag is valid but names a circle, so asking for a line's form fails on the class.
    EXPECT_EQ(PK_LINE_ask(circle, &line_sf), PK_ERROR_wrong_class);
}

TEST_F(ModellerTopology, WireIntervalOutsideABoundedCurveIsRefused) {
    PK_LINE_t line = PK_ENTITY_null;
    const PK_LINE_sf_t sf{{{{0, 0, 0}}, {{1, 0, 0}}}};
    check(PK_LINE_create(&sf, &line));
    PK_BODY_t body = PK_ENTITY_null;
    // An interval has to run upwards: an empty one and a reversed one are both refused. The last
    // call shows that a negative start is fine, because a line extends both ways from its
    // location.
    EXPECT_EQ(PK_CURVE_make_wire_body(line, {{1, 1}}, &body), PK_ERROR_bad_interval);
    EXPECT_EQ(PK_CURVE_make_wire_body(line, {{2, 1}}, &body), PK_ERROR_bad_interval);
    check(PK_CURVE_make_wire_body(line, {{-1, 1}}, &body));
}

} // namespace

namespace {

using test_bodies::check;
using test_bodies::Counts;
using test_bodies::counts;
using test_bodies::take;

// Keeps the order in which the body lists its faces, which callers depend on when they pick a face
// by index.
std::vector<PK_ENTITY_t> faces_of(PK_BODY_t body) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    check(PK_BODY_ask_faces(body, &n, &faces));
    return take(n, faces);
}

using ModellerTopologyAsk = ModellerTest;

TEST_F(ModellerTopologyAsk, EdgesRunFromTheirFirstVertexAlongTheirCurve) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    check(PK_BODY_ask_edges(test_bodies::wire(), &n, &edges));
    for (PK_EDGE_t edge : take(n, edges)) {
        PK_VERTEX_t vertices[2];
        check(PK_EDGE_ask_vertices(edge, vertices));
        PK_CURVE_t curve = PK_ENTITY_null;
        PK_LOGICAL_t along = PK_LOGICAL_false;
        check(PK_EDGE_ask_oriented_curve(edge, &curve, &along));
        // The loop below pairs the first vertex with the low end of the interval, which is right
        // only for an edge that runs the same way as its curve.
        EXPECT_EQ(along, PK_LOGICAL_true);
        PK_INTERVAL_t interval;
        check(PK_EDGE_find_interval(edge, &interval));
        for (int end = 0; end < 2; ++end) {
            PK_POINT_t point = PK_ENTITY_null;
            PK_POINT_sf_t sf;
            check(PK_VERTEX_ask_point(vertices[end], &point));
            check(PK_POINT_ask(point, &sf));
            // The vertex's stored point and the curve evaluated at the matching end must agree.
            // This ties the topology to the geometry from two independent sources.
            expect_near(sf.position, position_at(curve, interval.value[end]), 1e-12);
        }
    }
}

TEST_F(ModellerTopologyAsk, FacesBecomeSheetsOfTheirOwnWithTheirColours) {
    const PK_BODY_t block = test_bodies::block(1, 1, 1, {{0, 0, 0}});
    // The faces get different second components, 0, 0.125, 0.25 and so on, so a colour tells which
    // face it came from.
    test_bodies::colour_all(block, {0.5, 0, 0});
    const auto faces = faces_of(block);
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    check(PK_FACE_ask_edges(faces[0], &n, &edges));
    EXPECT_EQ(take(n, edges).size(), 4u);

    // Faces 0 and 2 of a block share an edge.
    PK_BODY_t one = PK_ENTITY_null, two = PK_ENTITY_null;
    check(PK_FACE_make_sheet_body(1, &faces[1], &one));
    EXPECT_EQ(counts(one), (Counts{PK_BODY_type_sheet_c, 1, 4, 4}));
    const PK_FACE_t pair[] = {faces[0], faces[2]};
    check(PK_FACE_make_sheet_body(2, pair, &two));
    // Two squares have 8 edges and 8 vertices. Sharing one edge removes one edge and two vertices,
    // which leaves 7 and 6.
    EXPECT_EQ(counts(two), (Counts{PK_BODY_type_sheet_c, 2, 7, 6}));
    const auto block_picture = test_bodies::picture(block), one_picture = test_bodies::picture(one);
    // A picture's numbers start with three for the body's colour, then three for each face. Places
    // 3 to 5 are the new sheet's only face, and 6 to 8 are face 1 of the block, from which it was
    // made.
    EXPECT_EQ(std::vector<double>(one_picture.numbers.begin() + 3, one_picture.numbers.begin() + 6),
              std::vector<double>(block_picture.numbers.begin() + 6, block_picture.numbers.begin() + 9));

    // Faces passed in one call must come from the same body.
    const PK_FACE_t mixed[] = {faces[0], faces_of(test_bodies::sheet(1, 0))[0]};
    EXPECT_EQ(PK_FACE_make_sheet_body(2, mixed, &two), PK_ERROR_bad_value);
}

TEST_F(ModellerTopologyAsk, ReversedCurvesRunBackOverTheSameInterval) {
    PK_CIRCLE_t circle = PK_ENTITY_null;
    const PK_CIRCLE_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, 1.0};
    check(PK_CIRCLE_create(&sf, &circle));
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    PK_LOGICAL_t exact = PK_LOGICAL_false;
    check(
        PK_CURVE_make_bcurve(circle, {{0.5, 2}}, PK_LOGICAL_false, PK_LOGICAL_false, 1e-6, &bcurve, &exact));
    for (PK_CURVE_t curve : {circle, bcurve}) {
        PK_CURVE_t reversed = PK_ENTITY_null;
        check(PK_CURVE_make_curve_reversed(curve, &reversed));
        PK_INTERVAL_t interval;
        check(PK_CURVE_ask_interval(curve, &interval));
        const double low = interval.value[0], high = interval.value[1];
        // The third value is a third of the way along, not the middle, because the middle maps
        // onto itself and would match even if nothing had been reversed. On an interval from 0.5
        // to 2, t = 1 must give the original curve's point at 1.5.
        for (double t : {low, (2 * low + high) / 3, high})
            expect_near(position_at(reversed, t), position_at(curve, low + high - t), 1e-12);
    }
}

} // namespace

namespace {

using test_bodies::check;

TEST_F(ModellerTopologyAsk, FacesLookOutOfTheirSolidAndTurnWithTheirSheet) {
    const PK_BODY_t block = test_bodies::block(2, 2, 2, {{-1, -1, -1}}); // centred on the origin
    for (PK_FACE_t face : faces_of(block)) {
        PK_SURF_t surf = PK_ENTITY_null;
        PK_LOGICAL_t along = PK_LOGICAL_false;
        check(PK_FACE_ask_oriented_surf(face, &surf, &along));
        PK_UVBOX_t box;
        check(PK_FACE_find_uvbox(face, &box));
        PK_VECTOR_t p, normal;
        // Evaluates at the middle of the face's parameter box, which on a square face is the
        // middle of the face.
        check(PK_SURF_eval_with_normal(
            surf, {{(box.param[0] + box.param[2]) / 2, (box.param[1] + box.param[3]) / 2}}, 0, 0, &p,
            &normal));
        // Since the block is centred on the origin, the point itself is the direction outwards.
        // Its product with the surface normal is 1 when the normal points out and -1 when it
        // points in.
        const double outwards =
            p.coord[0] * normal.coord[0] + p.coord[1] * normal.coord[1] + p.coord[2] * normal.coord[2];
        EXPECT_NEAR(std::abs(outwards), 1.0, 1e-12); // the middle of the face, one unit from the centre
        // A surface's own normal may point either way. The flag says whether the face agrees with
        // it, so taken together the two must point out of the solid.
        EXPECT_EQ(outwards > 0, along == PK_LOGICAL_true) << face;
    }

    const PK_BODY_t sheet = test_bodies::sheet(0.4, 0);
    const PK_FACE_t face = faces_of(sheet)[0];
    PK_UVBOX_t box;
    check(PK_FACE_find_uvbox(face, &box));
    EXPECT_EQ(std::vector<double>(box.param, box.param + 4), (std::vector<double>{0, 0, 0.4, 0.4}));
    PK_SURF_t surf = PK_ENTITY_null;
    PK_LOGICAL_t before = PK_LOGICAL_false, after = PK_LOGICAL_false;
    check(PK_FACE_ask_oriented_surf(face, &surf, &before));
    // Turning the body changes neither the face's tag nor its surface, so the flip appears only in
    // the flag between them.
    check(PK_BODY_reverse_orientation(sheet));
    check(PK_FACE_ask_oriented_surf(face, &surf, &after));
    EXPECT_NE(before, after);
}

} // namespace

namespace {

using test_bodies::check;
using test_bodies::take;

PK_SHELL_sign_t sign_of_only_shell(PK_BODY_t body) {
    int n = 0;
    PK_SHELL_t* shells = nullptr;
    check(PK_BODY_ask_shells(body, &n, &shells));
    const auto all = take(n, shells);
    // This expectation does not stop the function when it fails, so at() below throws on an empty
    // list where plain indexing would read past the end.
    EXPECT_EQ(all.size(), 1u);
    PK_SHELL_sign_t sign = 0;
    check(PK_SHELL_find_sign(all.at(0), &sign));
    return sign;
}

TEST_F(ModellerTopologyAsk, ShellsLookOutOfWhatTheyEncloseUntilTurned) {
    const PK_BODY_t block = test_bodies::block(1, 2, 3, {{0, 0, 0}});
    // A positive shell has its faces looking away from the material it encloses. Reversing the
    // body turns them inwards and the sign with them. An open shell encloses nothing and gets a
    // sign of its own.
    EXPECT_EQ(sign_of_only_shell(block), PK_SHELL_sign_positive_c);
    check(PK_BODY_reverse_orientation(block));
    EXPECT_EQ(sign_of_only_shell(block), PK_SHELL_sign_negative_c);

    // Two faces of a block that share an edge make an open shell.
    int n = 0;
    PK_FACE_t* faces = nullptr;
    check(PK_BODY_ask_faces(test_bodies::block(1, 1, 1, {{0, 0, 0}}), &n, &faces));
    const auto all = take(n, faces);
    const PK_FACE_t pair[] = {all[0], all[2]};
    PK_BODY_t open = PK_ENTITY_null;
    check(PK_FACE_make_sheet_body(2, pair, &open));
    EXPECT_EQ(sign_of_only_shell(open), PK_SHELL_sign_open_c);
}

} // namespace

namespace {

TEST_F(ModellerTopology, TheCheckerFindsNoFaultInASoundBodyAndARepairKeepsIt) {
    const PK_BODY_t block = test_bodies::block(1, 2, 3, {{0, 0, 0}});
    PK_BODY_check_o_t options;
    // Starts at a value the checker cannot return as a count, so the 0 expected below must have
    // been written by the call.
    int n = -1;
    PK_check_fault_t* faults = nullptr;
    check(PK_BODY_check(block, &options, &n, &faults));
    EXPECT_EQ(n, 0);
    // With no faults there is no array, so nothing needs to be freed here.
    EXPECT_EQ(faults, nullptr);
    PK_LOGICAL_t changed = PK_LOGICAL_true;
    check(PK_BODY_fix(block, 1e-6, &changed));
    // The repair must leave a sound block's faces, edges and vertices as they were.
    EXPECT_EQ(counts(block), (Counts{PK_BODY_type_solid_c, 6, 12, 8}));
    EXPECT_EQ(PK_BODY_check(PK_ENTITY_null, &options, &n, &faults), PK_ERROR_not_an_entity);
    // The tolerance has to be greater than zero.
    EXPECT_EQ(PK_BODY_fix(block, 0.0, &changed), PK_ERROR_bad_value);
    check(PK_BODY_share_geom(block, PK_LOGICAL_false));
}

TEST_F(ModellerTopology, FacesetsOfABlockSplitAtABeltOfBounds) {
    // The four side edges of the top face bound it off from the rest.
    const PK_BODY_t block = test_bodies::block(1, 1, 1, {{0, 0, 0}});
    const std::vector<PK_FACE_t> faces = [&] {
        int n = 0;
        PK_FACE_t* array = nullptr;
        check(PK_BODY_ask_faces(block, &n, &array));
        return take(n, array);
    }();
    PK_FACE_t top = PK_ENTITY_null;
    for (PK_FACE_t face : faces) {
        PK_BOX_t box;
        check(PK_TOPOL_find_box(face, &box));
        // The box lists the low corner first, so this is the lowest z of the face. The side faces
        // reach up to 1 as well but start at 0, so only the top face passes.
        if (box.coord[2] > 0.999)
            top = face;
    }
    ASSERT_NE(top, PK_ENTITY_null);
    int n = 0;
    PK_EDGE_t* array = nullptr;
    check(PK_FACE_ask_edges(top, &n, &array));
    const std::vector<PK_EDGE_t> belt = take(n, array);
    PK_BODY_find_facesets_o_t options;
    PK_BODY_find_facesets_r_t results{};
    // Cutting along the four edges separates the top face from the other five.
    check(PK_BODY_find_facesets(block, 4, belt.data(), &options, &results));
    ASSERT_EQ(results.n_facesets, 2);
    // The order of the two sets is left open, so only the sum 1 + 5 is compared. Each belt edge
    // borders both sets, which is why both report four bounds.
    EXPECT_EQ(results.n_faces[0] + results.n_faces[1], 6);
    EXPECT_EQ(results.n_bounds[0], 4);
    EXPECT_EQ(results.n_bounds[1], 4);
    // The results own arrays and the struct is filled again below, so they must be released first.
    check(PK_BODY_find_facesets_r_f(&results));
    // Only the set that holds the top face.
    options.n_include_faces = 1;
    // The options keep a pointer to this local variable, which has to stay alive through the calls
    // that follow.
    options.include_faces = &top;
    options.include_only = PK_LOGICAL_true;
    check(PK_BODY_find_facesets(block, 4, belt.data(), &options, &results));
    // Stops the test on a wrong count, so the array elements read next are known to exist.
    ASSERT_EQ(results.n_facesets, 1);
    EXPECT_EQ(results.n_faces[0], 1);
    EXPECT_EQ(results.faces[0], top);
    check(PK_BODY_find_facesets_r_f(&results));
    // A bound of another body is refused.
    const PK_BODY_t other = test_bodies::block(1, 1, 1, {{5, 0, 0}});
    PK_EDGE_t* others = nullptr;
    check(PK_BODY_ask_edges(other, &n, &others));
    EXPECT_EQ(PK_BODY_find_facesets(block, 1, others, &options, &results), PK_ERROR_bad_value);
    // This array was passed on directly and not through take, so it is freed by hand.
    PK_MEMORY_free(others);
}

} // namespace
