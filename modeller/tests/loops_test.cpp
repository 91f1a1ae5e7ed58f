/*
 * These tests check how faces, loops, fins, edges and vertices of the modeller's bodies refer to
 * one another. They walk from the body down, asking each level for the tags below it, and compare
 * the answers with what the lower entities say when asked for their owners. Most of them build
 * their map of edges to fins with one shared walk and then look at how often, and in which sense,
 * an edge is used. The bodies are small enough for the expected numbers to be counted by hand.
 */
#include "session_fixture.h"

#include <algorithm>
#include <map>
#include <numbers>

namespace {

using test_bodies::check;
using test_bodies::take;

// Fits the ask calls that take a tag and give back a count and an array. The array goes straight
// to `take` with its count, so callers handle only the vector.
template <class Ask> std::vector<PK_ENTITY_t> all(PK_ENTITY_t of, Ask ask) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    check(ask(of, &n, &tags));
    return take(n, tags);
}

// For every edge its fins, as (fin, positive) pairs, over all loops of all faces.
std::map<PK_EDGE_t, std::vector<std::pair<PK_FIN_t, bool>>> fins_by_edge(PK_BODY_t body) {
    // An entry appears only when a fin names its edge, so an edge without fins is missing here and
    // the map's size is the number of edges in use.
    std::map<PK_EDGE_t, std::vector<std::pair<PK_FIN_t, bool>>> found;
    for (PK_FACE_t face : all(body, PK_BODY_ask_faces)) {
        for (PK_LOOP_t loop : all(face, PK_FACE_ask_loops)) {
            // The walk came down from the face, and asking the loop for its face goes back up.
            // Starting from null means an answer that was never written fails the comparison.
            PK_FACE_t owner = PK_ENTITY_null;
            check(PK_LOOP_ask_face(loop, &owner));
            EXPECT_EQ(owner, face);
            for (PK_FIN_t fin : all(loop, PK_LOOP_ask_fins)) {
                PK_EDGE_t edge = PK_ENTITY_null;
                PK_LOOP_t back = PK_ENTITY_null;
                PK_LOGICAL_t positive = PK_LOGICAL_false;
                check(PK_FIN_ask_edge(fin, &edge));
                check(PK_FIN_ask_loop(fin, &back));
                check(PK_FIN_is_positive(fin, &positive));
                EXPECT_EQ(back, loop);
                found[edge].push_back({fin, positive == PK_LOGICAL_true});
            }
        }
    }
    return found;
}

using ModellerLoops = ModellerTest;

// With six faces of four fins each there are 24 uses, which is two for each of the 12 edges.
TEST_F(ModellerLoops, EveryEdgeOfASolidIsUsedOnceEachWay) {
    const PK_BODY_t block = test_bodies::block(1, 2, 3, {{0, 0, 0}});
    for (PK_FACE_t face : all(block, PK_BODY_ask_faces)) {
        const auto loops = all(face, PK_FACE_ask_loops);
        // An assertion that ends the test, because `loops[0]` is read right after it.
        ASSERT_EQ(loops.size(), 1u);
        PK_LOOP_type_t type = 0;
        check(PK_LOOP_ask_type(loops[0], &type));
        EXPECT_EQ(type, PK_LOOP_type_outer_c);
        EXPECT_EQ(all(loops[0], PK_LOOP_ask_fins).size(), 4u);
    }
    const auto fins = fins_by_edge(block);
    EXPECT_EQ(fins.size(), 12u);
    for (const auto& [edge, uses] : fins) {
        ASSERT_EQ(uses.size(), 2u);
        // Neighbouring faces run along their common edge in opposite directions, so one fin is
        // positive and the other is not.
        EXPECT_NE(uses[0].second, uses[1].second) << edge;
        PK_FIN_t first = PK_ENTITY_null;
        check(PK_EDGE_ask_first_fin(edge, &first));
        // Either fin may be the first; the test does not fix which.
        EXPECT_TRUE(first == uses[0].first || first == uses[1].first);
    }
}

