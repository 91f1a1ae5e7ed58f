/*
 * Creates B-curves from standard forms, piecewise coefficients and other curves, checks which
 * input is refused with which error, and asks or evaluates what was accepted. A helper struct owns
 * the arrays that a standard form merely points to, so it has to outlive the calls that take the
 * form. Its sample curves serve as valid starting points that the table of cases then spoils. The
 * last test turns to ellipses and their radii.
 */
#include "session_fixture.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using test_bodies::check;
using test_bodies::take;

// A B-curve's standard form with its arrays.
struct BCurve {
    int degree;
    int dim;
    bool rational;
    // Vertices laid end to end, dim doubles each. In a rational curve the last double is the
    // weight and the others are already multiplied by it.
    std::vector<double> vertex;
    // One multiplicity for each distinct value in knot, so the two arrays must have the same
    // length.
    std::vector<int> mult;
    std::vector<double> knot;
    bool periodic = false;
    bool closed = false;

    // The form points into this object's vectors, so it holds only while the object lives and they
    // are not reallocated. The vertex count is derived: 12 doubles of dimension 3 give 4 vertices.
    PK_BCURVE_sf_t sf() {
        return {degree,
                static_cast<int>(vertex.size()) / dim,
                dim,
                rational,
                vertex.data(),
                PK_BCURVE_form_unset_c,
                static_cast<int>(knot.size()),
                mult.data(),
                knot.data(),
                PK_knot_unset_c,
                periodic,
                closed,
                PK_self_intersect_unset_c};
    }
};

// A cubic through four poles in the plane z = 0.
BCurve cubic() {
    // The multiplicities sum to 8, which is 4 vertices + degree 3 + 1, as a B-curve requires.
    return {3, 3, false, {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0}, {4, 4}, {0, 1}};
}

// A quadratic closed through (1, 0, 0), smooth across its ends.
BCurve closed_smooth() {
    // The second and last but one vertices, (1, 1, 0) and (1, -1, 0), lie on either side of the
    // shared end point, so the curve leaves and arrives along +y. Six vertices + degree 2 + 1
    // match the multiplicities' sum of 9.
    return {2,
            3,
            false,
            {1, 0, 0, 1, 1, 0, -1, 1, 0, -1, -1, 0, 1, -1, 0, 1, 0, 0},
            {3, 1, 1, 1, 3},
            {0, 1, 2, 3, 4},
            true,
            true};
}

using ModellerBCurve = ModellerTest;

TEST_F(ModellerBCurve, StandardFormIsCheckedAsTheCallersRetriesExpect) {
    const double w = std::sqrt(0.5);
    struct Case {
        std::string what;
        BCurve curve;
        PK_ERROR_code_t error;
    };
    // Takes the curve by value, so each change is made to a copy.
    auto with = [](BCurve c, auto change) {
        change(c);
        return c;
    };
    // The corner case has a valid knot count, 2 + 1 + 1 + 2 = 4 + 1 + 1, and closed ends, but
    // leaves along +x and returns along (-1, -1), so only the periodic flag is wrong. Dimension 5
    // leaves 10 / 5 = 2 vertices, too few for the knots, yet bad_value is the error expected.
    const Case cases[] = {
        {"cubic", cubic(), PK_ERROR_no_errors},
        {"rational quarter circle",
         {2, 4, true, {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1}, {3, 3}, {0, 1}},
         PK_ERROR_no_errors},
        {"two-dimensional", {1, 2, false, {0, 0, 1, 1}, {2, 2}, {0, 1}}, PK_ERROR_no_errors},
        {"closed and periodic", closed_smooth(), PK_ERROR_no_errors},
        {"closed ends that meet, not flagged",
         with(closed_smooth(), [](BCurve& c) { c.periodic = c.closed = false; }), PK_ERROR_no_errors},
        {"knots not increasing",
         with(cubic(),
              [](BCurve& c) {
                  c.knot = {1, 0};
              }),
         PK_ERROR_bad_knots},
        {"end multiplicity above degree + 1",
         with(cubic(),
              [](BCurve& c) {
                  // 5 + 3 is still 8, so the total fits the four vertices and only the 5, above
                  // degree + 1 = 4, is at fault.
                  c.mult = {5, 3};
              }),
         PK_ERROR_bad_knots},
        {"inner multiplicity degree + 1",
         {1, 3, false, {0, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0}, {2, 2, 2}, {0, 1, 2}},
         PK_ERROR_bad_knots},
        {"too few vertices for the knots",
         with(cubic(),
              [](BCurve& c) {
                  // The sum of 9 calls for 9 - 3 - 1 = 5 vertices, and the cubic has four.
                  c.mult = {4, 1, 4}, c.knot = {0, 0.5, 1};
              }),
         PK_ERROR_bad_vertex_count},
        {"closed flag on open ends", with(cubic(), [](BCurve& c) { c.closed = true; }),
         PK_ERROR_bad_closed_flag},
        {"periodic but not closed", with(closed_smooth(), [](BCurve& c) { c.closed = false; }),
         PK_ERROR_bad_closed_flag},
        {"periodic with a corner at its ends",
         {1, 3, false, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0}, {2, 1, 1, 2}, {0, 1, 2, 3}, true, true},
         PK_ERROR_bad_periodic_flag},
        {"weight zero",
         with(cubic(),
              [](BCurve& c) {
                  // Sixteen doubles of dimension 4 keep the count at four vertices; the second one
                  // has the zero weight.
                  c.dim = 4, c.rational = true, c.vertex = {0, 0, 0, 1, 1, 1, 0, 0, 2, 1, 0, 1, 3, 0, 0, 1};
              }),
         PK_ERROR_bad_value},
        {"not a number", with(cubic(), [](BCurve& c) { c.vertex[4] = std::nan(""); }), PK_ERROR_bad_value},
        {"vertex dimension 5", with(cubic(), [](BCurve& c) { c.dim = 5, c.vertex.resize(10); }),
         PK_ERROR_bad_value},
    };
    // Copied because sf() is not const and the table is; the copy also keeps the arrays alive
    // during the call.
    for (Case c : cases) {
        const PK_BCURVE_sf_t sf = c.curve.sf();
        PK_BCURVE_t bcurve = PK_ENTITY_null;
        EXPECT_EQ(PK_BCURVE_create(&sf, &bcurve), c.error) << c.what;
    }
}

