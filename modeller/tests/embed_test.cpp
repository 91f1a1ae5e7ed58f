/*
 * Embeds B-curves drawn in a surface's (u, v) parameters on that surface, and checks the resulting
 * curves by their class, interval and positions in space. The inputs come from polyline, which
 * works out the knots and hands over to bcurve, or from bcurve directly where a higher degree is
 * needed. Most positions are checked on the cylinder made in SetUp, where (u, v) lands at (2 cos
 * u, 2 sin u, v). The last test uses the same polylines in three dimensions to look for kinks.
 */
#include "session_fixture.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;
using test_bodies::check;
using test_bodies::take;

class ModellerEmbed : public ModellerTest {
protected:
    void SetUp() override {
        ModellerTest::SetUp();
        // Radius 2 about z: u is the angle from the x axis and v the height.
        const PK_CYL_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, 2.0};
        check(PK_CYL_create(&sf, &cylinder));
    }

    // The vertices are one flat list with dim numbers apiece. knot holds the distinct values and
    // mult how often each counts; the multiplicities must add up to vertices + degree + 1, as in
    // {3, 3} for a quadratic with three vertices: 6 = 3 + 2 + 1.
    static PK_BCURVE_t bcurve(int degree, std::vector<double> vertex, int dim, std::vector<int> mult,
                              std::vector<double> knot) {
        // The structure only points into the three vectors, so they must stay alive until the
        // create call has returned.
        const PK_BCURVE_sf_t sf{degree,
                                static_cast<int>(vertex.size()) / dim,
                                dim,
                                PK_LOGICAL_false,
                                vertex.data(),
                                PK_BCURVE_form_unset_c,
                                static_cast<int>(knot.size()),
                                mult.data(),
                                knot.data(),
                                PK_knot_unset_c,
                                PK_LOGICAL_false,
                                PK_LOGICAL_false,
                                PK_self_intersect_unset_c};
        PK_BCURVE_t made = PK_ENTITY_null;
        check(PK_BCURVE_create(&sf, &made));
        return made;
    }

    // A straight B-curve through the given vertices, of dimension 2 or 3.
    static PK_BCURVE_t polyline(std::vector<double> vertex, int dim) {
        const int n = static_cast<int>(vertex.size()) / dim;
        std::vector<int> mult(n, 1);
        // Doubling the end knots makes the curve start and end on its outer vertices. Four
        // vertices give 2, 1, 1, 2, which is the 4 + 1 + 1 = 6 that degree 1 needs. At least two
        // vertices are required.
        mult.front() = mult.back() = 2;
        std::vector<double> knot;
        // Knot i belongs to vertex i, so the curve passes that vertex at parameter i however far
        // apart the vertices are. The tests rely on this for their intervals and kink positions.
        for (int i = 0; i < n; ++i)
            knot.push_back(i);
        return bcurve(1, std::move(vertex), dim, std::move(mult), std::move(knot));
    }

    PK_SURF_t cylinder = PK_ENTITY_null;
};

TEST_F(ModellerEmbed, AUvCurveLiesOnTheSurfaceWithItsOwnParameters) {
    // A quarter turn that climbs by 1, running over the parameters 0 to 1.
    const PK_BCURVE_t uv = polyline({0, 0, pi / 2, 1}, 2);
    PK_CURVE_t spcurve = PK_ENTITY_null;
    check(PK_CURVE_embed_in_surf(uv, cylinder, &spcurve));
    PK_CLASS_t cls = PK_CLASS_null;
    check(PK_ENTITY_ask_class(spcurve, &cls));
    EXPECT_EQ(cls, PK_CLASS_spcurve);
    PK_INTERVAL_t interval;
    check(PK_CURVE_ask_interval(spcurve, &interval));
    EXPECT_EQ(interval.value[0], 0.0);
    EXPECT_EQ(interval.value[1], 1.0);
    expect_near(position_at(spcurve, 0), {{2, 0, 0}}, 1e-7);
    expect_near(position_at(spcurve, 1), {{0, 2, 1}}, 1e-7);
    // Halfway in (u, v) is (pi / 4, 0.5), a point on the helix at about (1.414, 1.414, 0.5) and
    // not on the chord between the ends.
    const PK_VECTOR_t middle = position_at(spcurve, 0.5);
    expect_near(middle, {{2 * std::cos(pi / 4), 2 * std::sin(pi / 4), 0.5}}, 1e-6);
}

TEST_F(ModellerEmbed, OnlyUvCurvesOnSurfacesAreEmbedded) {
    PK_CURVE_t spcurve = PK_ENTITY_null;
    // The curve has three coordinates per vertex, so it cannot be read as (u, v), even though it
    // is a valid B-curve.
    EXPECT_EQ(PK_CURVE_embed_in_surf(polyline({0, 0, 0, 1, 1, 0}, 3), cylinder, &spcurve),
              PK_ERROR_curve_not_2d);
    const PK_BCURVE_t uv = polyline({0, 0, 1, 1}, 2);
    EXPECT_EQ(PK_CURVE_embed_in_surf(uv, PK_ENTITY_null, &spcurve), PK_ERROR_not_an_entity);
    // Here the second argument does exist but is a curve, which gives a different error from the
    // null entity above.
    EXPECT_EQ(PK_CURVE_embed_in_surf(uv, uv, &spcurve), PK_ERROR_wrong_class);
}

