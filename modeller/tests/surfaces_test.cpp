/*
 * Checks the modeller's surfaces by making them and comparing evaluated points with values worked
 * out by hand. Calls that must succeed go through check, which throws on failure, while calls
 * meant to be refused have their error code compared directly. Positions come from point_at, so a
 * surface that was built wrongly shows up as a wrong point. B-surfaces are filled in by hand
 * through BSurf and also derived from a cylinder, a spun curve, lofted rails and power basis
 * coefficients. The tests share no geometry and can run in any order.
 */
#include "session_fixture.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;
using test_bodies::check;
using test_bodies::take;

const PK_AXIS2_sf_t world = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};

// Asks for no derivatives, so the one vector p has room for the whole result. The normal is
// evaluated in either case but copied out only when the caller passes somewhere to put it.
PK_VECTOR_t point_at(PK_SURF_t surf, double u, double v, PK_VECTOR_t* normal = nullptr) {
    PK_VECTOR_t p, n;
    check(PK_SURF_eval_with_normal(surf, {{u, v}}, 0, 0, &p, &n));
    if (normal)
        *normal = n;
    return p;
}

using ModellerSurfaces = ModellerTest;

TEST_F(ModellerSurfaces, PositionsOnASurfaceGiveBackTheirParameters) {
    PK_SURF_t cone = PK_ENTITY_null, sphere = PK_ENTITY_null, torus = PK_ENTITY_null;
    const PK_CONE_sf_t cone_sf{world, 1.0, pi / 6};
    const PK_SPHERE_sf_t sphere_sf{world, 2.0};
    const PK_TORUS_sf_t torus_sf{world, 3.0, 1.0};
    check(PK_CONE_create(&cone_sf, &cone));
    check(PK_SPHERE_create(&sphere_sf, &sphere));
    check(PK_TORUS_create(&torus_sf, &torus));
    for (PK_SURF_t surf : {cone, sphere, torus}) {
        // The second parameter is kept away from 0 on purpose. On the sphere it is the latitude,
        // and on the equator the small step in z made below would run along the surface and barely
        // leave it.
        const PK_VECTOR_t p = point_at(surf, 1.0, 0.5);
        PK_UV_t uv;
        check(PK_SURF_parameterise_vector(surf, p, &uv));
        EXPECT_NEAR(uv.param[0], 1.0, 1e-9) << surf;
        EXPECT_NEAR(uv.param[1], 0.5, 1e-9) << surf;
        // At latitude 0.5 a step of 0.01 in z moves the point about 0.01 * sin(0.5) = 0.005 off
        // the sphere, far more than rounding could explain, so the call must refuse it instead of
        // returning the nearest parameters.
        EXPECT_EQ(PK_SURF_parameterise_vector(surf, {{p.coord[0], p.coord[1], p.coord[2] + 0.01}}, &uv),
                  PK_ERROR_not_on_surf);
    }
    PK_VECTOR_t normal;
    const PK_VECTOR_t p = point_at(sphere, 0.3, 0.2, &normal);
    // The sphere is centred on the origin with radius 2, so halving the point gives the unit
    // vector from the centre through it.
    expect_near(normal, {{p.coord[0] / 2, p.coord[1] / 2, p.coord[2] / 2}}, 1e-12); // outwards

    // With a half angle of a right angle the cone would open out into a plane, so this value is
    // outside the allowed range.
    const PK_CONE_sf_t flat{world, 1.0, pi / 2};
    EXPECT_EQ(PK_CONE_create(&flat, &cone), PK_ERROR_bad_value);
}

