// The export's curve converters and its driver, on curves and bodies made in the modeller.
#include "entities/all.h"
#include "export/curve_export.h"
#include "export/face_export.h"
#include "export_driver.h"
#include "export_fixture.h"
#include "iges_reader.h"
#include "import/converter_seams.h"
#include "import/import_state.h"
#include "parasolid_session.h"
#include "program_folder.h"
#include "temp_dir.h"
#include "test_solids.h"

#include <modeller/pk.h>
#include <modeller/pk_test.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace iges {

// Found by argument-dependent lookup when a chain comparison fails, so it has to sit in the
// namespace of ChainLink and outside the unnamed one. Link 1 run backwards prints as "1 reversed".
void PrintTo(const ChainLink& link, std::ostream* out) {
    *out << link.edge << (link.reversed ? " reversed" : "");
}

namespace {

namespace fs = std::filesystem;
constexpr double kPi = std::numbers::pi;

// The location (1, 2, 3) is in metres and comes out as 1000, 2000, 3000 in a millimetre file. The
// reference direction has unit length (0.36 + 0.64 = 1), and the frame's y axis is (-0.8, 0.6, 0),
// so a transposed matrix or a dropped rotation shows up in the numbers.
const PK_AXIS2_sf_t kTilted{{{1, 2, 3}}, {{0, 0, 1}}, {{0.6, 0.8, 0}}};

// ASSERT_EQ returns from this helper alone: the failure is recorded, but the calling test carries
// on with whatever tag it has, which is why the callers start their tags at PK_ENTITY_null.
void Check(PK_ERROR_code_t error) {
    ASSERT_EQ(error, PK_ERROR_no_errors);
}

// The direction must be a unit vector. The line's parameter is then the distance from the start
// point in metres, which the intervals below rely on.
PK_CURVE_t Line(PK_VECTOR_t from, PK_VECTOR_t direction) {
    PK_LINE_sf_t sf{{from, direction}};
    PK_LINE_t line = PK_ENTITY_null;
    Check(PK_LINE_create(&sf, &line));
    return line;
}

// The parameter is the angle from kTilted's reference direction, so 0 lies at centre + radius *
// (0.6, 0.8, 0).
PK_CURVE_t Circle(double radius) {
    PK_CIRCLE_sf_t sf{kTilted, radius};
    PK_CIRCLE_t circle = PK_ENTITY_null;
    Check(PK_CIRCLE_create(&sf, &circle));
    return circle;
}

// A cubic B-curve of vertex dimension 3 (4 when weights are given; 2 for one in (u, v)).
PK_BCURVE_t BCurve(std::vector<double> vertices, std::vector<double> knots, std::vector<int> mults,
                   bool rational, int dimension = 3) {
    // Zero-initialised first, so the fields not set below hold zero or null.
    PK_BCURVE_sf_t sf{};
    sf.degree = 3;
    sf.vertex_dim = rational ? dimension + 1 : dimension;
    // The vertices come as one flat list, so their number follows from the dimension: 16 values of
    // a rational curve in space give 16 / 4 = 4 vertices. Rational vertices are passed already
    // multiplied by their weight, with the weight last.
    sf.n_vertices = static_cast<int>(vertices.size()) / sf.vertex_dim;
    sf.is_rational = rational;
    sf.vertex = vertices.data();
    sf.form = PK_BCURVE_form_unset_c;
    sf.n_knots = static_cast<int>(knots.size());
    // Knots are given once each with a multiplicity, and the multiplicities must add up to
    // vertices + degree + 1: {4, 4} for four vertices of a cubic, 4 + 3 + 1 = 8.
    sf.knot_mult = mults.data();
    sf.knot = knots.data();
    sf.knot_type = PK_knot_unset_c;
    sf.is_periodic = PK_LOGICAL_false;
    sf.is_closed = PK_LOGICAL_false;
    sf.self_intersecting = PK_self_intersect_unset_c;
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    Check(PK_BCURVE_create(&sf, &bcurve));
    return bcurve;
}

// The cast is unchecked, so T must be the class that belongs to the entity's type number.
// EXPECT_NE is used because the ASSERT macros need a function returning void.
template <class T> T& As(int32_t de) {
    cIGES000* entity = GetEntity(de);
    EXPECT_NE(entity, nullptr) << "no entity " << de;
    return *static_cast<T*>(entity);
}

// Adds nothing to the shared fixture; it gives these tests their suite name and is the base of
// ExportDriver below.
class CurveExport : public testing::ExportFixture {};

TEST_F(CurveExport, AWholeCircleClosesExactlyInItsOwnPlane) {
    const int32_t de = ExportCurve(Circle(0.005), {{0, 2 * kPi}});
    const auto& arc = As<cIGES100>(de);
    EXPECT_EQ(arc.subordinateSwitch, 1);
    // The arc is written in its own plane with the centre at the origin; the 124 checked below
    // carries it to its place in space.
    EXPECT_EQ(arc.X1, 0);
    EXPECT_EQ(arc.Y1, 0);
    EXPECT_EQ(arc.ZT, 0);
    EXPECT_DOUBLE_EQ(arc.X2, 5);
    EXPECT_DOUBLE_EQ(arc.Y2, 0);
    // Compared exactly, unlike the lines above. Sine of 2 pi in doubles is not quite 0, so an end
    // point computed from the angle would miss the start by a rounding error, and a 100 is a whole
    // circle just when both points coincide.
    EXPECT_EQ(arc.X3, arc.X2);
    EXPECT_EQ(arc.Y3, arc.Y2);
    const auto& m = As<cIGES124>(arc.transformMatrix);
    EXPECT_EQ(m.subordinateSwitch, 1);
    // Row by row, three rotation terms and then the translation. The columns are the frame's axes,
    // x = (0.6, 0.8, 0) and y = (-0.8, 0.6, 0), and the translation is the location in
    // millimetres.
    const double expected[12] = {0.6, -0.8, 0, 1000, 0.8, 0.6, 0, 2000, 0, 0, 1, 3000};
    const double actual[12] = {m.R11, m.R12, m.R13, m.T1,  m.R21, m.R22,
                               m.R23, m.T2,  m.R31, m.R32, m.R33, m.T3};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "matrix field " << i;
}

TEST_F(CurveExport, AnArcEndsWhereItsIntervalDoes) {
    // With a radius of 2 mm, the angle pi/2 gives (0, 2) and pi gives (-2, 0), both in the
    // circle's own plane and so untouched by kTilted.
    const auto& arc = As<cIGES100>(ExportCurve(Circle(0.002), {{kPi / 2, kPi}}));
    EXPECT_NEAR(arc.X2, 0, 1e-12);
    EXPECT_NEAR(arc.Y2, 2, 1e-12);
    EXPECT_NEAR(arc.X3, -2, 1e-12);
    EXPECT_NEAR(arc.Y3, 0, 1e-12);
}

TEST_F(CurveExport, AnEllipseIsAConicOfFormOneWithItsCoefficients) {
    PK_ELLIPSE_sf_t sf{kTilted, 0.003, 0.002};
    PK_ELLIPSE_t ellipse = PK_ENTITY_null;
    Check(PK_ELLIPSE_create(&sf, &ellipse));
    const auto& conic = As<cIGES104>(ExportCurve(ellipse, {{0, kPi / 2}}));
    // Half axes in millimetres. The conic A x² + B xy + C y² + D x + E y + F = 0 is here 4x² + 9y²
    // - 36 = 0, which (3, 0) and (0, 2) both satisfy.
    const double a = 3, b = 2;
    EXPECT_EQ(conic.form, 1);
    EXPECT_EQ(conic.subordinateSwitch, 1);
    EXPECT_DOUBLE_EQ(conic.A, b * b);
    EXPECT_EQ(conic.B, 0);
    EXPECT_DOUBLE_EQ(conic.C, a * a);
    EXPECT_EQ(conic.D, 0);
    EXPECT_EQ(conic.E, 0);
    EXPECT_DOUBLE_EQ(conic.F, -a * a * b * b);
    EXPECT_NEAR(conic.X1, a, 1e-12);
    EXPECT_NEAR(conic.Y1, 0, 1e-12);
    EXPECT_NEAR(conic.X2, 0, 1e-12);
    EXPECT_NEAR(conic.Y2, b, 1e-12);
    // The conic is written about its own centre, so the height of 3 m appears in the matrix alone.
    EXPECT_NEAR(As<cIGES124>(conic.transformMatrix).T3, 3000, 1e-9);
}

TEST_F(CurveExport, ALineRunsOverItsInterval) {
    // The start is the line's point plus 0.002 along x, not the line's point itself: (2, 0, 1) in
    // millimetres, and (5, 0, 1) at the other end.
    const auto& line = As<cIGES110>(ExportCurve(Line({{0, 0, 0.001}}, {{1, 0, 0}}), {{0.002, 0.005}}));
    EXPECT_EQ(line.subordinateSwitch, 1);
    EXPECT_EQ(line.GetStart(), (IgesPoint{2, 0, 1}));
    EXPECT_EQ(line.GetEnd(), (IgesPoint{5, 0, 1}));
}

struct BCurveCase {
    const char* name;
    std::vector<double> vertices;
    bool rational;
    // PROP1 is 1 for a curve lying in a plane, PROP3 is 1 for a polynomial curve and 0 for a
    // rational one.
    int prop1, prop3;
    std::array<double, 3> normal;
    std::vector<double> poles; // as written, millimetres
    std::vector<double> weights;
};

TEST_F(CurveExport, BCurvesWriteTheirPolesWeightsAndPlane) {
    // In the rational case the second vertex (0.002, 0.002, 0, 2) is divided by its weight 2 to
    // (0.001, 0.001, 0) and written as the pole (1, 1, 0) with weight 2. Poles left multiplied
    // would come out as (2, 2, 0).
    const BCurveCase cases[] = {
        {"polynomial in z = 0.001",
         {0, 0, 0.001, 0.001, 0.001, 0.001, 0.002, 0, 0.001, 0.003, 0.001, 0.001},
         false,
         1,
         1,
         {0, 0, 1},
         {0, 0, 1, 1, 1, 1, 2, 0, 1, 3, 1, 1},
         {1, 1, 1, 1}},
        {"rational, poles divided by their weights",
         {0, 0, 0, 1, 0.002, 0.002, 0, 2, 0.004, 0, 0, 2, 0.003, 0, 0, 1},
         true,
         1,
         0,
         {0, 0, 1},
         {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 0, 0},
         {1, 2, 2, 1}},
        {"twisted: in no plane",
         {0, 0, 0, 0.001, 0, 0, 0.001, 0.001, 0, 0.001, 0.001, 0.001},
         false,
         0,
         1,
         {0, 0, 0},
         {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1},
         {1, 1, 1, 1}},
    };
    for (const BCurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& curve =
            As<cIGES126>(ExportCurve(BCurve(c.vertices, {0, 1}, {4, 4}, c.rational), {{0, 1}}));
        EXPECT_EQ(curve.subordinateSwitch, 1);
        // K is the highest pole index, not the number of poles: 3 for four poles. M is the degree.
        EXPECT_EQ(curve.K, 3);
        EXPECT_EQ(curve.M, 3);
        EXPECT_EQ(curve.PROP1, c.prop1);
        EXPECT_EQ(curve.PROP3, c.prop3);
        EXPECT_EQ(curve.V0, 0);
        EXPECT_EQ(curve.V1, 1);
        // A plane's normal may point to either side, so its sign is left open. The twisted curve
        // has no plane and expects zeros.
        EXPECT_NEAR(std::abs(curve.ZNORM), c.normal[2], 1e-12);
        EXPECT_NEAR(curve.XNORM, c.normal[0], 1e-12);
        ASSERT_EQ(curve.exportPoles.size(), c.poles.size());
        for (std::size_t i = 0; i < c.poles.size(); ++i)
            EXPECT_NEAR(curve.exportPoles[i], c.poles[i], 1e-9) << "pole value " << i;
        // A polynomial curve still has one weight per pole, all of them 1.
        EXPECT_EQ(curve.exportWeights, c.weights);
        EXPECT_EQ(curve.exportKnots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    }
}

TEST_F(CurveExport, KnotsAreWrittenOutByTheirMultiplicity) {
    std::vector<double> vertices;
    for (int i = 0; i < 8; ++i)
        vertices.insert(vertices.end(), {0.001 * i, 0.001 * (i % 2), 0});
    // An inner knot of multiplicity 3 (the degree) and end knots of 4.
    const auto& curve =
        As<cIGES126>(ExportCurve(BCurve(vertices, {0, 0.5, 1, 2}, {4, 3, 1, 4}, false), {{0.25, 2}}));
    // Each knot is repeated by its multiplicity: 4 + 3 + 1 + 4 = 12 values, which matches 8 poles
    // + degree 3 + 1.
    EXPECT_EQ(curve.exportKnots, (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 2, 2, 2, 2}));
    // The interval starts inside the first span, yet the knots above are the whole curve's. A
    // B-curve is trimmed through V0 and V1 and is not cut.
    EXPECT_EQ(curve.V0, 0.25);
    EXPECT_EQ(curve.V1, 2);
}

TEST_F(CurveExport, ASurfaceCurveIsWrittenThroughABCurveOverTheGivenIntervalOnly) {
    PK_CYL_sf_t cyl{kTilted, 0.002};
    PK_SURF_t surf = PK_ENTITY_null;
    // The curve made below lies on this cylinder of radius 2 mm, whose axis runs through kTilted's
    // location.
    Check(PK_CYL_create(&cyl, &surf));
    // Round the cylinder at height 0.001, the parameters (u, v) running from (0, 0.001) to (pi, 0.001).
    const PK_BCURVE_t uv =
        BCurve({0, 0.001, kPi / 3, 0.001, 2 * kPi / 3, 0.001, kPi, 0.001}, {0, 1}, {4, 4}, false, 2);
    PK_CURVE_t spcurve = PK_ENTITY_null;
    Check(PK_CURVE_embed_in_surf(uv, surf, &spcurve));
    PK_CLASS_t curveClass = PK_CLASS_null;
    Check(PK_ENTITY_ask_class(spcurve, &curveClass));
    // Makes sure the modeller kept a curve on the surface. Had it answered with another class, the
    // conversion this test is about might not be reached.
    ASSERT_EQ(curveClass, PK_CLASS_spcurve);

    // The poles in u are evenly spaced, so u = pi * t, and the interval 0.5 to 1 covers u from
    // pi/2 to pi: a quarter turn of the half turn the whole curve makes.
    const auto& half = As<cIGES126>(ExportCurve(spcurve, {{0.5, 1}}));
    EXPECT_EQ(half.subordinateSwitch, 1);
    // The last pole is the end of the interval: half a turn round from the reference direction.
    const std::vector<double>& p = half.exportPoles;
    // Two poles at least, so that the indexing from the end below stays within the list.
    ASSERT_GE(p.size(), 6u);
    // At u = pi the point is the centre minus 2 mm along the reference direction, (1000 - 1.2,
    // 2000 - 1.6), and 1 mm up the axis. The margin is wide because the B-curve is an
    // approximation.
    EXPECT_NEAR(p[p.size() - 3], 1000 - 2 * 0.6, 1e-3);
    EXPECT_NEAR(p[p.size() - 2], 2000 - 2 * 0.8, 1e-3);
    EXPECT_NEAR(p[p.size() - 1], 3001, 1e-3);

    // When the interval cannot be made a B-curve the curve is not written at all, never the whole
    // curve in its place.
    const int32_t count = GetEntityCount();
    // One failed conversion is enough for the answer 0. The unchanged count shows that no
    // half-made entity stays in the store either.
    PK_TEST_inject_error("PK_CURVE_make_bcurve", PK_ERROR_cant_get_within_tolerance, 1);
    EXPECT_EQ(ExportCurve(spcurve, {{0.5, 1}}), 0);
    EXPECT_EQ(GetEntityCount(), count);
}

struct Attempts {
    // The first tolerance tried and the largest one allowed. From 1e-8 up to 1e-6 there is room
    // for three attempts, so two failures still end in success and three do not.
    double tolerance, maximum;
    int failures; // answers of 1064 before the modeller succeeds
    int expected;
};

TEST_F(CurveExport, MakeExportBCurveWidensTheToleranceTenfoldUpToTheMaximum) {
    const Attempts cases[] = {
        {1e-6, 1e-6, 0, PK_ERROR_no_errors},
        {1e-6, 1e-6, 1, PK_ERROR_cant_get_within_tolerance}, // one attempt only
        {1e-8, 1e-6, 2, PK_ERROR_no_errors},                 // 1e-8, 1e-7, 1e-6
        {1e-8, 1e-6, 3, PK_ERROR_cant_get_within_tolerance},
        {1e-5, 1e-6, 0, kToleranceAboveMaximum},
    };
    const PK_CURVE_t circle = Circle(0.002);
    for (const Attempts& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tolerance) + " up to " + ::testing::PrintToString(c.maximum) +
                     ", failing " + std::to_string(c.failures));
        // Clears what an earlier case may have left waiting, so that each case sees exactly its
        // own number of failures.
        PK_TEST_clear_errors();
        if (c.failures > 0)
            PK_TEST_inject_error("PK_CURVE_make_bcurve", PK_ERROR_cant_get_within_tolerance, c.failures);
        PK_BCURVE_t bcurve = PK_ENTITY_null;
        EXPECT_EQ(MakeExportBCurve(circle, {{0, kPi}}, c.tolerance, c.maximum, &bcurve), c.expected);
    }
    // Above the maximum nothing is tried: the injected answer is still waiting.
    PK_TEST_clear_errors();
    PK_TEST_inject_error("PK_CURVE_make_bcurve", PK_ERROR_cant_get_within_tolerance, 1);
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    // This call must return before it reaches the modeller. Had it used up the single injected
    // error, the next call, which is allowed one attempt, would succeed instead of failing.
    EXPECT_EQ(MakeExportBCurve(circle, {{0, kPi}}, 1e-5, 1e-6, &bcurve), kToleranceAboveMaximum);
    EXPECT_EQ(MakeExportBCurve(circle, {{0, kPi}}, 1e-6, 1e-6, &bcurve), PK_ERROR_cant_get_within_tolerance);
}

