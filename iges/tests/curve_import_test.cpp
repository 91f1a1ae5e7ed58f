// The import's curve converters, geometry helpers, colours and parts on small hand-written files.
#include "entities/curves.h"
#include "iges_reader.h"
#include "iges_text.h"
#include "import/colour_and_parts.h"
#include "import/curve_import.h"
#include "import/geometry_helpers.h"
#include "import/import_state.h"
#include "import/wire_bodies.h"
#include "import_fixture.h"
#include "parasolid_session.h"

#include <modeller/pk.h>
#include <modeller/pk_test.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace iges {
namespace {

using testing::ClassOf;
using testing::ExpectPoint;
using testing::IgesText;
using testing::Square;

constexpr double kPi = std::numbers::pi;

using CurveImport = testing::ImportFixture;

// A failed query is recorded and the test goes on. The starting value of -1 is no possible length,
// so if the query leaves it unset, the caller's comparison fails too.
double Length(PK_CURVE_t curve, double t0, double t1) {
    double length = -1;
    EXPECT_EQ(PK_CURVE_find_length(curve, {{t0, t1}}, &length), PK_ERROR_no_errors);
    return length;
}

// The total length of a body's edges.
double BodyLength(PK_BODY_t body, int* edgeCount = nullptr) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    EXPECT_EQ(PK_BODY_ask_edges(body, &n, &edges), PK_ERROR_no_errors);
    double total = 0;
    for (int i = 0; i < n; ++i) {
        // Each edge is measured over its own interval, because the curve beneath it, such as an
        // unbounded line or a full circle, can run well past the edge.
        PK_INTERVAL_t interval;
        PK_CURVE_t curve = PK_ENTITY_null;
        PK_EDGE_find_interval(edges[i], &interval);
        PK_EDGE_ask_curve(edges[i], &curve);
        total += Length(curve, interval.value[0], interval.value[1]);
    }
    // The edge array is allocated by the modeller for the caller, who has to give it back. The
    // edges themselves stay in the body.
    PK_MEMORY_free(edges);
    if (edgeCount)
        *edgeCount = n;
    return total;
}

TEST(ImportGeometryHelpers, KnotsCompressToDistinctValuesWithTheLastMembersValue) {
    struct Case {
        std::vector<double> knots;
        std::vector<double> distinct;
        std::vector<int> multiplicities;
    };
    // A run of knots closer than the tolerance becomes one knot carrying the value of the run's
    // last member. In the second case 0 and 0.00000005 merge into 0.00000005 with multiplicity 2,
    // while 1 stays single. The multiplicities add up to the number of knots put in: 8, 3, 4 and
    // 0.
    const Case cases[] = {
        {{0, 0, 0, 0, 1, 1, 1, 1}, {0, 1}, {4, 4}},
        {{0, 0.00000005, 1}, {0.00000005, 1}, {2, 1}},
        {{0, 0.5, 0.5, 1}, {0, 0.5, 1}, {1, 2, 1}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        const CompressedKnots k = CompressKnots(c.knots);
        // Compared exactly, without a tolerance: the kept value has to be one of the input knots.
        // An average of the merged pair would give 0.000000025 and fail here.
        EXPECT_EQ(k.knots, c.distinct);
        EXPECT_EQ(k.multiplicities, c.multiplicities);
    }
    // The bound itself is outside: 1 and 1.5 differ by exactly 0.5, which doubles hold without
    // rounding, so a tolerance of 0.5 rejects them, while a difference of 0.4 passes.
    EXPECT_FALSE(IsWithinTolerance(1, 1.5, 0.5));
    EXPECT_TRUE(IsWithinTolerance(1, 1.4, 0.5));
    EXPECT_DOUBLE_EQ(DegToRad(180), kPi);
}

TEST(ImportGeometryHelpers, UnitsCodesGiveTheirMetreFactor) {
    // Codes outside 1 to 11 (here 0, 12 and -2) fall back to a factor of 1, the same as codes 3
    // and 6, so an unknown unit leaves coordinates unscaled instead of failing the import.
    const std::pair<int, double> cases[] = {
        {1, 0.0254},  {2, 0.001}, {3, 1},     {4, 0.3048},   {5, 1609.344}, {6, 1},  {7, 1000},
        {8, 2.54e-5}, {9, 1e-6},  {10, 0.01}, {11, 2.54e-8}, {0, 1},        {12, 1}, {-2, 1}};
    for (const auto& [code, scale] : cases)
        EXPECT_DOUBLE_EQ(UnitScaleForCode(code), scale) << "code " << code;
}

TEST(ImportGeometryHelpers, SewingWidthsRiseByTensBelowTheTolerance) {
    // Widths start at 1e-7 and grow tenfold while they stay strictly below the tolerance. A
    // tolerance of 1e-7 therefore gives none, and 0.001 stops at 1e-4. The list is also capped at
    // 0.1: with a tolerance of 5 the next step, 1, would still be below it but is not offered.
    const std::pair<double, std::vector<double>> cases[] = {
        {0.001, {1e-7, 1e-6, 1e-5, 1e-4}},
        {0, {}},
        {1e-8, {}},
        {1e-7, {}},
        {5, {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1}},
        {2e-6, {1e-7, 1e-6}},
    };
    for (const auto& [tolerance, widths] : cases) {
        const std::vector<double> got = SewGapWidths(tolerance);
        // This has to stop the test on a mismatch, since the loop below indexes the expected list
        // by the size of the result.
        ASSERT_EQ(got.size(), widths.size()) << tolerance;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], widths[i]);
    }
}