TEST_F(ModellerSurfaces, ASweptSurfaceRunsAlongItsCurveAndDirection) {
    PK_LINE_t line = PK_ENTITY_null;
    const PK_LINE_sf_t line_sf{{{{0, 0, 0}}, {{1, 0, 0}}}};
    check(PK_LINE_create(&line_sf, &line));
    PK_SURF_t swept = PK_ENTITY_null;
    check(PK_SWEPT_create(line, {{0, 0, 1}}, &swept));
    PK_CLASS_t cls = PK_CLASS_null;
    check(PK_ENTITY_ask_class(swept, &cls));
    EXPECT_EQ(cls, PK_CLASS_swept);
    // The first parameter is the distance along the line and the second the distance along the
    // sweep: 2 along x and 3 along z give (2, 0, 3).
    expect_near(point_at(swept, 2, 3), {{2, 0, 3}}, 1e-15);
    // The direction must have length 1, since the second parameter measures distance along it.
    EXPECT_EQ(PK_SWEPT_create(line, {{0, 0, 2}}, &swept), PK_ERROR_not_unit);
}

// A B-surface's standard form with its arrays.
struct BSurf {
    // In both directions the knot multiplicities must add up to the number of vertices plus the
    // degree plus 1. A case that breaks this is refused for its count before anything else about
    // it can be tested.
    int u_degree, v_degree, n_u, n_v;
    bool rational;
    // Holds n_u * n_v vertices in one run, with 3 doubles to a vertex, or 4 with the weight last
    // when rational is set.
    std::vector<double> vertex;
    // Pairs up with the knot vectors below by index: a knot value is stored once and its repeats
    // are counted here.
    std::vector<int> u_mult, v_mult;
    std::vector<double> u_knot, v_knot;
    bool u_closed = false, u_periodic = false;

    // The returned form points into this object's vectors and copies nothing, so the BSurf must
    // outlive it and its vectors must not be resized while the form is in use. The v direction has
    // no flags here and is passed as open and not periodic.
    PK_BSURF_sf_t sf() {
        return {u_degree,
                v_degree,
                n_u,
                n_v,
                rational ? 4 : 3,
                rational,
                vertex.data(),
                PK_BSURF_form_unset_c,
                static_cast<int>(u_knot.size()),
                static_cast<int>(v_knot.size()),
                u_mult.data(),
                v_mult.data(),
                u_knot.data(),
                v_knot.data(),
                PK_knot_unset_c,
                PK_knot_unset_c,
                u_periodic,
                PK_LOGICAL_false,
                u_closed,
                PK_LOGICAL_false,
                PK_self_intersect_unset_c,
                PK_convexity_unset_c};
    }
};

// A bilinear patch over the unit square, its corner (1, 1) raised.
BSurf patch() {
    // The multiplicities 2 + 2 match 2 vertices + degree 1 + 1. Only the last vertex has a height,
    // so the height at (u, v) is u * v.
    return {1, 1, 2, 2, false, {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1}, {2, 2}, {2, 2}, {0, 1}, {0, 1}};
}