TEST_F(ModellerBCurve, AskGivesBackTheStandardForm) {
    const double w = std::sqrt(0.5);
    // The middle vertex (w, w, 0, w) is the point (1, 1, 0) multiplied by its weight w.
    BCurve quarter{2, 4, true, {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1}, {3, 3}, {0, 1}};
    const PK_BCURVE_sf_t sf = quarter.sf();
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    check(PK_BCURVE_create(&sf, &bcurve));

    PK_BCURVE_sf_t back;
    check(PK_BCURVE_ask(bcurve, &back));
    EXPECT_EQ(back.degree, 2);
    EXPECT_EQ(back.vertex_dim, 4);
    EXPECT_EQ(back.is_rational, PK_LOGICAL_true);
    const auto vertex = take(back.n_vertices * back.vertex_dim, back.vertex);
    for (size_t i = 0; i < vertex.size(); ++i)
        EXPECT_NEAR(vertex[i], quarter.vertex[i], 1e-15) << i;
    EXPECT_EQ(take(back.n_knots, back.knot_mult), quarter.mult);
    EXPECT_EQ(take(back.n_knots, back.knot), quarter.knot);

    PK_VECTOR_t middle;
    // At 0.5 the vertices count 1/4, 1/2 and 1/4: x is 0.25 + w/2 = 0.6036 over a weight of 0.5 +
    // w/2 = 0.8536, giving 0.7071, and y is the same.
    check(PK_CURVE_eval(bcurve, 0.5, 0, &middle));
    EXPECT_NEAR(std::hypot(middle.coord[0], middle.coord[1]), 1.0, 1e-15); // exactly on the circle
}

TEST_F(ModellerBCurve, TwoDimensionalCurvesStayTwoDimensional) {
    BCurve line{1, 2, false, {0.25, 0.5, 0.75, 1}, {2, 2}, {0, 1}};
    const PK_BCURVE_sf_t sf = line.sf();
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    check(PK_BCURVE_create(&sf, &bcurve));
    PK_BCURVE_sf_t back;
    check(PK_BCURVE_ask(bcurve, &back));
    EXPECT_EQ(back.vertex_dim, 2);
    EXPECT_EQ(take(back.n_vertices * back.vertex_dim, back.vertex), line.vertex);
    // The knot arrays are not compared here, so they are freed directly.
    PK_MEMORY_free(back.knot);
    PK_MEMORY_free(back.knot_mult);
}