TEST_F(CurveImport, MatricesMoveByTheirTranslationInMetres) {
    IgesText t;
    // The record lists the matrix row by row, three rotation terms followed by that row's
    // translation, so the 10 is a shift along x. Only the translation is a length: 10 mm becomes
    // 0.01 m, while the rotation terms carry no unit.
    const int m = t.Entity(124, "124,1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.;");
    Load(t);
    const PK_TRANSF_t transf = BuildTransformMatrix(m);
    ASSERT_NE(transf, PK_ENTITY_null);
    PK_TRANSF_sf_t sf;
    ASSERT_EQ(PK_TRANSF_ask(transf, &sf), PK_ERROR_no_errors);
    EXPECT_NEAR(sf.matrix[0][3], 0.01, 1e-12);
    EXPECT_EQ(BuildTransformMatrix(m + 2), PK_ENTITY_null); // names no entity

    // Geometry copied as it is, moved by the entity's matrix, or not at all for a bad pointer.
    const PK_POINT_sf_t origin{{{0, 0, 0}}};
    PK_POINT_t point = PK_ENTITY_null;
    ASSERT_EQ(PK_POINT_create(&origin, &point), PK_ERROR_no_errors);
    // This entity never enters the store. Only its matrix pointer matters to the copy.
    cIGES000 entity(0);
    // A matrix pointer of 0 means that there is no matrix. The result is still a new point at the
    // same place, not the point passed in.
    for (const auto& [matrix, x] : {std::pair{0, 0.0}, {m, 0.01}}) {
        entity.transformMatrix = matrix;
        const PK_GEOM_t copy = CopyTransformedGeometry(entity, point);
        ASSERT_NE(copy, PK_ENTITY_null);
        EXPECT_NE(copy, point);
        PK_POINT_sf_t sf;
        ASSERT_EQ(PK_POINT_ask(copy, &sf), PK_ERROR_no_errors);
        EXPECT_NEAR(sf.position.coord[0], x, 1e-12);
    }
    // A pointer that resolves to nothing is an error, unlike 0, so no copy is made rather than an
    // unmoved one that would sit in the wrong place.
    entity.transformMatrix = m + 2;
    EXPECT_EQ(CopyTransformedGeometry(entity, point), PK_ENTITY_null);

    OwnedAggr reals;
    // The leading 9 lies before the point and must be ignored. Reading from index 1 takes 1, 2, 3.
    // Reading from index 2 would need an element at index 4, and the list ends at 3.
    for (double v : {9.0, 1.0, 2.0, 3.0})
        AppendToAggr(reals, aggr_code::kReal, v);
    PK_POINT_sf_t scaled;
    ASSERT_EQ(PK_POINT_ask(CreateScaledPoint(reals, 1), &scaled), PK_ERROR_no_errors);
    ExpectPoint(scaled.position, 0.001, 0.002, 0.003);
    EXPECT_EQ(CreateScaledPoint(reals, 2), PK_ENTITY_null); // runs off the end
}

// Arcs of radius 1 mm about the origin, in the plane z = 0 unless the matrix moves them.
struct ArcCase {
    const char* what;
    // Degrees, turned into start and end points on the unit circle when the record is written. The
    // file itself holds points, not angles.
    double startDeg, endDeg;
    const char* matrix; // a 124 record, or null
    double arcRad;      // the arc's angle as the file describes it
    // Selects the expected result: a circle with no tag kept on the entity, or a B-curve whose tag
    // is kept in convertedTag.
    bool wholeCircle;
};