TEST_F(ModellerSurfaces, BSurfacesAreCheckedAsTheCallersRetriesExpect) {
    // Takes the patch by value, so a change touches a copy and the cases stay independent. Every
    // altered case starts from a valid surface, which ties the error to the change made.
    auto with = [](BSurf b, auto change) {
        change(b);
        return b;
    };
    const struct {
        std::string what;
        BSurf surf;
        PK_ERROR_code_t error;
    } cases[] = {
        {"patch", patch(), PK_ERROR_no_errors},
        {"knots not increasing",
         with(patch(),
              [](BSurf& b) {
                  b.v_knot = {1, 0};
              }),
         PK_ERROR_bad_knots},
        {"inner knot of full multiplicity",
         with(patch(),
              [](BSurf& b) {
                  // The multiplicities 2 + 2 + 2 equal 4 vertices + 1 + 1, so the count fits and
                  // only the knots can be at fault. An inner knot repeated more often than the
                  // degree, here 2 against 1, would let the surface come apart there.
                  b.n_u = 4, b.u_mult = {2, 2, 2}, b.u_knot = {0, 1, 2};
                  b.vertex = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
              }),
         PK_ERROR_bad_knots},
        {"vertices that do not fit the knots",
         with(patch(),
              [](BSurf& b) {
                  // The multiplicities now add up to 5, which calls for 3 vertices along u, while
                  // the patch still has 2.
                  b.u_mult = {2, 1, 2}, b.u_knot = {0, 0.5, 1};
              }),
         PK_ERROR_bad_vertex_count},
        {"closed flag on open sides", with(patch(), [](BSurf& b) { b.u_closed = true; }),
         PK_ERROR_bad_periodic_flag},
        {"periodic but not closed", with(patch(), [](BSurf& b) { b.u_periodic = true; }),
         PK_ERROR_bad_periodic_flag},
        {"weight zero",
         with(patch(),
              [](BSurf& b) {
                  // Four doubles to a vertex now, and the last weight is 0. A point is divided by
                  // its weight, so zero cannot be accepted.
                  b.rational = true, b.vertex = {0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0};
              }),
         PK_ERROR_bad_value},
    };
    // Copies the case because sf() is not const. The form points into this copy, which lives until
    // the end of the loop body.
    for (auto c : cases) {
        const PK_BSURF_sf_t sf = c.surf.sf();
        PK_SURF_t surf = PK_ENTITY_null;
        EXPECT_EQ(PK_BSURF_create(&sf, &surf), c.error) << c.what;
    }
}

TEST_F(ModellerSurfaces, ABSurfaceIsAskedBackAndCarriesASheet) {
    BSurf b = patch();
    const PK_BSURF_sf_t sf = b.sf();
    PK_SURF_t surf = PK_ENTITY_null;
    check(PK_BSURF_create(&sf, &surf));
    // The height is u * v, so the middle of the patch lies at 0.5 * 0.5 = 0.25.
    expect_near(point_at(surf, 0.5, 0.5), {{0.5, 0.5, 0.25}}, 1e-15);
    PK_BSURF_sf_t back;
    check(PK_BSURF_ask(surf, &back));
    // The arrays in the form asked back belong to the caller. The ones compared here are freed by
    // take.
    EXPECT_EQ(take(back.n_u_vertices * back.n_v_vertices * back.vertex_dim, back.vertex), b.vertex);
    EXPECT_EQ(take(back.n_u_knots, back.u_knot_mult), b.u_mult);
    EXPECT_EQ(take(back.n_v_knots, back.v_knot), b.v_knot);
    // These two arrays are not compared, so take never sees them and they are freed by hand.
    PK_MEMORY_free(back.v_knot_mult);
    PK_MEMORY_free(back.u_knot);

    PK_UVBOX_t box;
    check(PK_SURF_ask_uvbox(surf, &box));
    PK_BODY_t sheet = PK_ENTITY_null;
    check(PK_SURF_make_sheet_body(surf, box, &sheet));
    EXPECT_EQ(test_bodies::counts(sheet), (test_bodies::Counts{PK_BODY_type_sheet_c, 1, 4, 4}));
    // The box lists low u, low v, high u, high v. This one runs to u = 2, while the knots end at
    // 1.
    EXPECT_EQ(PK_SURF_make_sheet_body(surf, {{0, 0, 2, 1}}, &sheet), PK_ERROR_uvbox_outside_surf);
}