// Edges are pairs of end numbers, and two edges join where they share one. A link holds an edge's
// index in the input and whether it is run from its second end to its first.
TEST(WireOrder, ChainsRunHeadToTailReversingWhatRunsAgainst) {
    struct Case {
        const char* name;
        std::vector<EdgeEnds> edges;
        std::vector<std::vector<ChainLink>> chains;
    };
    // In "middle edge against the wire" the run is 1-2-3-4, so the edge {3, 2} is crossed from 2
    // to 3 and marked reversed. In "listed from its other end" the run 3-2-1 reverses nothing, and
    // edge 1 therefore comes first. "Two wires" keeps edge 0's chain ahead of the one holding edge
    // 1.
    const Case cases[] = {
        {"in order", {{1, 2}, {2, 3}, {3, 4}}, {{{0, false}, {1, false}, {2, false}}}},
        {"middle edge against the wire", {{1, 2}, {3, 2}, {3, 4}}, {{{0, false}, {1, true}, {2, false}}}},
        {"shuffled", {{2, 3}, {3, 4}, {1, 2}}, {{{2, false}, {0, false}, {1, false}}}},
        {"listed from its other end", {{2, 1}, {3, 2}}, {{{1, false}, {0, false}}}},
        {"the first edge against the rest", {{2, 1}, {2, 3}}, {{{0, true}, {1, false}}}},
        {"closed", {{1, 2}, {3, 2}, {3, 1}}, {{{0, false}, {1, true}, {2, false}}}},
        {"a ring", {{0, 0}}, {{{0, false}}}},
        {"two wires", {{1, 2}, {5, 6}, {2, 3}}, {{{0, false}, {2, false}}, {{1, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrderWire(c.edges), c.chains);
    }
}

// Each member's start where the one before it ends, in model space (from the entities' own fields).
IgesPoint StartOf(int32_t de);
IgesPoint EndOf(int32_t de);

// A matrix number of 0 means that the coordinates are already in model space.
IgesPoint Transformed(const cIGES000& e, IgesPoint p) {
    return e.transformMatrix ? As<cIGES124>(e.transformMatrix).TransformPoint(p) : p;
}
// Meant for lines and arcs alone: whatever is not a 110 is read as a 100. An arc's points lie in
// its own plane and need its matrix before they can be compared with a line's.
IgesPoint StartOf(int32_t de) {
    cIGES000& e = *GetEntity(de);
    if (e.GetType() == 110)
        return static_cast<cIGES110&>(e).GetStart();
    const auto& arc = static_cast<cIGES100&>(e);
    return Transformed(e, {arc.X2, arc.Y2, arc.ZT});
}
IgesPoint EndOf(int32_t de) {
    cIGES000& e = *GetEntity(de);
    if (e.GetType() == 110)
        return static_cast<cIGES110&>(e).GetEnd();
    const auto& arc = static_cast<cIGES100&>(e);
    return Transformed(e, {arc.X3, arc.Y3, arc.ZT});
}

// The members are directory numbers held in an aggregate with indices from 0. Their order is kept,
// because it is what the head-to-tail check walks along.
std::vector<int32_t> Members(const cIGES102& composite) {
    std::vector<int32_t> members;
    for (int i = 0; i < GetAggrCount(composite.members); ++i) {
        int32_t de = 0;
        GetAggrByIndex(composite.members, i, aggr_code::kInt, &de);
        members.push_back(de);
    }
    return members;
}

// Directory numbers are odd (1, 3, 5, ...), hence the step of 2, and the count is a bound on those
// numbers rather than a number of entities. Slots without an entity are skipped.
std::map<int32_t, int> TypesInStore() {
    std::map<int32_t, int> types;
    for (int32_t de = 1; de < GetEntityCount(); de += 2)
        if (cIGES000* e = GetEntity(de))
            ++types[e->GetType()];
    return types;
}

TEST_F(CurveExport, AWireOfThreeEdgesIsOneCompositeOfDependentMembersHeadToTail) {
    // A line out, a half circle back (its curve running against the wire) and a line on.
    const PK_CURVE_t curves[] = {Line({{0, 0, 0}}, {{1, 0, 0}}), Circle(0.001),
                                 Line({{0, 0, 0}}, {{0, 1, 0}})};
    PK_CIRCLE_sf_t sf{{{{0.002, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, 0.001};
    PK_CIRCLE_t arc = PK_ENTITY_null;
    Check(PK_CIRCLE_create(&sf, &arc));
    const PK_CURVE_t wireCurves[] = {curves[0], arc, curves[2]};
    // In millimetres the first line runs from (0, 0) to (1, 0), the arc about (2, 0) from (1, 0)
    // to (3, 0), and the last line from (0, -3) to (0, 0). The joints are (0, 0) and (1, 0), so
    // the order along the wire is not the order listed here.
    const PK_INTERVAL_t bounds[] = {{{0, 0.001}}, {{kPi, 2 * kPi}}, {{-0.003, 0}}};
    PK_CURVE_make_wire_body_o_t options;
    PK_BODY_t wire = PK_ENTITY_null;
    Check(PK_CURVE_make_wire_body_2(3, wireCurves, bounds, &options, &wire));

    ExportWireBody(wire);
    std::vector<const cIGES102*> composites;
    for (int32_t de = 1; de < GetEntityCount(); de += 2)
        if (GetEntity(de)->GetType() == 102)
            composites.push_back(&As<cIGES102>(de));
    ASSERT_EQ(composites.size(), 1u);
    // The composite stands on its own (0), while its members depend on it (1).
    EXPECT_EQ(composites[0]->subordinateSwitch, 0);
    const std::vector<int32_t> members = Members(*composites[0]);
    ASSERT_EQ(members.size(), 3u);
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(GetEntity(members[i])->subordinateSwitch, 1);
        if (i == 0)
            continue;
        // Both points are in model space by now, so an arc's end can be held against a line's
        // start.
        const IgesPoint end = EndOf(members[i - 1]), start = StartOf(members[i]);
        EXPECT_NEAR(end.x, start.x, 1e-9) << "member " << i;
        EXPECT_NEAR(end.y, start.y, 1e-9) << "member " << i;
        EXPECT_NEAR(end.z, start.z, 1e-9) << "member " << i;
    }
    // The reversed copy made for the arc is gone again: only the wire's own curves remain free.
    EXPECT_EQ(TypesInStore(), (std::map<int32_t, int>{{100, 1}, {102, 1}, {110, 2}, {124, 1}, {410, 1}}));
}

// The modeller's edges run the way their curves do; the reversed road is the wire's above.
TEST_F(CurveExport, AFinCurveIsTheEdgesCurveOverTheEdgesInterval) {
    const PK_CURVE_t line = Line({{0, 0, 0}}, {{1, 0, 0}});
    // A line has no ends of its own; the interval from 1 to 4 mm comes from the edge. An export of
    // the curve alone could not give these two points.
    const PK_INTERVAL_t bounds[] = {{{0.001, 0.004}}};
    PK_CURVE_make_wire_body_o_t options;
    PK_BODY_t wire = PK_ENTITY_null;
    Check(PK_CURVE_make_wire_body_2(1, &line, bounds, &options, &wire));
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    Check(PK_BODY_ask_edges(wire, &n, &edges));
    ASSERT_EQ(n, 1);
    const int32_t forward = ExportFinCurve(edges[0]);
    // The modeller allocated the array for the caller, who must free it. The edge itself lives on
    // in the body.
    PK_MEMORY_free(edges);
    EXPECT_EQ(As<cIGES110>(forward).GetStart(), (IgesPoint{1, 0, 0}));
    EXPECT_EQ(As<cIGES110>(forward).GetEnd(), (IgesPoint{4, 0, 0}));
}

// The whole export through its driver, read back by our reader.
class ExportDriver : public CurveExport {
protected:
    // Runs the export and reads the file back: the entity types it holds, or none when no file.
    std::map<int32_t, int> Export(std::vector<PK_BODY_t> bodies, IGES_OPTIONS options, int expected = 0) {
        // Stays set after the call, as does the store filled below, so a test can go on to look at
        // the entities read from the file.
        path = dir.file("out.igs");
        // Widens the path character by character, which is right for plain ASCII paths.
        EXPECT_EQ(ExportIges(std::u16string(path.begin(), path.end()), static_cast<int>(bodies.size()),
                             bodies.data(), &options),
                  expected);
        // Empties the store of what the export made, so that the types returned can come from the
        // file alone.
        DeleteAllEntities(GetEntityCount());
        if (!fs::exists(path))
            return {};
        // The global section is read before the entities, and GetUnitsCode answers from it
        // afterwards.
        EXPECT_EQ(ReadGlobalSection(path), 1);
        EXPECT_GT(ReadIgesFile(path), 0) << GetReadError();
        return TypesInStore();
    }
    // Units code 2 is millimetres, the scale of 1000 that most expectations here are written in.
    static IGES_OPTIONS Options(int units = 2, bool edgesOnly = false) {
        IGES_OPTIONS options;
        options.unitsCode = units;
        options.edgesOnly = edgesOnly ? 1 : 0;
        return options;
    }
    // The line starts at the origin and runs along x, so its end's x is the length times the unit
    // scale.
    static PK_BODY_t LineBody(double length) {
        const PK_CURVE_t line = Line({{0, 0, 0}}, {{1, 0, 0}});
        PK_BODY_t body = PK_ENTITY_null;
        EXPECT_EQ(PK_CURVE_make_wire_body(line, {{0, length}}, &body), PK_ERROR_no_errors);
        return body;
    }
    // A deleted entity's tag is no longer known to the modeller, so asking for its class gives an
    // error.
    static bool Alive(PK_ENTITY_t entity) {
        PK_CLASS_t c = PK_CLASS_null;
        return PK_ENTITY_ask_class(entity, &c) == PK_ERROR_no_errors;
    }
    testing::TempDir dir;
    std::string path;
};

TEST(ExportUnits, ScalesByTheUnitsCode) {
    // Each scale is the number of file units in a metre, for example 1 / 0.0254 = 39.37 inches for
    // code 1. Code 3 and codes outside 1 to 11 fall back to millimetres.
    const std::pair<int, double> cases[] = {
        {1, 39.37007874015748},
        {2, 1000},
        {3, 1000},
        {4, 3.2808398950131235},
        {5, 0.0006213711922373339},
        {6, 1},
        {7, 0.001},
        {8, 39370.07874015748},
        {9, 1e6},
        {10, 100},
        {11, 39370078.740157485},
        {0, 1000},
        {12, 1000},
        {-1, 1000},
    };
    for (const auto& [code, scale] : cases)
        EXPECT_EQ(ExportUnitScale(code), scale) << "code " << code;
}

TEST_F(ExportDriver, LengthsAreWrittenInTheFilesUnit) {
    struct Case {
        int code;
        double metres;
        int writtenCode;
        double written;
    };
    // The lengths are chosen to give round numbers: 1609.344 m is one mile and 0.0254 m one inch.
    // Codes 3 and 0 fall back to millimetres, and the file must then say 2, or a reader would
    // scale it wrongly.
    const Case cases[] = {
        {2, 0.01, 2, 10}, {5, 1609.344, 5, 1}, {1, 0.0254, 1, 1}, {3, 0.01, 2, 10}, {0, 0.01, 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("units code " + std::to_string(c.code));
        Export({LineBody(c.metres)}, Options(c.code));
        EXPECT_EQ(GetUnitsCode(), c.writtenCode);
        bool found = false;
        for (int32_t de = 1; de < GetEntityCount(); de += 2)
            if (GetEntity(de)->GetType() == 110) {
                EXPECT_NEAR(As<cIGES110>(de).X2, c.written, 1e-9 * c.written);
                found = true;
            }
        // Without this a file holding no line at all would pass.
        EXPECT_TRUE(found);
    }
}

TEST_F(ExportDriver, NoBodiesWriteTheDefaultViewAlone) {
    EXPECT_EQ(Export({}, Options()), (std::map<int32_t, int>{{410, 1}}));
}

TEST_F(ExportDriver, AWireBodyIsOneCompositeWhateverTheOptions) {
    for (const bool edgesOnly : {false, true}) {
        IGES_OPTIONS options = Options(2, edgesOnly);
        // The two switches are set against each other, so the rounds are edges off with trimmed
        // surfaces on, and edges on with trimmed surfaces off.
        options.facesAsTrimmedSurfaces = edgesOnly ? 0 : 1;
        // Made anew in each round, because the export deletes the body it is given.
        const PK_BODY_t body = LineBody(0.01);
        EXPECT_EQ(Export({body}, options), (std::map<int32_t, int>{{102, 1}, {110, 1}, {410, 1}}));
        EXPECT_FALSE(Alive(body)) << "the exported body is deleted";
    }
}

TEST_F(ExportDriver, EdgesOnlyWritesASolidsEdgesAsCompositesAlone) {
    PK_BODY_t block = PK_ENTITY_null, cylinder = PK_ENTITY_null;
    Check(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &kTilted, &block));
    // A solid's edges are not chained: each of the twelve becomes a composite with a single
    // member.
    EXPECT_EQ(Export({block}, Options(2, true)), (std::map<int32_t, int>{{102, 12}, {110, 12}, {410, 1}}));
    Check(PK_BODY_create_solid_cyl(0.005, 0.01, &kTilted, &cylinder));
    // Two circles with their planes, and the seam.
    EXPECT_EQ(Export({cylinder}, Options(2, true)),
              (std::map<int32_t, int>{{100, 2}, {102, 3}, {110, 1}, {124, 2}, {410, 1}}));
}

TEST_F(ExportDriver, ABodyThatGivesNothingIsNamedAndTheOthersAreWritten) {
    PK_BODY_t block = PK_ENTITY_null;
    Check(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &kTilted, &block));
    // The block's faces cannot be asked, so no B-rep can be written of it.
    IGES_OPTIONS brep = Options();
    // Chooses the B-rep road, which has to ask for the body's faces and so meets the error
    // injected below.
    brep.facesAsTrimmedSurfaces = 0;
    // Injected once, so it hits the block. The wire body after it has no use for faces and is
    // written, although the call as a whole answers with kExportBodiesLeftOut.
    PK_TEST_inject_error("PK_BODY_ask_faces", PK_ERROR_bad_value, 1);
    EXPECT_EQ(Export({block, LineBody(0.01)}, brep, kExportBodiesLeftOut),
              (std::map<int32_t, int>{{102, 1}, {110, 1}, {410, 1}}));
}

TEST_F(ExportDriver, WithoutTheHealingLibraryNothingIsWritten) {
    testing::TempDir empty;
    const std::string target = dir.file("never.igs");
    IGES_OPTIONS options = Options();
    const PK_BODY_t body = LineBody(0.01);
    // The library is looked for in an empty folder. The refusal must come before any body is used
    // up, hence the check below that the body still lives.
    EXPECT_EQ(ExportIgesWithLibraryIn(empty.path().string(), std::u16string(target.begin(), target.end()), 1,
                                      &body, &options),
              kExportNoHealingLibrary);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(Alive(body));
}

TEST_F(ExportDriver, AnIgesPathThatCannotBeWrittenGivesAnErrorAndNoFile) {
    // A regular file standing where the second case needs a folder.
    testing::WriteFile(dir.path() / "plain", "a file, not a folder");
    fs::create_directory(dir.path() / "folder");
    // These fail for different reasons: no parent, a parent that is a file, a target that is
    // itself a folder, a place where no file can be created, and an empty path.
    const std::pair<const char*, std::string> cases[] = {
        {"missing folder", dir.file("missing/out.igs")},
        {"under a regular file", dir.file("plain/out.igs")},
        {"a folder", dir.file("folder")},
        {"a read-only folder", "/proc/out.igs"},
        {"no path at all", ""},
    };
    for (const auto& [name, target] : cases) {
        SCOPED_TRACE(name);
        IGES_OPTIONS options = Options();
        const PK_BODY_t body = LineBody(0.01);
        EXPECT_EQ(ExportIges(std::u16string(target.begin(), target.end()), 1, &body, &options),
                  kExportFileNotWritten);
        // The folder given as a target must be neither replaced by a file nor have one put inside
        // it.
        EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
        EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    }
    // Nothing beside the targets either: no temporary file left behind.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder", "plain"}));
}

} // namespace
} // namespace iges

namespace iges {
namespace {

// A square sheet of side 0.1 m with two round holes of radius 0.01 m: one face of three loops.
PK_BODY_t PlateWithTwoHoles() {
    // The centres are 0.04 apart and the radii add up to 0.02, so the holes clear each other and
    // the plate's border by 0.02 and the face keeps three separate loops.
    return testing::PlateWithHoles({{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, {{0, 0, 0.1, 0.1}},
                                   {{0.03, 0.05, 0.01}, {0.07, 0.05, 0.01}});
}

// The colour goes on as the modeller's own colour attribute, three doubles from 0 to 1. The file
// holds them as percentages, so 0.5 becomes 50.
void SetColour(PK_ENTITY_t owner, std::array<double, 3> rgb) {
    PK_ATTDEF_t colour = PK_ENTITY_null;
    Check(PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour));
    PK_ATTRIB_t attrib = PK_ENTITY_null;
    Check(PK_ATTRIB_create_empty(owner, colour, &attrib));
    Check(PK_ATTRIB_set_doubles(attrib, 0, 3, rgb.data()));
}

// For sheet bodies the amount the modeller returns is their area. The list must hold no null tags.
double AreaOf(const std::vector<PK_BODY_t>& bodies) {
    double area = 0.0, periphery = 0.0;
    PK_TOPOL_eval_mass_props_o_t options;
    Check(PK_TOPOL_eval_mass_props(static_cast<int>(bodies.size()), bodies.data(), 0.99, &options, &area,
                                   &periphery));
    return area;
}

// Each 144 of the store imported back, in metres.
std::vector<PK_BODY_t> ImportTrimmedSurfaces() {
    // UnitScale is shared with the export, which needs the opposite factor of 1000, so the caller
    // has to set it back before exporting again. A failed import stays in the list as a null tag
    // for the caller to count.
    UnitScale = 0.001;
    std::vector<PK_BODY_t> bodies;
    for (int32_t de = 1; de < GetEntityCount(); de += 2)
        if (cIGES000* e = GetEntity(de); e && e->GetType() == 144)
            bodies.push_back(ImportTrimmedSurface(e));
    return bodies;
}

TEST_F(ExportDriver, FacesBecomeTrimmedSurfacesThatImportBackToTheSameArea) {
    struct Case {
        const char* name;
        PK_BODY_t body;
        std::map<int32_t, int> types;
        double area;
    };
    PK_BODY_t block = PK_ENTITY_null;
    Check(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &kTilted, &block));
    // A block has 6 faces of 4 edges, hence 24 curves and one 102 and 142 for each face's single
    // loop. The plate's one face has three loops, with 4 sides and 2 circles making 6 curves. The
    // block's area is 2 * (0.0002 + 0.0006 + 0.0003) = 0.0022 m².
    const Case cases[] = {
        {"a block",
         block,
         {{102, 6}, {126, 24}, {128, 6}, {142, 6}, {144, 6}, {410, 1}},
         2 * (0.01 * 0.02 + 0.02 * 0.03 + 0.01 * 0.03)},
        {"a plate with two holes",
         PlateWithTwoHoles(),
         {{102, 3}, {126, 6}, {128, 1}, {142, 3}, {144, 1}, {410, 1}},
         0.01 - 2 * std::numbers::pi * 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.body, PK_ENTITY_null);
        EXPECT_EQ(Export({c.body}, Options()), c.types);
        std::vector<PK_BODY_t> back = ImportTrimmedSurfaces();
        // Counted before they are erased: a face that failed to import has to fail the test, and
        // the null tags must be gone before the area is asked for.
        EXPECT_EQ(std::count(back.begin(), back.end(), PK_ENTITY_null), 0);
        std::erase(back, PK_ENTITY_null);
        EXPECT_NEAR(AreaOf(back), c.area, 1e-4 * c.area);
        // Back to metres to millimetres for the next case, after ImportTrimmedSurfaces set the
        // inverse.
        UnitScale = 1000;
    }
}

// Faces of one colour share one 314; a colour off in the last bit has its own; a 144 points at its 314.
TEST_F(ExportDriver, FacesOfOneColourShareOneColourDefinition) {
    PK_BODY_t block = PK_ENTITY_null;
    Check(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &kTilted, &block));
    int n = 0;
    PK_FACE_t* faces = nullptr;
    Check(PK_BODY_ask_faces(block, &n, &faces));
    // The nearest double below 1, so the first face's colour differs from the others' by the least
    // amount possible.
    const double off = std::nextafter(1.0, 0.0);
    for (int i = 0; i < n; ++i)
        SetColour(faces[i], {0.5, 0.25, i == 0 ? off : 1.0});
    PK_MEMORY_free(faces);
    EXPECT_EQ(Export({block}, Options())[314], 2);
    std::map<int32_t, int> colours;
    for (int32_t de = 1; de < GetEntityCount(); de += 2)
        if (cIGES000* e = GetEntity(de); e && e->GetType() == 144)
            ++colours[e->color];
    ASSERT_EQ(colours.size(), 2u);
    std::vector<int> counts;
    for (const auto& [colour, count] : colours) {
        ASSERT_LT(colour, 0);
        const auto& definition = As<cIGES314>(-colour);
        EXPECT_EQ(definition.CC1, 50);
        EXPECT_EQ(definition.CC2, 25);
        EXPECT_NEAR(definition.CC3, 100, 1e-9); // the file's precision hides the last bit
        counts.push_back(count);
    }
    // The map is ordered by directory number, which depends on which colour was written first;
    // sorting makes the expected 1 and 5 of the six faces independent of that.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{1, 5}));
}

} // namespace
} // namespace iges