TEST_F(CurveImport, ArcsComeOutAsTheFileDescribesThem) {
    // An arc runs counterclockwise from start to end, passing through zero if it must: 170 to 10
    // degrees is 360 - 160 = 200 degrees, and 240 to 0 is 120. Coinciding ends mean the full turn,
    // not an empty arc. The mirror negates x, and the turn carries y onto z and shifts by 5 mm
    // along x. Neither changes a length.
    const ArcCase cases[] = {
        {"quarter", 0, 90, nullptr, kPi / 2, false},
        {"end angle below the start", 170, 10, nullptr, 2 * kPi - 160 * kPi / 180, false},
        {"end angle at zero", 240, 0, nullptr, 120 * kPi / 180, false},
        {"start and end coincide", 30, 30, nullptr, 2 * kPi, true},
        {"under a mirror", 0, 90, "124,-1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.;", kPi / 2, false},
        {"under a turn", 10, 100, "124,1.,0.,0.,5.,0.,0.,-1.,0.,0.,1.,0.,0.;", kPi / 2, false},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        IgesText t;
        // The matrix is written first because the arc's record needs its entity number.
        const int m = c.matrix ? t.Entity(124, c.matrix) : 0;
        char record[200];
        const double a = c.startDeg * kPi / 180, b = c.endDeg * kPi / 180;
        // Seventeen significant digits carry a double through text unchanged, so both ends stay at
        // radius 1 to within rounding and the 30 to 30 case yields identical start and end points.
        std::snprintf(record, sizeof record, "100,0.,0.,0.,%.17g,%.17g,%.17g,%.17g;", std::cos(a),
                      std::sin(a), std::cos(b), std::sin(b));
        const int de = t.Entity(100, record, 0, m);
        Load(t);
        auto* arc = static_cast<cIGES100*>(GetEntity(de));
        CurveConversionContext context;
        const PK_CURVE_t curve = ConvertCurve(arc, context, false);
        ASSERT_NE(curve, PK_ENTITY_null);
        // With a radius of 1 mm the length in metres is the angle in radians times 0.001, so the
        // quarter arc measures about 0.00157.
        EXPECT_NEAR(Length(curve, context.t0, context.t1), c.arcRad * 0.001, 1e-9);
        EXPECT_EQ(ClassOf(curve), c.wholeCircle ? PK_CLASS_circle : PK_CLASS_bcurve);
        EXPECT_EQ(arc->convertedTag, c.wholeCircle ? 0 : curve);
        if (!c.wholeCircle) {
            const IgesPoint s = arc->GetStart(), e = arc->GetEnd();
            ExpectPoint(context.start, s.x * 0.001, s.y * 0.001, s.z * 0.001);
            ExpectPoint(context.end, e.x * 0.001, e.y * 0.001, e.z * 0.001);
        }
        // The exact circle runs over the same arc.
        CurveConversionContext exact;
        const PK_CURVE_t circle = ConvertExactCurve(arc, exact);
        ASSERT_NE(circle, PK_ENTITY_null);
        EXPECT_EQ(ClassOf(circle), PK_CLASS_circle);
        EXPECT_NEAR(Length(circle, exact.t0, exact.t1), c.arcRad * 0.001, 1e-9);
        // The entity store outlives the pass, so it is emptied before the next case loads its own
        // file.
        DeleteAllEntities(GetEntityCount());
    }
}

TEST_F(CurveImport, AnArcWhoseAxisIsNotPerpendicularGetsASubstituteReference) {
    IgesText t;
    // The Z column (0.6, 0, 0.8) is not perpendicular to the X column (1, 0, 0).
    const int m = t.Entity(124, "124,1.,0.,0.6,0.,0.,1.,0.,0.,0.,0.,0.8,0.;");
    const int de = t.Entity(100, "100,0.,0.,0.,1.,0.,0.,1.;", 0, m);
    Load(t);
    CurveConversionContext context;
    const PK_CURVE_t curve = ConvertCurve(GetEntity(de), context, false);
    ASSERT_NE(curve, PK_ENTITY_null);
    // ConvertCurve still delivers a curve for the skewed matrix, so the arc is not lost. Only its
    // class and a rising parameter range are checked, because a skewed circle has no radius to
    // compare with.
    EXPECT_EQ(ClassOf(curve), PK_CLASS_bcurve);
    EXPECT_GT(context.t1, context.t0);
    // No exact circle follows a matrix that is not a rigid motion.
    CurveConversionContext exact;
    EXPECT_EQ(ConvertExactCurve(GetEntity(de), exact), PK_ENTITY_null);
}