TEST_F(ModellerSurfaces, BSurfacesOfACylinderAreExactUnlessForcedPolynomial) {
    const PK_CYL_sf_t cyl_sf{world, 2.0};
    PK_SURF_t cyl = PK_ENTITY_null;
    check(PK_CYL_create(&cyl_sf, &cyl));
    // A rational B-surface can hold a circular arc exactly, a polynomial one can only come close.
    // Forcing polynomials must therefore clear the exact flag.
    for (const auto [non_rational, exact_expected] :
         {std::pair{PK_LOGICAL_false, PK_LOGICAL_true}, {PK_LOGICAL_true, PK_LOGICAL_false}}) {
        PK_SURF_t bsurf = PK_ENTITY_null;
        PK_LOGICAL_t exact = PK_LOGICAL_false;
        check(PK_SURF_make_bsurf(cyl, {{0, 0, pi / 2, 1}}, PK_LOGICAL_false, non_rational, 1e-6, &bsurf,
                                 &exact));
        EXPECT_EQ(exact, exact_expected);
        PK_UVBOX_t box;
        check(PK_SURF_ask_uvbox(bsurf, &box));
        // The points are spread over the B-surface's own box, so the test does not depend on it
        // keeping the cylinder's parameters. The distance from the z axis must stay 2 within the
        // tolerance that was asked for, 1e-6.
        for (double f : {0.0, 0.3, 0.7, 1.0}) {
            const PK_VECTOR_t p = point_at(bsurf, box.param[0] + f * (box.param[2] - box.param[0]),
                                           box.param[1] + f * (box.param[3] - box.param[1]));
            EXPECT_NEAR(std::hypot(p.coord[0], p.coord[1]), 2.0, 1e-6);
        }
    }
}

} // namespace

