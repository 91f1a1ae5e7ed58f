/*
 * Exercises curve, transform, copy and vector calls of the PK interface against results that can
 * be worked out by hand. Each test gets its own circle of radius 2 about the origin, built in
 * SetUp after the base fixture, and uses it as input or ignores it. Calls that have to succeed go
 * through check, while calls whose error code is the result under test are compared with it
 * directly. Curves made by a call are judged by evaluating points on them, over the interval the
 * new curve itself reports.
 */
#include "session_fixture.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;
using test_bodies::check;

// Origin, axis along z, reference direction along x: the circle built on it starts at (2, 0, 0)
// and its parameter is the angle towards +y.
const PK_AXIS2_sf_t world = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};

class ModellerCurveOps : public ModellerTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before the first PK call below.
        ModellerTest::SetUp();
        const PK_CIRCLE_sf_t sf{world, 2.0};
        check(PK_CIRCLE_create(&sf, &circle));
    }

    // Made anew for each test, because the test framework builds a fresh fixture object every
    // time; a test may therefore delete it.
    PK_CIRCLE_t circle = PK_ENTITY_null;
};

TEST_F(ModellerCurveOps, PositionsOnACircleGiveTheirAngle) {
    // The t of a refused row is only a filler and is not compared. The two refused points miss the
    // circle by 0.01 within its plane and by 0.001 above it.
    const struct {
        PK_VECTOR_t position;
        double t;
        PK_ERROR_code_t error;
    } cases[] = {
        {{{0, 2, 0}}, pi / 2, PK_ERROR_no_errors},
        {{{0, -2, 0}}, 3 * pi / 2, PK_ERROR_no_errors}, // within one turn from the start
        {{{2, 0, 0}}, 0, PK_ERROR_no_errors},
        {{{0, 2.01, 0}}, 0, PK_ERROR_not_on_curve},
        {{{0, 2, 0.001}}, 0, PK_ERROR_not_on_curve},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a call that reports success without writing t fails the
        // comparison, even where the angle is 0.
        double t = -1;
        EXPECT_EQ(PK_CURVE_parameterise_vector(circle, c.position, &t), c.error);
        if (c.error == PK_ERROR_no_errors)
            EXPECT_NEAR(t, c.t, 1e-12);
    }
}

TEST_F(ModellerCurveOps, RangeFindsTheNearestPosition) {
    PK_range_result_t result;
    // The point is 3 outside the circle in its plane and 1 above it, so the nearest position is
    // (0, 2, 0) at a distance of sqrt(9 + 1), about 3.162.
    check(PK_GEOM_range_vector(circle, {{0, 5, 1}}, nullptr, &result));
    EXPECT_NEAR(result.distance, std::hypot(3.0, 1.0), 1e-12);
    EXPECT_NEAR(result.parameters[0], pi / 2, 1e-9);
    expect_near(result.position, {{0, 2, 0}}, 1e-9);

    PK_PLANE_t plane = PK_ENTITY_null;
    const PK_PLANE_sf_t plane_sf{world};
    check(PK_PLANE_create(&plane_sf, &plane));
    // A surface fills both parameters, here x and y in the plane: (1, 2, 3) drops to (1, 2) from a
    // height of 3.
    check(PK_GEOM_range_vector(plane, {{1, 2, 3}}, nullptr, &result));
    EXPECT_NEAR(result.distance, 3.0, 1e-12);
    EXPECT_NEAR(result.parameters[0], 1.0, 1e-12);
    EXPECT_NEAR(result.parameters[1], 2.0, 1e-12);
}

TEST_F(ModellerCurveOps, LengthIsMeasuredOverTheInterval) {
    double length = 0;
    check(PK_CURVE_find_length(circle, {{0, pi}}, &length));
    EXPECT_NEAR(length, 2 * pi, 1e-9);
    // An interval whose ends coincide is an error, not a length of zero.
    EXPECT_EQ(PK_CURVE_find_length(circle, {{1, 1}}, &length), PK_ERROR_bad_interval);
}