TEST_F(CurveImport, LinesScaleAndInASurfaceContextBecomeTwoDimensional) {
    IgesText t;
    const int line = t.Entity(110, "110,0.,0.,0.,100.,0.,0.;");
    const int point = t.Entity(110, "110,1.,2.,3.,1.,2.,3.;");
    Load(t);
    CurveConversionContext context;
    const PK_CURVE_t plain = ConvertCurve(GetEntity(line), context, false);
    ASSERT_NE(plain, PK_ENTITY_null);
    EXPECT_EQ(ClassOf(plain), PK_CLASS_line);
    // A line's parameter is distance along it, so 100 mm in the file gives a range 0.1 long.
    EXPECT_NEAR(context.t1 - context.t0, 0.1, 1e-12);
    ExpectPoint(context.end, 0.1, 0, 0);

    const PK_PLANE_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    ASSERT_EQ(PK_PLANE_create(&sf, &plane), PK_ERROR_no_errors);
    CurveConversionContext onSurface;
    // Both fields matter together: the flag says the curve's coordinates are (u, v), and the
    // surface is the one those parameters belong to.
    onSurface.surface = plane;
    onSurface.inParameterSpace = 1;
    const PK_CURVE_t flat = ConvertCurve(GetEntity(line), onSurface, true);
    ASSERT_NE(flat, PK_ENTITY_null);
    PK_BCURVE_sf_t bsf;
    ASSERT_EQ(PK_BCURVE_ask(flat, &bsf), PK_ERROR_no_errors);
    EXPECT_EQ(bsf.vertex_dim, 2);
    // With two numbers per pole, index 2 is the u of the second pole, the file's 100 exactly.
    // Multiplying by the unit factor would give 0.1 and place the curve wrongly on the surface.
    EXPECT_EQ(bsf.vertex[2], 100.0); // (u, v) are not scaled
    // PK_BCURVE_ask allocates the pole, knot and multiplicity arrays separately, so each needs its
    // own free.
    PK_MEMORY_free(bsf.vertex);
    PK_MEMORY_free(bsf.knot);
    PK_MEMORY_free(bsf.knot_mult);

    CurveConversionContext untouched;
    // A marker value: a converter that wrote its range before noticing the zero-length line would
    // overwrite it.
    untouched.t0 = 7;
    EXPECT_EQ(ConvertCurve(GetEntity(point), untouched, true), PK_ENTITY_null);
    EXPECT_EQ(untouched.t0, 7); // a failed conversion leaves the context as it was
}

TEST_F(CurveImport, BadCurvesGiveNothing) {
    // Values no file can carry (the reader refuses them) are put in after reading.
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::string record;
        // Left empty for records that are already bad as written. Otherwise it edits the loaded
        // entity in place before conversion.
        std::function<void(cIGES000&)> spoil;
    };
    // The knots 0, 0, 2, 1, 3, 3 fall from 2 to 1. The next record announces four poles but
    // carries nine coordinates where twelve are needed. The last spline has its two breakpoints
    // both at 1, so its only segment has no width.
    const Case cases[] = {
        {"zero radius", "100,0.,1.,1.,1.,1.,1.,1.;", {}},
        {"infinite centre", "100,0.,0.,0.,1.,0.,0.,1.;",
         [&](cIGES000& e) { static_cast<cIGES100&>(e).X1 = inf; }},
        {"not-a-number start", "100,0.,0.,0.,1.,0.,0.,1.;",
         [&](cIGES000& e) { static_cast<cIGES100&>(e).Y2 = nan; }},
        {"infinite line end", "110,0.,0.,0.,1.,0.,0.;",
         [&](cIGES000& e) { static_cast<cIGES110&>(e).X2 = inf; }},
        {"knots not increasing",
         "126,3,1,0,0,1,0,0.,0.,2.,1.,3.,3.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,2.,0.,0.,3.,0.,0.,0.,1.;",
         {}},
        {"poles short of the degree",
         "126,3,1,0,0,1,0,0.,0.,1.,2.,3.,3.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,2.,0.,0.;",
         {}},
        {"spline without breakpoint interval", "112,3,1,3,1,1.,1.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IgesText t;
        // The entity type is read from the record itself: atoi stops at the first comma, so
        // "126,3,1" gives 126.
        const int de = t.Entity(std::atoi(c.record.c_str()), c.record);
        Load(t);
        if (c.spoil)
            c.spoil(*GetEntity(de));
        CurveConversionContext context;
        EXPECT_EQ(ConvertCurve(GetEntity(de), context, false), PK_ENTITY_null);
        // The wire route must refuse as well. It has its own fallbacks for curves that
        // ConvertCurve rejects, and none of them may turn these records into a body.
        EXPECT_EQ(ImportCurveAsWireBody(GetEntity(de)), PK_ENTITY_null);
        DeleteAllEntities(GetEntityCount());
    }
}