namespace {

// Cuts a straight line to the stretch between the points and converts it. The line needs a unit
// direction, so the difference is divided by its length, which means the two points must not
// coincide. The parameter then measures distance, from 0 to length.
PK_BCURVE_t line_bcurve(PK_VECTOR_t from, PK_VECTOR_t to) {
    PK_LINE_t line = PK_ENTITY_null;
    const double dx = to.coord[0] - from.coord[0], dy = to.coord[1] - from.coord[1],
                 dz = to.coord[2] - from.coord[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const PK_LINE_sf_t sf{{from, {{dx / length, dy / length, dz / length}}}};
    check(PK_LINE_create(&sf, &line));
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    PK_LOGICAL_t exact = PK_LOGICAL_false;
    check(
        PK_CURVE_make_bcurve(line, {{0, length}}, PK_LOGICAL_false, PK_LOGICAL_false, 1e-6, &bcurve, &exact));
    return bcurve;
}

TEST_F(ModellerSurfaces, ACurveSpunAboutAnAxisRunsByAngleAndByTheCurve) {
    const PK_BCURVE_t generatrix = line_bcurve({{1, 0, 0}}, {{1, 0, 2}});
    PK_SURF_t spun = PK_ENTITY_null;
    const PK_CURVE_spin_2_o_t options;
    check(PK_CURVE_spin_2(generatrix, {{{0, 0, 0}}, {{0, 0, 1}}}, {{0, 2}}, &options, &spun));
    // The first parameter is the angle and the second the curve's own. At 1.0 the curve is at (1,
    // 0, 1), and a quarter turn about z takes that to (0, 1, 1).
    const PK_VECTOR_t p = point_at(spun, pi / 2, 1.0);
    EXPECT_NEAR(p.coord[0], 0, 1e-12);
    EXPECT_NEAR(p.coord[1], 1, 1e-12);
    EXPECT_NEAR(p.coord[2], 1, 1e-12);
    EXPECT_EQ(PK_CURVE_spin_2(generatrix, {{{0, 0, 0}}, {{0, 0, 2}}}, {{0, 2}}, &options, &spun),
              PK_ERROR_not_unit);
    // The curve is 2 long and its parameter ends there, so an interval up to 3 runs past its end.
    EXPECT_EQ(PK_CURVE_spin_2(generatrix, {{{0, 0, 0}}, {{0, 0, 1}}}, {{0, 3}}, &options, &spun),
              PK_ERROR_bad_value);
}

TEST_F(ModellerSurfaces, MatchedRailsLoftIntoARuledSurface) {
    // A line and a cubic arc-like curve: different degrees and knots, matched to the same.
    const PK_BCURVE_t straight = line_bcurve({{0, 0, 0}}, {{4, 0, 0}});
    // The middle of this cubic weighs its vertices 1, 3, 3, 1 over 8, which gives y = (1 + 6 + 6 +
    // 1) / 8 = 1.75.
    double vertices[] = {0, 1, 0, 1, 2, 0, 3, 2, 0, 4, 1, 0};
    int mult[] = {4, 4};
    double knots[] = {0, 1};
    const PK_BCURVE_sf_t sf{3,
                            4,
                            3,
                            PK_LOGICAL_false,
                            vertices,
                            PK_BCURVE_form_unset_c,
                            2,
                            mult,
                            knots,
                            PK_knot_unset_c,
                            PK_LOGICAL_false,
                            PK_LOGICAL_false,
                            PK_self_intersect_unset_c};
    PK_BCURVE_t bent = PK_ENTITY_null;
    check(PK_BCURVE_create(&sf, &bent));
    const PK_BCURVE_t rails[] = {straight, bent};
    const PK_BCURVE_make_matched_o_t matching;
    PK_BCURVE_t* matched = nullptr;
    // The loft needs rails of equal degree and knots, so this step has to come first. The array of
    // new curves is handed to the caller and freed at the end of the test.
    check(PK_BCURVE_make_matched(2, rails, &matching, &matched));
    PK_SURF_t ruled = PK_ENTITY_null;
    const PK_BCURVE_make_bsurf_lofted_o_t lofting;
    check(PK_BCURVE_make_bsurf_lofted(2, matched, &lofting, &ruled));
    // Half way across, at the middle of both rails: between (2, 0) and the bent rail's middle (2, 1.75).
    const PK_VECTOR_t p = point_at(ruled, 0.5, 0.5);
    EXPECT_NEAR(p.coord[0], 2, 1e-12);
    EXPECT_NEAR(p.coord[1], 0.875, 1e-12);
    // Rails that were not matched are refused.
    EXPECT_EQ(PK_BCURVE_make_bsurf_lofted(2, rails, &lofting, &ruled), PK_ERROR_bad_value);
    PK_MEMORY_free(matched);
}

TEST_F(ModellerSurfaces, APowerBasisPatchRunsOverTheUnitSquare) {
    // X = 2 s, Y = t + s t, Z = s^2 t^3.
    double coeffs[16 * 3] = {};
    // Powers of s run fastest: the term s^i t^j starts at 3 * (4 * j + i), followed by its X, Y
    // and Z. The Z of s^2 t^3 is therefore at 3 * 14 + 2 = 44.
    coeffs[3 * 1 + 0] = 2;        // s
    coeffs[3 * 4 + 1] = 1;        // t
    coeffs[3 * 5 + 1] = 1;        // s t
    coeffs[3 * (12 + 2) + 2] = 1; // s^2 t^3
    const PK_BSURF_piecewise_sf_t sf{3, 3, 4, 4, 3, PK_LOGICAL_false, coeffs, PK_BSURF_piecewise_power_c};
    PK_SURF_t patch = PK_ENTITY_null;
    check(PK_BSURF_create_piecewise(&sf, &patch));
    // Different values for s and t make a mix-up of the two directions visible: X is 0.6 and Y is
    // 0.7 + 0.21 = 0.91.
    const double s = 0.3, t = 0.7;
    const PK_VECTOR_t p = point_at(patch, s, t);
    EXPECT_NEAR(p.coord[0], 2 * s, 1e-12);
    EXPECT_NEAR(p.coord[1], t + s * t, 1e-12);
    EXPECT_NEAR(p.coord[2], s * s * t * t * t, 1e-12);
    PK_BSURF_piecewise_sf_t two = sf;
    // Degree 3 takes 4 vertices along u for one patch, so 8 would mean two patches side by side,
    // which is refused.
    two.n_u_vertices = 8;
    EXPECT_EQ(PK_BSURF_create_piecewise(&two, &patch), PK_ERROR_bad_value);
}

} // namespace