TEST_F(ModellerCurveOps, BCurvesOfAnArcAreExactUnlessForcedOtherwise) {
    PK_BCURVE_t exact_curve = PK_ENTITY_null;
    PK_LOGICAL_t exact = PK_LOGICAL_false;
    // With both flags off the arc is represented exactly, so the checks below demand 1e-12
    // although the call allows 1e-5.
    check(PK_CURVE_make_bcurve(circle, {{pi / 4, pi}}, PK_LOGICAL_false, PK_LOGICAL_false, 1e-5, &exact_curve,
                               &exact));
    EXPECT_EQ(exact, PK_LOGICAL_true);
    PK_CLASS_t cls = PK_CLASS_null;
    check(PK_ENTITY_ask_class(exact_curve, &cls));
    EXPECT_EQ(cls, PK_CLASS_bcurve);
    PK_INTERVAL_t interval;
    check(PK_CURVE_ask_interval(exact_curve, &interval));
    // The ends are taken from the new curve's own interval, since its parameter need not be the
    // circle's angle.
    expect_near(position_at(exact_curve, interval.value[0]), position_at(circle, pi / 4), 1e-12);
    expect_near(position_at(exact_curve, interval.value[1]), position_at(circle, pi), 1e-12);
    // Only the distance from the axis is checked halfway, because the middle parameter need not
    // fall at the middle angle.
    const PK_VECTOR_t middle = position_at(exact_curve, (interval.value[0] + interval.value[1]) / 2);
    EXPECT_NEAR(std::hypot(middle.coord[0], middle.coord[1]), 2.0, 1e-12);

    PK_BCURVE_t polynomial = PK_ENTITY_null;
    // A polynomial cannot follow a circle exactly, so with both flags on the result is a cubic
    // within the given tolerance and exact comes back false.
    check(
        PK_CURVE_make_bcurve(circle, {{0, pi}}, PK_LOGICAL_true, PK_LOGICAL_true, 1e-6, &polynomial, &exact));
    EXPECT_EQ(exact, PK_LOGICAL_false);
    PK_BCURVE_sf_t sf;
    check(PK_BCURVE_ask(polynomial, &sf));
    EXPECT_EQ(sf.degree, 3);
    EXPECT_EQ(sf.is_rational, PK_LOGICAL_false);
    // The arrays filled in by the ask call belong to the caller and are freed one by one.
    PK_MEMORY_free(sf.vertex);
    PK_MEMORY_free(sf.knot);
    PK_MEMORY_free(sf.knot_mult);
    check(PK_CURVE_ask_interval(polynomial, &interval));
    // Samples in 37 equal steps, each held to the 1e-6 that was asked for. Rounding in the running
    // sum may leave out the very last one.
    for (double t = interval.value[0]; t <= interval.value[1];
         t += (interval.value[1] - interval.value[0]) / 37) {
        const PK_VECTOR_t p = position_at(polynomial, t);
        EXPECT_NEAR(std::hypot(p.coord[0], p.coord[1]), 2.0, 1e-6);
    }
    // An interval that runs backwards is refused as well.
    EXPECT_EQ(
        PK_CURVE_make_bcurve(circle, {{2, 1}}, PK_LOGICAL_false, PK_LOGICAL_false, 1e-5, &polynomial, &exact),
        PK_ERROR_bad_interval);
}

TEST_F(ModellerCurveOps, LinesBecomeBCurvesOfTheirOwnDegreeUnlessCubicIsForced) {
    PK_LINE_t line = PK_ENTITY_null;
    const PK_LINE_sf_t sf{{{{1, 1, 1}}, {{0, 1, 0}}}};
    check(PK_LINE_create(&sf, &line));
    // Raising a line to degree 3 loses nothing, so exact stays true in both passes; only the
    // degree differs.
    for (const auto [cubic, degree] : {std::pair{PK_LOGICAL_false, 1}, {PK_LOGICAL_true, 3}}) {
        PK_BCURVE_t bcurve = PK_ENTITY_null;
        PK_LOGICAL_t exact = PK_LOGICAL_false;
        check(PK_CURVE_make_bcurve(line, {{-1, 2}}, cubic, PK_LOGICAL_true, 1e-5, &bcurve, &exact));
        EXPECT_EQ(exact, PK_LOGICAL_true);
        PK_BCURVE_sf_t bsf;
        check(PK_BCURVE_ask(bcurve, &bsf));
        EXPECT_EQ(bsf.degree, degree);
        PK_MEMORY_free(bsf.vertex);
        PK_MEMORY_free(bsf.knot);
        PK_MEMORY_free(bsf.knot_mult);
        PK_INTERVAL_t interval;
        check(PK_CURVE_ask_interval(bcurve, &interval));
        // The line's parameter is the distance from (1, 1, 1) along y, so -1 gives y = 0 and 2
        // gives y = 3.
        expect_near(position_at(bcurve, interval.value[0]), {{1, 0, 1}}, 1e-12);
        expect_near(position_at(bcurve, interval.value[1]), {{1, 3, 1}}, 1e-12);
    }
}