TEST_F(ModellerBCurve, PiecewisePowerBasisRunsOverOneUnitPerPiece) {
    // x = s, y = s^2 then x = 1 + s, y = 1 + 2 s (meeting at (1, 1) with the same slope).
    std::vector<double> coeffs = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 2, 0, 0, 0, 0};
    // The 18 doubles are six vectors of 3, three to a piece, running from the constant term to the
    // square term.
    PK_BCURVE_piecewise_sf_t sf{2, 6, 3, PK_LOGICAL_false, coeffs.data(), PK_BCURVE_piecewise_power_c};
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    check(PK_BCURVE_create_piecewise(&sf, &bcurve));
    PK_INTERVAL_t interval;
    check(PK_CURVE_ask_interval(bcurve, &interval));
    EXPECT_EQ(interval.value[0], 0.0);
    EXPECT_EQ(interval.value[1], 2.0);
    // Parameter 1.5 is s = 0.5 in the second piece, hence x = 1.5 and y = 2.
    for (const auto& [t, x, y] : {std::tuple{0.3, 0.3, 0.09}, {1.5, 1.5, 2.0}}) {
        PK_VECTOR_t p;
        check(PK_CURVE_eval(bcurve, t, 0, &p));
        EXPECT_NEAR(p.coord[0], x, 1e-14) << t;
        EXPECT_NEAR(p.coord[1], y, 1e-14) << t;
    }

    // The form still points at coeffs, so the change reaches the next call without rebuilding it.
    coeffs[9] = 5; // the second piece now starts at x = 5
    EXPECT_EQ(PK_BCURVE_create_piecewise(&sf, &bcurve), PK_ERROR_discontinuous);
}

TEST_F(ModellerBCurve, CombineJoinsCurvesThatMeetEndToStart) {
    BCurve a{1, 3, false, {0, 0, 0, 1, 0, 0}, {2, 2}, {0, 1}};
    BCurve b{1, 3, false, {1, 0, 0, 1, 2, 0}, {2, 2}, {0, 2}};
    BCurve apart{1, 3, false, {5, 0, 0, 6, 0, 0}, {2, 2}, {0, 1}};
    PK_BCURVE_t tags[3];
    for (auto [curve, tag] : {std::pair{&a, &tags[0]}, {&b, &tags[1]}, {&apart, &tags[2]}}) {
        const PK_BCURVE_sf_t sf = curve->sf();
        check(PK_BCURVE_create(&sf, tag));
    }
    PK_BCURVE_t joined = PK_ENTITY_null;
    check(PK_BCURVE_combine(2, tags, &joined));
    PK_INTERVAL_t interval;
    // The end parameter is asked for, since the two curves have knot ranges of different length, 1
    // and 2, that both start at 0.
    check(PK_CURVE_ask_interval(joined, &interval));
    PK_VECTOR_t end;
    check(PK_CURVE_eval(joined, interval.value[1], 0, &end));
    EXPECT_NEAR(end.coord[0], 1.0, 1e-15);
    EXPECT_NEAR(end.coord[1], 2.0, 1e-15);

    // The first of these ends at (1, 2, 0) and the second starts at (5, 0, 0).
    const PK_BCURVE_t disjoint[] = {tags[1], tags[2]};
    EXPECT_EQ(PK_BCURVE_combine(2, disjoint, &joined), PK_ERROR_discontinuous);
}

TEST_F(ModellerBCurve, EllipseKeepsItsMajorRadiusFirst) {
    const PK_AXIS2_sf_t basis{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
    PK_ELLIPSE_t ellipse = PK_ENTITY_null;
    const PK_ELLIPSE_sf_t wrong_order{basis, 1.0, 2.0};
    EXPECT_EQ(PK_ELLIPSE_create(&wrong_order, &ellipse), PK_ERROR_bad_value);
    const PK_ELLIPSE_sf_t sf{basis, 2.0, 1.0};
    check(PK_ELLIPSE_create(&sf, &ellipse));
    PK_ELLIPSE_sf_t back;
    check(PK_ELLIPSE_ask(ellipse, &back));
    EXPECT_EQ(back.R1, 2.0);
    EXPECT_EQ(back.R2, 1.0);
    PK_CIRCLE_sf_t circle_sf;
    // A live tag of another class gives wrong_class, whereas the null tag below gives
    // not_an_entity.
    EXPECT_EQ(PK_CIRCLE_ask(ellipse, &circle_sf), PK_ERROR_wrong_class);
    EXPECT_EQ(PK_ELLIPSE_ask(PK_ENTITY_null, &back), PK_ERROR_not_an_entity);
}

} // namespace