TEST_F(ModellerLoops, ASeamIsUsedTwiceByTheSameLoop) {
    const PK_CYL_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, 1.0};
    PK_SURF_t cyl = PK_ENTITY_null;
    check(PK_CYL_create(&sf, &cyl));
    PK_BODY_t tube = PK_ENTITY_null;
    // The box gives low u, low v, high u, high v: a whole turn around the axis and a height of 1.
    // The start and end of the turn meet in the seam.
    check(PK_SURF_make_sheet_body(cyl, {{0, 0, 2 * std::numbers::pi, 1}}, &tube));
    const auto fins = fins_by_edge(tube);
    EXPECT_EQ(fins.size(), 3u); // two circles and the seam
    int seams = 0;
    for (const auto& [edge, uses] : fins) {
        // Each circle bounds the tube on one side only, while the seam is passed once up and once
        // down, so it is the one edge with two fins.
        if (uses.size() == 2) {
            ++seams;
            EXPECT_NE(uses[0].second, uses[1].second);
        }
    }
    EXPECT_EQ(seams, 1);
}

TEST_F(ModellerLoops, WireEdgesHaveNoFinsAndMovedBodiesNewOnes) {
    const auto wire_edges = all(test_bodies::wire(), PK_BODY_ask_edges);
    // Starts at a value other than null, so the null expected below must have been written by the
    // call.
    PK_FIN_t fin = 1;
    check(PK_EDGE_ask_first_fin(wire_edges[0], &fin));
    EXPECT_EQ(fin, PK_ENTITY_null);

    const PK_BODY_t block = test_bodies::block(1, 1, 1, {{0, 0, 0}});
    const PK_EDGE_t edge = all(block, PK_BODY_ask_edges)[0];
    // Holds the fin from before the move, to be tried again after it.
    check(PK_EDGE_ask_first_fin(edge, &fin));
    PK_TRANSF_t move = PK_ENTITY_null;
    check(PK_TRANSF_create_translation({{1, 0, 0}}, &move));
    check(PK_BODY_transform(block, move, 1e-8));
    PK_EDGE_t of = PK_ENTITY_null;
    // The transform keeps the edge's tag but replaces its fins, so a fin tag must not be held
    // across it. Asking the same edge again gives the new fin.
    EXPECT_EQ(PK_FIN_ask_edge(fin, &of), PK_ERROR_not_an_entity);
    check(PK_EDGE_ask_first_fin(edge, &fin));
    check(PK_FIN_ask_edge(fin, &of));
    EXPECT_EQ(of, edge);
}

} // namespace

namespace {

using test_bodies::check;
using test_bodies::take;

// Evaluates each fin's curve at both ends of the edge's interval and compares the positions with
// the edge's vertices. Both fins are held to the same pairing, so their curves share the edge's
// parameter and direction even where the fin itself runs the other way.
TEST_F(ModellerLoops, FinCurvesLieOnTheirFaceAlongTheirEdge) {
    const PK_BODY_t block = test_bodies::block(1, 2, 3, {{0, 0, 0}});
    for (const auto& [edge, uses] : fins_by_edge(block)) {
        PK_INTERVAL_t interval;
        check(PK_EDGE_find_interval(edge, &interval));
        PK_VERTEX_t ends[2];
        check(PK_EDGE_ask_vertices(edge, ends));
        for (const auto& [fin, positive] : uses) {
            PK_CURVE_t curve = PK_ENTITY_null;
            check(PK_FIN_ask_curve(fin, &curve));
            PK_CLASS_t cls = PK_CLASS_null;
            check(PK_ENTITY_ask_class(curve, &cls));
            // An SP-curve is defined in the parameter space of a surface, which ties the fin's
            // curve to its face.
            EXPECT_EQ(cls, PK_CLASS_spcurve);
            for (int end = 0; end < 2; ++end) {
                PK_POINT_t point = PK_ENTITY_null;
                PK_POINT_sf_t sf;
                check(PK_VERTEX_ask_point(ends[end], &point));
                check(PK_POINT_ask(point, &sf));
                // `interval.value[0]` belongs to `ends[0]` and `interval.value[1]` to `ends[1]`.
                expect_near(position_at(curve, interval.value[end]), sf.position, 1e-9);
            }
        }
    }
}

TEST_F(ModellerLoops, AVertexKnowsWhichOfItsEdgesStartThere) {
    const PK_BODY_t block = test_bodies::block(1, 1, 1, {{0, 0, 0}});
    for (PK_VERTEX_t vertex : all(block, PK_BODY_ask_vertices)) {
        int n = 0;
        PK_EDGE_t* edges = nullptr;
        PK_LOGICAL_t* starts = nullptr;
        check(PK_VERTEX_ask_oriented_edges(vertex, &n, &edges, &starts));
        // The two arrays run in parallel with one count: entry i of `senses` speaks of entry i of
        // `at`.
        const auto at = take(n, edges);
        const auto senses = take(n, starts);
        ASSERT_EQ(at.size(), 3u);
        for (size_t i = 0; i < at.size(); ++i) {
            PK_VERTEX_t ends[2];
            check(PK_EDGE_ask_vertices(at[i], ends));
            // A true sense means that the edge starts at this vertex, so it is the first of the
            // edge's ends; otherwise it is the second.
            EXPECT_EQ(ends[senses[i] ? 0 : 1], vertex);
        }
    }
}

} // namespace