TEST_F(ModellerCurveOps, TransformsMoveTurnAndScale) {
    PK_TRANSF_t move = PK_ENTITY_null, turn = PK_ENTITY_null, both = PK_ENTITY_null;
    check(PK_TRANSF_create_translation({{1, 0, 0}}, &move));
    check(PK_TRANSF_create_rotation({{0, 0, 0}}, {{0, 0, 1}}, pi / 2, &turn));
    // The first argument is applied first: (1, 0, 0) moves to (2, 0, 0) and turns to (0, 2, 0).
    // The other order would end at (1, 1, 0).
    check(PK_TRANSF_transform(move, turn, &both));
    PK_VECTOR_t p;
    check(PK_VECTOR_transform({{1, 0, 0}}, both, &p));
    expect_near(p, {{0, 2, 0}}, 1e-15); // moved first, then turned

    // The last element divides the whole result, the translation included: (2 + 4, 2, 2) / 2 = (3,
    // 1, 1).
    PK_TRANSF_sf_t halve{{{1, 0, 0, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 2}}};
    PK_TRANSF_t scale = PK_ENTITY_null;
    check(PK_TRANSF_create(&halve, &scale));
    check(PK_VECTOR_transform({{2, 2, 2}}, scale, &p));
    expect_near(p, {{3, 1, 1}}, 1e-15);

    // A reflection reverses handedness but keeps lengths and angles, and is accepted.
    const PK_TRANSF_sf_t mirror{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
    PK_TRANSF_t mirrored = PK_ENTITY_null;
    check(PK_TRANSF_create(&mirror, &mirrored));
    check(PK_VECTOR_transform({{1, 2, 3}}, mirrored, &p));
    expect_near(p, {{1, 2, -3}}, 1e-15);

    // The shear adds half of y to x and so changes angles; the projective matrix makes the divisor
    // depend on y. Neither is accepted as a transform.
    const PK_TRANSF_sf_t shear{{{1, 0.5, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const PK_TRANSF_sf_t projective{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}}};
    PK_TRANSF_t refused = PK_ENTITY_null;
    EXPECT_EQ(PK_TRANSF_create(&shear, &refused), PK_ERROR_bad_transf);
    EXPECT_EQ(PK_TRANSF_create(&projective, &refused), PK_ERROR_bad_transf);
}

TEST_F(ModellerCurveOps, TransformedGeometryIsANewCopy) {
    PK_TRANSF_t move = PK_ENTITY_null;
    check(PK_TRANSF_create_translation({{0, 0, 5}}, &move));
    PK_CURVE_t moved = PK_ENTITY_null;
    check(PK_GEOM_transform(circle, move, 1e-5, &moved));
    PK_CIRCLE_sf_t sf;
    check(PK_CIRCLE_ask(moved, &sf));
    EXPECT_EQ(sf.basis_set.location.coord[2], 5.0);
    // Asking the original again shows that the transform left it at height 0.
    check(PK_CIRCLE_ask(circle, &sf));
    EXPECT_EQ(sf.basis_set.location.coord[2], 0.0);
}

TEST_F(ModellerCurveOps, CopiesAreIndependent) {
    const PK_BODY_t block = test_bodies::block(1, 2, 3, {{0, 0, 0}});
    test_bodies::colour_all(block, {1, 0, 0});
    // Recorded before the deletion, since the block can no longer be asked afterwards.
    const auto before = test_bodies::picture(block);
    PK_BODY_t copy = PK_ENTITY_null;
    check(PK_ENTITY_copy(block, &copy));
    check(PK_ENTITY_delete(1, &block));
    EXPECT_TRUE(test_bodies::same(test_bodies::picture(copy), before));

    PK_CURVE_t circle_copy = PK_ENTITY_null;
    check(PK_ENTITY_copy(circle, &circle_copy));
    // The copy has to keep its radius once the curve it came from is gone.
    check(PK_ENTITY_delete(1, &circle));
    PK_CIRCLE_sf_t sf;
    check(PK_CIRCLE_ask(circle_copy, &sf));
    EXPECT_EQ(sf.radius, 2.0);
}

TEST_F(ModellerCurveOps, VectorsAreNormalised) {
    PK_VECTOR_t unit;
    check(PK_VECTOR_normalise({{3, 4, 0}}, &unit));
    expect_near(unit, {{0.6, 0.8, 0}}, 1e-15);
    // A zero vector has no direction, so there is no unit vector to return.
    EXPECT_EQ(PK_VECTOR_normalise({{0, 0, 0}}, &unit), PK_ERROR_zero_vector);
}

} // namespace