TEST_F(CurveImport, BSplinesCloseOnMeetingPolesAndFlattenInParameterSpace) {
    IgesText t;
    // A closed quadratic through four poles whose first and last meet, PROP2 0.
    const int loop =
        t.Entity(126, "126,3,2,0,0,1,0,0.,0.,0.,1.,2.,2.,2.,1.,1.,1.,1.,0.,0.,0.,4.,0.,0.,4.,4.,0.,"
                      "0.,0.,0.,0.,2.;");
    // A rational quadratic arc, as a parameter-space curve.
    const int rational =
        t.Entity(126, "126,2,2,0,0,0,0,0.,0.,0.,1.,1.,1.,1.,0.70710678118654757,1.,1.,0.,0.,1.,"
                      "1.,0.,0.,1.,0.,0.,1.;");
    Load(t);
    CurveConversionContext context;
    const PK_CURVE_t closed = ConvertCurve(GetEntity(loop), context, false);
    ASSERT_NE(closed, PK_ENTITY_null);
    // Start and end must be the same point, which shows that meeting poles are enough to close the
    // curve even though the file's flag says it is open.
    ExpectPoint(context.start, context.end.coord[0], context.end.coord[1], context.end.coord[2]);
    EXPECT_NEAR(context.end.coord[0], 0.0, 1e-12);

    CurveConversionContext parameterSpace;
    parameterSpace.inParameterSpace = 1;
    // No surface is given here. The flag alone is enough for a B-spline to be flattened and left
    // unscaled.
    parameterSpace.surface = 0;
    const PK_CURVE_t flat = ConvertCurve(GetEntity(rational), parameterSpace, false);
    ASSERT_NE(flat, PK_ENTITY_null);
    PK_BCURVE_sf_t sf;
    ASSERT_EQ(PK_BCURVE_ask(flat, &sf), PK_ERROR_no_errors);
    EXPECT_EQ(sf.vertex_dim, 3); // x w, y w, w
    EXPECT_TRUE(sf.is_rational);
    // Each pole takes three values, so the second begins at index 3 with its weight at index 5.
    // The stored x is already multiplied by the weight of about 0.707, and dividing by that weight
    // recovers the 1 from the file.
    EXPECT_NEAR(sf.vertex[3] / sf.vertex[5], 1.0, 1e-12); // the middle pole (1, 1), unscaled
    PK_MEMORY_free(sf.vertex);
    PK_MEMORY_free(sf.knot);
    PK_MEMORY_free(sf.knot_mult);
}

TEST_F(CurveImport, ExactBSplinesRunOverTheFilesRangeOnlyWhereItLiesOnTheCurve) {
    struct Case {
        const char* range; // V0, V1 of a cubic Bezier over [0, 2]
        double t0, t1;
    };
    // The range is taken whole or not at all, never clipped: -1 to 1 overlaps the curve between 0
    // and 1, yet the result is the full 0 to 2. A range equal to the curve's own is accepted.
    const Case cases[] = {
        {"0.5,1.5", 0.5, 1.5}, {"0.,2.", 0, 2}, {"1.5,0.5", 0, 2}, // not increasing
        {"1.,1.", 0, 2},                                           // empty
        {"-1.,1.", 0, 2},                                          // starts before the curve
        {"0.5,3.", 0, 2},                                          // ends after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        IgesText t;
        const int de =
            t.Entity(126, std::string("126,3,3,0,0,1,0,0.,0.,0.,0.,2.,2.,2.,2.,1.,1.,1.,1.,0.,0.,0.,1.,"
                                      "1.,0.,2.,1.,0.,3.,0.,0.,") +
                              c.range + ",0.,0.,1.;");
        Load(t);
        CurveConversionContext context;
        const PK_CURVE_t curve = ConvertExactCurve(GetEntity(de), context);
        ASSERT_NE(curve, PK_ENTITY_null);
        EXPECT_DOUBLE_EQ(context.t0, c.t0);
        EXPECT_DOUBLE_EQ(context.t1, c.t1);
        DeleteAllEntities(GetEntityCount());
    }
}

TEST_F(CurveImport, RefusedBSplinesAreCutAtKnotsOfFullMultiplicity) {
    IgesText t;
    // Degree 1 with the inner knot 1 twice: two lines of 1 mm, (0,0)-(1,0) and (1,0)-(1,1).
    const int cut =
        t.Entity(126, "126,3,1,0,0,1,0,0.,0.,1.,1.,2.,2.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,1.,0.,0.,1.,1.,"
                      "0.,0.,2.;");
    // End knots three times at degree 1: the outer poles shape nothing.
    const int ends =
        t.Entity(126, "126,3,1,0,0,1,0,0.,0.,0.,1.,1.,1.,1.,1.,1.,1.,9.,9.,9.,0.,0.,0.,2.,0.,0.,9.,9.,"
                      "9.,0.,1.;");
    // The same with knots that still fall after the ends are mended: nothing, not a curve of 0.
    const int hopeless =
        t.Entity(126, "126,4,1,0,0,1,0,0.,0.,0.,2.,1.,1.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,2.,0.,"
                      "0.,3.,0.,0.,4.,0.,0.,0.,1.;");
    const int whole = t.Entity(126, "126,1,1,0,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,0.,1.;");
    Load(t);
    CurveConversionContext context;
    // The direct conversion has to fail first: CreateBCurveFromEntity serves only curves that the
    // modeller refuses whole, as the last check of this test shows.
    EXPECT_EQ(ConvertCurve(GetEntity(cut), context, false), PK_ENTITY_null);
    // One vector serves all the calls. Each call replaces its contents, and a failed one leaves it
    // empty, so pieces of an earlier curve never mix with later ones.
    std::vector<PK_CURVE_t> pieces;
    ASSERT_TRUE(CreateBCurveFromEntity(GetEntity(cut), pieces, context));
    ASSERT_EQ(pieces.size(), 2u);
    int edges = 0;
    // The wire import reaches the same cut by itself: one B-spline entity becomes a body with two
    // edges of 1 mm each.
    const PK_BODY_t wire = ImportCurveAsWireBody(GetEntity(cut));
    ASSERT_NE(wire, PK_ENTITY_null);
    EXPECT_NEAR(BodyLength(wire, &edges), 0.002, 1e-9);
    EXPECT_EQ(edges, 2);

    ASSERT_TRUE(CreateBCurveFromEntity(GetEntity(ends), pieces, context));
    ASSERT_EQ(pieces.size(), 1u);
    PK_INTERVAL_t interval;
    ASSERT_EQ(PK_CURVE_ask_interval(pieces[0], &interval), PK_ERROR_no_errors);
    // Only the stretch between the inner poles (0, 0, 0) and (2, 0, 0) remains, which is 2 mm. Had
    // the outer poles at (9, 9, 9) counted, the curve would be far longer.
    EXPECT_NEAR(Length(pieces[0], interval.value[0], interval.value[1]), 0.002, 1e-12);

    EXPECT_FALSE(CreateBCurveFromEntity(GetEntity(hopeless), pieces, context));
    EXPECT_TRUE(pieces.empty());
    // A curve the modeller takes whole is not this road's.
    EXPECT_FALSE(CreateBCurveFromEntity(GetEntity(whole), pieces, context));
    EXPECT_TRUE(pieces.empty());
}