// Which loop is outer is plain on a plane; on a surface that closes on itself it is only likely.
TEST_F(ModellerLoops, LoopsOnASurfaceThatClosesAreLikelyOuterOrInner) {
    const PK_BODY_t plate = test_bodies::sheet(10.0, 0.0);
    PK_CIRCLE_sf_t hole{};
    // The circle reaches from 3 to 7 in x and y, clear of the border of the plate, so it cuts out
    // a disc and leaves a ring around it.
    hole.basis_set = {{{5, 5, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
    hole.radius = 2;
    PK_CIRCLE_t circle = PK_ENTITY_null;
    check(PK_CIRCLE_create(&hole, &circle));
    const PK_INTERVAL_t turn{{0, 2 * std::numbers::pi}};
    PK_BODY_imprint_cus_normal_o_t options;
    PK_TOPOL_track_r_t tracking{};
    check(PK_BODY_imprint_cus_normal(plate, 1, &circle, &turn, 1e-5, &options, &tracking));
    // The tracking result is not looked at, but what the imprint allocated for it has to be given
    // back.
    check(PK_TOPOL_track_r_f(&tracking));
    const PK_CYL_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, 1.0};
    PK_SURF_t cyl = PK_ENTITY_null;
    check(PK_CYL_create(&sf, &cyl));
    PK_BODY_t tube = PK_ENTITY_null, half = PK_ENTITY_null;
    check(PK_SURF_make_sheet_body(cyl, {{0, 0, 2 * std::numbers::pi, 1}}, &tube));
    // Only half a turn, so this face does not close on itself. Its loop is still expected to be
    // only likely outer, since the surface beneath it closes.
    check(PK_SURF_make_sheet_body(cyl, {{0, 0, std::numbers::pi, 1}}, &half));
    // Each face's loops' types, outer first, over all faces of the body.
    const auto types_of = [](PK_BODY_t body) {
        std::vector<std::vector<PK_LOOP_type_t>> types;
        for (PK_FACE_t face : all(body, PK_BODY_ask_faces)) {
            // The reference holds only until the next `emplace_back` on `types`, which comes with
            // the next face.
            std::vector<PK_LOOP_type_t>& of = types.emplace_back();
            for (PK_LOOP_t loop : all(face, PK_FACE_ask_loops))
                check(PK_LOOP_ask_type(loop, &of.emplace_back()));
        }
        // Sorting makes the result independent of the order of the faces. The loops within a face
        // are left as they came, so their order is tested. A list that begins another sorts before
        // it, which puts the disc's {outer} ahead of the ring's {outer, inner}.
        std::sort(types.begin(), types.end());
        return types;
    };
    const std::vector<std::vector<PK_LOOP_type_t>> outer{{PK_LOOP_type_outer_c}};
    const std::vector<std::vector<PK_LOOP_type_t>> likely{{PK_LOOP_type_likely_outer_c}};
    const std::vector<std::vector<PK_LOOP_type_t>> disc_and_ring{
        {PK_LOOP_type_outer_c}, {PK_LOOP_type_outer_c, PK_LOOP_type_inner_c}};
    const struct {
        const char* name;
        PK_BODY_t body;
        std::vector<std::vector<PK_LOOP_type_t>> types;
    } cases[] = {
        {"a square sheet", test_bodies::sheet(4.0, 0.0), outer},
        {"a plate with a circle imprinted", plate, disc_and_ring},
        {"a whole turn of a cylinder", tube, likely},
        {"half a cylinder", half, likely},
    };
    for (const auto& c : cases)
        EXPECT_EQ(types_of(c.body), c.types) << c.name;
}