TEST_F(ModellerEmbed, APartOfTheCurveIsEmbeddedOverItsInterval) {
    // Only the interval is set; the other options keep their defaults.
    PK_CURVE_embed_in_surf_o_t options;
    options.have_interval = PK_LOGICAL_true;
    options.interval = {{0.25, 0.75}};
    PK_CURVE_t spcurve = PK_ENTITY_null;
    check(PK_CURVE_embed_in_surf_2(polyline({0, 0, pi / 2, 1}, 2), cylinder, &options, &spcurve));
    PK_INTERVAL_t interval;
    check(PK_CURVE_ask_interval(spcurve, &interval));
    EXPECT_NEAR(interval.value[0], 0.25, 1e-15);
    EXPECT_NEAR(interval.value[1], 0.75, 1e-15);
    // The part keeps the parameters of the whole curve and is not rescaled to start at 0: at 0.75
    // the angle is 0.75 * pi / 2 = 3 pi / 8 and the height 0.75.
    expect_near(position_at(spcurve, 0.75), {{2 * std::cos(3 * pi / 8), 2 * std::sin(3 * pi / 8), 0.75}},
                1e-7);
}

TEST_F(ModellerEmbed, AskGivesTheSurfaceAndTheUvCurve) {
    PK_CURVE_t spcurve = PK_ENTITY_null;
    check(PK_CURVE_embed_in_surf(polyline({0.5, 0, 1, 2}, 2), cylinder, &spcurve));
    PK_SPCURVE_sf_t sf;
    check(PK_SPCURVE_ask(spcurve, &sf));
    // The surface comes back as the very entity that was passed in, not as a copy.
    EXPECT_EQ(sf.surf, cylinder);
    PK_BCURVE_sf_t uv;
    check(PK_BCURVE_ask(sf.curve, &uv));
    EXPECT_EQ(uv.vertex_dim, 2);
    // The array holds vertices times dimension numbers, here 2 * 2 = 4, and they return unchanged.
    EXPECT_EQ(take(uv.n_vertices * uv.vertex_dim, uv.vertex), (std::vector<double>{0.5, 0, 1, 2}));
    PK_MEMORY_free(uv.knot);
    PK_MEMORY_free(uv.knot_mult);
}

TEST_F(ModellerEmbed, WiresOfSpCurvesLieOnTheSurface) {
    PK_CURVE_t spcurve = PK_ENTITY_null;
    // Half a turn, so the wire's ends lie on opposite sides of the cylinder, at heights 0 and 1.
    check(PK_CURVE_embed_in_surf(polyline({0, 0, pi, 1}, 2), cylinder, &spcurve));
    PK_BODY_t wire = PK_ENTITY_null;
    check(PK_CURVE_make_wire_body(spcurve, {{0, 1}}, &wire));
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    check(PK_BODY_ask_vertices(wire, &n, &vertices));
    std::vector<PK_VECTOR_t> ends;
    for (PK_VERTEX_t vertex : take(n, vertices)) {
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t sf;
        check(PK_VERTEX_ask_point(vertex, &point));
        check(PK_POINT_ask(point, &sf));
        ends.push_back(sf.position);
    }
    // Stops the test here if the count is wrong, as the lines below index both ends. They also
    // expect the start of the curve first.
    ASSERT_EQ(ends.size(), 2u);
    expect_near(ends[0], {{2, 0, 0}}, 1e-7);
    expect_near(ends[1], {{-2, 0, 1}}, 1e-7);
}

// A quadratic from (0.005, 0) to (0.015, 0) on a 2 cm square plane converted to a B-surface, whose
// v runs along y: it dips below v = 0 by `dip` halfway.
TEST_F(ModellerEmbed, AUvCurveMayLeaveABoundedSurfaceByLessThanItsTolerance) {
    const PK_PLANE_sf_t plane_sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    PK_SURF_t square = PK_ENTITY_null;
    PK_LOGICAL_t exact = PK_LOGICAL_false;
    check(PK_PLANE_create(&plane_sf, &plane));
    check(PK_SURF_make_bsurf(plane, {{0, 0, 0.02, 0.02}}, PK_LOGICAL_false, PK_LOGICAL_false, 1e-6, &square,
                             &exact));
    PK_UVBOX_t box;
    check(PK_SURF_ask_uvbox(square, &box));
    // The box lists low u, low v, high u, high v. The cases below leave the surface only if its
    // low v is 0, so the test stops if it is not.
    ASSERT_EQ(box.param[1], 0.0);
    const struct {
        double dip;
        PK_ERROR_code_t error;
    } cases[] = {{0.0, PK_ERROR_no_errors}, {2e-8, PK_ERROR_no_errors}, {1e-5, PK_ERROR_uvbox_outside_surf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dip);
        // Halfway, a quadratic weighs its vertices 1/4, 1/2, 1/4. With both ends at v = 0, the
        // middle vertex has to lie at twice the dip: for 2e-8 it is at -4e-8 and the curve reaches
        // -2e-8.
        const PK_BCURVE_t uv = bcurve(2, {0.005, 0, 0.01, -2 * c.dip, 0.015, 0}, 2, {3, 3}, {0, 1});
        PK_CURVE_t spcurve = PK_ENTITY_null;
        EXPECT_EQ(PK_CURVE_embed_in_surf(uv, square, &spcurve), c.error);
    }
}

TEST_F(ModellerEmbed, KinksAreFoundWhereTheDirectionJumps) {
    // The first polyline turns a right angle at vertices 1 and 2, which are also parameters 1 and
    // 2. The second has an inner vertex too, but runs straight through it, so a knot alone does
    // not count as a kink.
    const struct {
        std::vector<double> vertex;
        std::vector<double> kinks;
    } cases[] = {
        {{0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 1, 0}, {1, 2}},
        {{0, 0, 0, 1, 0, 0, 2, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        int n = 0;
        double* params = nullptr;
        check(PK_BCURVE_find_g1_discontinuity(polyline(c.vertex, 3), &n, &params));
        // Compared exactly, since the expected parameters are whole-number knots.
        EXPECT_EQ(take(n, params), c.kinks);
    }
}

} // namespace