TEST_F(CurveImport, ParametricSplinesRunOverTheirBreakpointsAndUnderTheirMatrix) {
    for (int ctype : {3, 5}) {
        SCOPED_TRACE(ctype);
        IgesText t;
        const int m = t.Entity(124, "124,1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.;");
        // Three straight segments over breakpoints 0, 2, 3, 7: x runs from 0 to 7.
        const std::string record = "112," + std::to_string(ctype) +
                                   ",1,3,3,0.,2.,3.,7.,"
                                   "0.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,"
                                   "2.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,"
                                   "3.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,"
                                   "7.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.;";
        // Each segment row holds four coefficients for x, then y, then z, in powers of the
        // distance from that segment's own breakpoint. The second row's x is 2 + s for s from 0 to
        // 1, so it starts where the first ended. The fourth row holds the values at the end of the
        // spline, not another segment.
        const int de = t.Entity(112, record, 0, m);
        Load(t);
        CurveConversionContext context;
        const PK_CURVE_t curve = ConvertCurve(GetEntity(de), context, false);
        ASSERT_NE(curve, PK_ENTITY_null);
        EXPECT_EQ(GetEntity(de)->convertedTag, curve);
        EXPECT_NEAR(Length(curve, context.t0, context.t1), 0.007, 1e-12);
        // The matrix adds 10 mm along x, so the 0 to 7 mm run lies between 10 and 17 mm, with its
        // length unchanged.
        ExpectPoint(context.start, 0.010, 0, 0);
        ExpectPoint(context.end, 0.017, 0, 0);
        DeleteAllEntities(GetEntityCount());
    }
}

TEST_F(CurveImport, ConicsAreExactEllipsesWithTheMajorAxisFirst) {
    IgesText t;
    // x^2 + 4 y^2 = 4 and 4 x^2 + y^2 = 4, each from (2, 0) or (1, 0) half way round.
    const int wide = t.Entity(104, "104,1.,0.,4.,0.,0.,-4.,0.,2.,0.,-2.,0.;");
    const int tall = t.Entity(104, "104,4.,0.,1.,0.,0.,-4.,0.,1.,0.,-1.,0.;");
    // The second coefficient multiplies x y. Being non-zero, it turns the ellipse's axes away from
    // x and y, and the exact conversion declines such a conic.
    const int tilted = t.Entity(104, "104,1.,1.,4.,0.,0.,-4.,0.,2.,0.,-2.,0.;");
    Load(t);
    // The last value is the coordinate along which the major axis lies. For 4 x^2 + y^2 = 4 the
    // half-axes are 1 along x and 2 along y, so the reference direction must be y.
    for (const auto& [de, major, ref] : {std::tuple{wide, 0.002, 0}, std::tuple{tall, 0.002, 1}}) {
        CurveConversionContext context;
        const PK_CURVE_t ellipse = ConvertExactCurve(GetEntity(de), context);
        ASSERT_NE(ellipse, PK_ENTITY_null);
        PK_ELLIPSE_sf_t sf;
        ASSERT_EQ(PK_ELLIPSE_ask(ellipse, &sf), PK_ERROR_no_errors);
        EXPECT_NEAR(sf.R1, major, 1e-12);
        EXPECT_NEAR(sf.R2, 0.001, 1e-12);
        // The axis may point either way along its line, so the sign is ignored.
        EXPECT_NEAR(std::fabs(sf.basis_set.ref_direction.coord[ref]), 1.0, 1e-12);
        // The parameter is an angle, so half way round spans pi for both ellipses, whichever axis
        // the start point lies on.
        EXPECT_NEAR(context.t1 - context.t0, kPi, 1e-9);
    }
    CurveConversionContext context;
    EXPECT_EQ(ConvertExactCurve(GetEntity(tilted), context), PK_ENTITY_null);
    EXPECT_EQ(ConvertCurve(GetEntity(wide), context, false), PK_ENTITY_null); // not a ConvertCurve type
}

TEST_F(CurveImport, PolylinesBecomeOneCurvePerSegment) {
    IgesText t;
    const int m = t.Entity(124, "124,1.,0.,0.,5.,0.,1.,0.,0.,0.,0.,1.,0.;");
    const int triples = t.Entity(106, "106,2,3,0.,0.,0.,1.,0.,0.,1.,1.,0.;", 12, m);
    // Pairs share one z, written before the points: 2 here, followed by (0, 0), (1, 0), (1, 1).
    const int pairs = t.Entity(106, "106,1,3,2.,0.,0.,1.,0.,1.,1.;", 11);
    // The first two points coincide. That segment has no length and is dropped, which leaves one
    // curve from three points.
    const int repeated = t.Entity(106, "106,2,3,0.,0.,0.,0.,0.,0.,1.,0.,0.;", 12);
    const int vectors = t.Entity(106, "106,3,2,0.,0.,0.,0.,0.,1.,1.,0.,0.,0.,0.,1.;", 0);
    Load(t);
    // Taken before any conversion, so that a later difference reveals helper entities left in the
    // store.
    const int32_t count = GetEntityCount();
    CurveConversionContext model;
    std::vector<CopiousDataCurve> curves = MakeCopiousDataCurves(GetEntity(triples), kModelSpace, model);
    ASSERT_EQ(curves.size(), 2u);
    ExpectPoint(curves[0].start, 0.005, 0, 0); // moved by the polyline's matrix
    ExpectPoint(curves[1].end, 0.006, 0.001, 0);
    EXPECT_EQ(GetEntityCount(), count); // no temporary entity stays in the store

    curves = MakeCopiousDataCurves(GetEntity(pairs), kModelSpace, model);
    ASSERT_EQ(curves.size(), 2u);
    ExpectPoint(curves[0].start, 0, 0, 0.002);
    EXPECT_EQ(MakeCopiousDataCurves(GetEntity(repeated), kModelSpace, model).size(), 1u);
    EXPECT_TRUE(MakeCopiousDataCurves(GetEntity(vectors), kModelSpace, model).empty());

    CurveConversionContext parameterSpace;
    parameterSpace.inParameterSpace = 1;
    // Parameter-space curves need a surface to lie on. Without one the result is empty, not a set
    // of curves in model space.
    EXPECT_TRUE(MakeCopiousDataCurves(GetEntity(triples), kModelSpace, parameterSpace).empty());
    const PK_PLANE_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    ASSERT_EQ(PK_PLANE_create(&sf, &plane), PK_ERROR_no_errors);
    parameterSpace.surface = plane;
    curves = MakeCopiousDataCurves(GetEntity(pairs), plane, parameterSpace);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(ClassOf(curves[0].curve), PK_CLASS_spcurve);
    // The plane's origin and axes match those of model space, so (u, v) = (1, 1) lands at (1, 1,
    // 0). The 1 is not scaled to 0.001, and the pairs' common z of 2 plays no part.
    ExpectPoint(curves[1].end, 1, 1, 0); // (u, v) on the plane
    EXPECT_EQ(GetEntityCount(), count);
}

TEST_F(CurveImport, CompositesJoinTheirMembersAndSkipThemselves) {
    IgesText t;
    const int line = t.Entity(110, "110,0.,0.,0.,2.,0.,0.;");
    const int conic = t.Entity(104, "104,1.,0.,1.,0.,0.,-1.,0.,0.,1.,-1.,0.;", 1, 0); // x^2 + y^2 = 1
    const int arc = t.Entity(100, "100,0.,3.,0.,2.,0.,4.,0.;");
    const int composite = t.Entity(102, "102,3," + std::to_string(line) + "," + std::to_string(arc) + "," +
                                            std::to_string(conic) + ";");
    // Entity numbers go 1, 3, 5, 7, 9, so the 9 in this fifth entity names the composite itself.
    // Following it would never end.
    const int selfish = t.Entity(102, "102,2," + std::to_string(line) + ",9;");
    Load(t);
    int edges = 0;
    const PK_BODY_t wire = ImportCurveAsWireBody(GetEntity(composite));
    ASSERT_NE(wire, PK_ENTITY_null);
    // The line gives 2 mm, the half circle of radius 1 from (2, 0) to (4, 0) gives pi mm, and the
    // quarter circle gives pi / 2 mm. The conic does not touch the other two, yet it belongs to
    // the same body.
    EXPECT_NEAR(BodyLength(wire, &edges), 0.002 + kPi * 0.001 + kPi / 2 * 0.001, 1e-9);
    EXPECT_EQ(edges, 3);
    const PK_BODY_t alone = ImportCurveAsWireBody(GetEntity(selfish));
    ASSERT_NE(alone, PK_ENTITY_null);
    EXPECT_NEAR(BodyLength(alone), 0.002, 1e-12);
}

TEST_F(CurveImport, ColoursComeFromTheTableOrTheColourDefinition) {
    IgesText t;
    // The components are percentages, so 100, 50, 0 becomes 1, 0.5, 0.
    const int def = t.Entity(314, "314,100.,50.,0.;");
    const int notColour = t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    Load(t);
    cIGES000 entity(0);
    // Positive numbers index a fixed table, and 9, just past its end, gives black. A negative
    // number is the negated entity number of a colour definition. If it names another kind of
    // entity or none, there is no colour, as for 0.
    const std::pair<int32_t, std::optional<Rgb>> cases[] = {
        {0, std::nullopt},          {1, Rgb{0, 0, 0}},    {2, Rgb{1, 0, 0}}, {3, Rgb{0, 1, 0}},
        {7, Rgb{0, 1, 1}},          {8, Rgb{1, 1, 1}},    {9, Rgb{0, 0, 0}}, {-def, Rgb{1, 0.5, 0}},
        {-notColour, std::nullopt}, {-999, std::nullopt},
    };
    for (const auto& [number, rgb] : cases) {
        entity.color = number;
        EXPECT_EQ(EntityColour(entity), rgb) << number;
    }
    // A wire gets the colour on its edges, a sheet on its faces; both enter the list.
    entity.color = 2;
    BodyList list;
    const PK_BODY_t wire = ImportCurveAsWireBody(GetEntity(notColour));
    AttachColourAttribute(entity, wire, list);
    const PK_PLANE_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    PK_BODY_t sheet = PK_ENTITY_null;
    ASSERT_EQ(PK_PLANE_create(&sf, &plane), PK_ERROR_no_errors);
    ASSERT_EQ(PK_SURF_make_sheet_body(plane, {{0, 0, 1, 1}}, &sheet), PK_ERROR_no_errors);
    AttachColourAttribute(entity, sheet, list);
    EXPECT_EQ(list, (BodyList{wire, sheet}));
    PK_ATTDEF_t colour = PK_ENTITY_null;
    PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour);
    // Takes the modeller's query for edges or faces as an argument, so one helper counts on either
    // kind of owner.
    auto colouredOf = [&](PK_BODY_t body, auto ask) {
        int n = 0, coloured = 0;
        PK_ENTITY_t* owners = nullptr;
        ask(body, &n, &owners);
        for (int i = 0; i < n; ++i) {
            int k = 0;
            PK_ATTRIB_t* attribs = nullptr;
            PK_ENTITY_ask_attribs(owners[i], colour, &k, &attribs);
            // Adds up attributes rather than owners, so an edge or face coloured twice would also
            // show as a wrong count.
            coloured += k;
            PK_MEMORY_free(attribs);
        }
        PK_MEMORY_free(owners);
        return coloured;
    };
    EXPECT_EQ(colouredOf(wire, PK_BODY_ask_edges), 1);
    EXPECT_EQ(colouredOf(sheet, PK_BODY_ask_faces), 1);
    EXPECT_EQ(colouredOf(sheet, PK_BODY_ask_edges), 0);
}

TEST_F(CurveImport, PartsAreSewnWhenAskedAndNeverLoseBodies) {
    IgesPartArray parts;
    // The gap of 0.00005 is below the tolerance of 0.001, so the two squares are joined and the
    // part holds a single body.
    const PK_BODY_t a = Square(0, 1), b = Square(1.00005, 2);
    SewAndAddPart(true, 0.001, {a, b}, nullptr, parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].bodies.size(), 1u);
    EXPECT_EQ(parts[0].name, "");

    // A gap of 2 is too wide to sew. Both bodies are kept, in the order given.
    const PK_BODY_t c = Square(0, 1), d = Square(3, 4);
    SewAndAddPart(true, 0.001, {c, d}, nullptr, parts);
    EXPECT_EQ(parts[1].bodies, (BodyList{c, d}));

    // These squares touch and could be joined, but the first argument turns sewing off, so they
    // remain two bodies.
    const PK_BODY_t e = Square(0, 1), f = Square(1, 2);
    const std::string name = "kept";
    SewAndAddPart(false, 0.001, {e, f}, &name, parts);
    EXPECT_EQ(parts[2].bodies, (BodyList{e, f}));
    EXPECT_EQ(parts[2].name, "kept");

    // The modeller is made to fail while sewing. The part must then hold the bodies that were
    // handed in, since dropping them would lose geometry from the import.
    PK_TEST_inject_error("PK_BODY_sew_bodies", PK_ERROR_modeller_failure, 1);
    SewAndAddPart(true, 0.001, {e, f}, nullptr, parts);
    EXPECT_EQ(parts[3].bodies, (BodyList{e, f}));
}

} // namespace
} // namespace iges
