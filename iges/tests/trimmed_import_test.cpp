// Trimmed (144) and bounded (143) surfaces on a flat 10 x 10 B-surface whose parameters are x and y.
#include "entities/curves.h"
#include "export_driver.h"
#include "import/boundary_curves.h"
#include "import/converter_seams.h"
#include "import/import_state.h"
#include "import/sheet_bodies.h"
#include "import_fixture.h"
#include "temp_dir.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace iges {
namespace {

using testing::IgesText;
using TrimmedImport = testing::ImportFixture;
using Points = std::vector<std::pair<double, double>>;

constexpr double kPi = std::numbers::pi;

// The plane z = 0 over [0, 10] x [0, 10], u along x and v along y.
int FlatSurface(IgesText& t) {
    return t.Entity(128, "128,1,1,1,1,0,0,1,0,0,0.,0.,10.,10.,0.,0.,10.,10.,1.,1.,1.,1.,"
                         "0.,0.,0.,10.,0.,0.,0.,10.,0.,10.,10.,0.,0.,10.,0.,10.;");
}

std::string Real(double v) {
    return std::to_string(v) + ",";
}

// A 102 of lines through the points in turn, closed back to the first when asked.
int Polyline(IgesText& t, Points points, bool closed, double z = 0.0) {
    if (closed)
        points.push_back(points.front());
    std::vector<int> lines;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        lines.push_back(t.Entity(110, "110," + Real(points[i].first) + Real(points[i].second) + Real(z) +
                                          Real(points[i + 1].first) + Real(points[i + 1].second) +
                                          std::to_string(z) + ";"));
    std::string record = "102," + std::to_string(lines.size());
    for (int de : lines)
        record += "," + std::to_string(de);
    return t.Entity(102, record + ";");
}

// Counter-clockwise seen from +z.
Points Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Points Clockwise(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

int Circle(IgesText& t, double x, double y, double r) {
    return t.Entity(100, "100,0.," + Real(x) + Real(y) + Real(x + r) + Real(y) + Real(x + r) +
                             std::to_string(y) + ";");
}

int OnSurface(IgesText& t, int surface, int bptr, int cptr, int pref) {
    return t.Entity(142, "142,0," + std::to_string(surface) + "," + std::to_string(bptr) + "," +
                             std::to_string(cptr) + "," + std::to_string(pref) + ";");
}

int Trimmed(IgesText& t, int surface, int outer, const std::vector<int>& holes) {
    std::string record =
        "144," + std::to_string(surface) + ",1," + std::to_string(holes.size()) + "," + std::to_string(outer);
    for (int de : holes)
        record += "," + std::to_string(de);
    return t.Entity(144, record + ";");
}

// A whole turn of the generatrix (an entity of the type, by its record) about the axis line.
int WholeTurn(IgesText& t, const std::string& axis, int type, const std::string& generatrix) {
    return t.Entity(120, "120," + std::to_string(t.Entity(110, axis)) + "," +
                             std::to_string(t.Entity(type, generatrix)) + ",0.,6.283185307179586;");
}

// A straight line in a surface's parameters, from (t0, a0) to (t1, a1), as a degree-1 126.
int ParameterLine(IgesText& t, double t0, double a0, double t1, double a1) {
    return t.Entity(126, "126,1,1,1,0,1,0,0.,0.,1.,1.,1.,1.," + Real(t0) + Real(a0) + "0.," + Real(t1) +
                             Real(a1) + "0.,0.,1.,0.,0.,1.;");
}

struct Measured {
    int faces = 0;
    double area = 0.0;
};

std::optional<Measured> Measure(PK_BODY_t body) {
    if (body == PK_ENTITY_null)
        return std::nullopt;
    Measured m;
    PK_FACE_t* faces = nullptr;
    EXPECT_EQ(PK_BODY_ask_faces(body, &m.faces, &faces), PK_ERROR_no_errors);
    PK_MEMORY_free(faces);
    PK_TOPOL_eval_mass_props_o_t options;
    double periphery = 0.0;
    EXPECT_EQ(PK_TOPOL_eval_mass_props(1, &body, 0.99, &options, &m.area, &periphery), PK_ERROR_no_errors);
    return m;
}

struct TrimmedCase {
    const char* name;
    int entity;
    std::optional<double> area; // none: no body
    int outer = 0;              // a 142 whose PREF is asked afterwards
    int prefAfter = 0;
};

// 144s on flat surfaces, each taking its own road through the import, in the file in this order.
std::vector<TrimmedCase> TrimmedCases(IgesText& t) {
    using Case = TrimmedCase;
    std::vector<Case> cases;
    {
        const int s = FlatSurface(t);
        const int outer = OnSurface(t, s, Polyline(t, Rectangle(1, 1, 9, 9), true),
                                    Polyline(t, Rectangle(1, 1, 9, 9), true), 1);
        const int hole = OnSurface(t, s, 0, Circle(t, 5, 5, 2), 2);
        cases.push_back({"a rectangle with a circular hole", Trimmed(t, s, outer, {hole}), 64 - 4 * kPi});
    }
    {
        const int s = FlatSurface(t);
        const int outer = OnSurface(t, s, 0, Polyline(t, Clockwise(1, 1, 9, 9), true), 2);
        const int hole = OnSurface(t, s, 0, Circle(t, 5, 5, 2), 2);
        cases.push_back({"an outer boundary running clockwise", Trimmed(t, s, outer, {hole}), 64 - 4 * kPi});
    }
    {
        const int s = FlatSurface(t);
        const int outer = OnSurface(t, s, 0, Polyline(t, Rectangle(0, 0, 10, 10), true), 2);
        cases.push_back({"the outer boundary on the surface's own", Trimmed(t, s, outer, {}), 100});
    }
    {
        const int s = FlatSurface(t);
        const int hole = OnSurface(t, s, 0, Circle(t, 5, 5, 2), 2);
        cases.push_back(
            {"no outer boundary: the surface's own, with the hole", Trimmed(t, s, 0, {hole}), 100 - 4 * kPi});
    }
    {
        const int s = FlatSurface(t);
        const int h1 = OnSurface(t, s, 0, Circle(t, 3, 5, 1), 2);
        const int h2 = OnSurface(t, s, 0, Circle(t, 7, 5, 1), 2);
        const int outer = OnSurface(t, s, 0, Polyline(t, Rectangle(0.5, 0.5, 9.5, 9.5), true), 2);
        cases.push_back({"two holes", Trimmed(t, s, outer, {h1, h2}), 81 - 2 * kPi});
    }
    {
        // The parameter-space curves are two pieces that close nothing; the model-space ones a square.
        const int s = FlatSurface(t);
        const int pieces =
            t.Entity(102, "102,2," + std::to_string(t.Entity(110, "110,1.,1.,0.,9.,1.,0.;")) + "," +
                              std::to_string(t.Entity(110, "110,9.,9.,0.,1.,9.,0.;")) + ";");
        const int outer = OnSurface(t, s, pieces, Polyline(t, Rectangle(2, 2, 8, 8), true), 1);
        cases.push_back({"imprinted after switching to model space", Trimmed(t, s, outer, {}), 36, outer, 2});
        // The switch holds for a later 144 of the same boundary, which goes straight to model space.
        cases.push_back({"the switched boundary again", Trimmed(t, s, outer, {}), 36, outer, 2});
    }
    {
        const int s = FlatSurface(t);
        const int outer = OnSurface(t, s, 0, Polyline(t, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, false), 2);
        cases.push_back({"one gap closed by a straight line", Trimmed(t, s, outer, {}), 64});
    }
    {
        const int s = FlatSurface(t);
        const int outer = OnSurface(t, s, 0, Polyline(t, {{1, 1}, {9, 1}, {9, 9}}, false), 2);
        const int pieces =
            t.Entity(102, "102,2," + std::to_string(t.Entity(110, "110,1.,1.,0.,9.,1.,0.;")) + "," +
                              std::to_string(t.Entity(110, "110,9.,9.,0.,1.,9.,0.;")) + ";");
        const int twoGaps = OnSurface(t, s, 0, pieces, 2);
        cases.push_back({"a boundary that does not close", Trimmed(t, s, twoGaps, {}), std::nullopt});
        cases.push_back({"a boundary of two sides and a long gap", Trimmed(t, s, outer, {}), 32});
    }
    {
        const int s = FlatSurface(t);
        const int outer = OnSurface(t, s, 0, Polyline(t, Rectangle(1, 1, 9, 9), true, 5.0), 2);
        cases.push_back({"curves off the surface", Trimmed(t, s, outer, {}), std::nullopt});
    }
    {
        const int s = FlatSurface(t);
        const int outer = OnSurface(t, s, 0, Polyline(t, Rectangle(1, 1, 9, 9), true), 2);
        const int hole = OnSurface(t, s, 0, Circle(t, 30, 30, 2), 2);
        cases.push_back({"a hole outside its face", Trimmed(t, s, outer, {hole}), std::nullopt});
    }
    {
        const int s = FlatSurface(t);
        const int line = t.Entity(110, "110,1.,1.,0.,9.,1.,0.;");
        cases.push_back({"an outer boundary that is a line", Trimmed(t, s, line, {}), std::nullopt});
        cases.push_back({"a surface that is a line", Trimmed(t, line, 0, {}), std::nullopt});
    }
    return cases;
}

void ExpectConverted(const TrimmedCase& c, PK_BODY_t body) {
    SCOPED_TRACE(c.name);
    const std::optional<Measured> got = Measure(body);
    ASSERT_EQ(got.has_value(), c.area.has_value());
    if (!got)
        return;
    EXPECT_EQ(got->faces, 1);
    EXPECT_NEAR(got->area, *c.area, 1e-6 * *c.area);
    if (c.outer)
        EXPECT_EQ(static_cast<cIGES142*>(GetEntity(c.outer))->PREF, c.prefAfter);
}

TEST_F(TrimmedImport, TrimmedSurfacesKeepTheirInsideAndLoseTheirHoles) {
    IgesText t;
    const std::vector<TrimmedCase> cases = TrimmedCases(t);
    Load(t, 1.0);
    for (const TrimmedCase& c : cases)
        ExpectConverted(c, ImportTrimmedSurface(GetEntity(c.entity)));
}

// The same 144s converted together, as the import converts a run of them: the direct trims of all
// come first, yet each 144, whether trimmed at once or taking the road after, comes out as alone.
TEST_F(TrimmedImport, TrimmedSurfacesConvertedTogetherComeOutAsAlone) {
    IgesText t;
    const std::vector<TrimmedCase> cases = TrimmedCases(t);
    Load(t, 1.0);
    std::vector<cIGES000*> entities;
    for (const TrimmedCase& c : cases)
        entities.push_back(GetEntity(c.entity));
    const std::vector<PK_BODY_t> bodies = ImportTrimmedSurfaces(entities);
    ASSERT_EQ(bodies.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        ExpectConverted(cases[i], bodies[i]);
}

int Boundary(IgesText& t, int surface, int curve) {
    return t.Entity(141, "141,1,2," + std::to_string(surface) + ",1," + std::to_string(curve) + ",1,0;");
}

int Bounded(IgesText& t, int surface, const std::vector<int>& boundaries) {
    std::string record = "143,1," + std::to_string(surface) + "," + std::to_string(boundaries.size());
    for (int de : boundaries)
        record += "," + std::to_string(de);
    return t.Entity(143, record + ";");
}

// Each road of a 143 on its own: the main one, the imprint fallback, and the wire-and-attach fallback
// with surface fitting on and off. Each road runs on its own copy of the file, as the fallbacks cache.
// A quarter of a cylinder (radius 5, height 10, about z) trimmed from a surface of revolution that
// goes once round, its boundary along the seam, across it, or clear of it; and a turn written to six
// digits, a hair short of a whole one.
// A surface placed by a matrix of its own (a reflection in y and a move, as a writer places its
// surfaces of revolution): model-space boundaries are where the trimmed surface lies, parameter-space
// ones on the surface; both cut the same face, which lands where the boundary is.
TEST_F(TrimmedImport, ASurfaceMovedByItsOwnMatrixIsCutWhereItsBoundaryLies) {
    IgesText t;
    const int matrix = t.Entity(124, "124,1.,0.,0.,20.,0.,-1.,0.,15.,0.,0.,1.,5.;");
    // x in [20, 30], y in [5, 15], z = 5.
    const int s = t.Entity(128,
                           "128,1,1,1,1,0,0,1,0,0,0.,0.,10.,10.,0.,0.,10.,10.,1.,1.,1.,1.,"
                           "0.,0.,0.,10.,0.,0.,0.,10.,0.,10.,10.,0.,0.,10.,0.,10.;",
                           0, matrix);
    const auto placed = [&](Points points) {
        for (auto& [x, y] : points)
            std::tie(x, y) = std::pair{x + 20, 15 - y};
        return Polyline(t, points, true, 5.0);
    };
    const int hole = t.Entity(100, "100,5.,25.,10.,27.,10.,27.,10.;");
    struct Case {
        const char* name;
        int entity;
        double area;
    };
    const Case cases[] = {
        {"model space, clockwise once placed",
         Trimmed(t, s, OnSurface(t, s, 0, placed(Rectangle(1, 1, 9, 9)), 2), {}), 64},
        {"model space, counter-clockwise once placed, with a hole",
         Trimmed(t, s, OnSurface(t, s, 0, placed(Clockwise(1, 1, 9, 9)), 2), {OnSurface(t, s, 0, hole, 2)}),
         64 - 4 * kPi},
        {"parameter space",
         Trimmed(t, s, OnSurface(t, s, Polyline(t, Rectangle(1, 1, 9, 9), true), 0, 1), {}), 64},
    };
    Load(t, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PK_BODY_t body = ImportTrimmedSurface(GetEntity(c.entity));
        const std::optional<Measured> got = Measure(body);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->faces, 1);
        EXPECT_NEAR(got->area, c.area, 1e-6 * c.area);
        PK_BOX_t box;
        ASSERT_EQ(PK_TOPOL_find_box(body, &box), PK_ERROR_no_errors);
        const double expected[6] = {21, 6, 5, 29, 14, 5};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(box.coord[i], expected[i], 1e-6) << i;
    }
}

TEST_F(TrimmedImport, AFaceOnAWholeTurnIsCutWhereverItsBoundaryMeetsTheSeam) {
    IgesText t;
    const int axis = t.Entity(110, "110,0.,0.,0.,0.,0.,1.;");
    const int generatrix = t.Entity(110, "110,5.,0.,0.,5.,0.,10.;");
    const auto revolved = [&](const char* turn) {
        return t.Entity(120, "120," + std::to_string(axis) + "," + std::to_string(generatrix) + ",0.," +
                                 turn + ";");
    };
    // From angle a to b (counter-clockwise about z) at the foot, up, back at the top, and down.
    const auto quarter = [&](double a, double b) {
        const double r = 5, c = std::cos((b - a) / 2);
        const double xa = r * std::cos(a), ya = r * std::sin(a), xb = r * std::cos(b), yb = r * std::sin(b);
        const double xm = r * std::cos((a + b) / 2) / c, ym = r * std::sin((a + b) / 2) / c;
        const int foot =
            t.Entity(100, "100,0.,0.,0.," + Real(xa) + Real(ya) + Real(xb) + std::to_string(yb) + ";");
        const int up = t.Entity(110, "110," + Real(xb) + Real(yb) + "0.," + Real(xb) + Real(yb) + "10.;");
        // The top arc from b back to a, as a rational quadratic.
        const int top = t.Entity(126, "126,2,2,1,0,0,0,0.,0.,0.,1.,1.,1.,1.," + Real(c) + "1.," + Real(xb) +
                                          Real(yb) + "10.," + Real(xm) + Real(ym) + "10.," + Real(xa) +
                                          Real(ya) + "10.,0.,1.,0.,0.,1.;");
        const int down = t.Entity(110, "110," + Real(xa) + Real(ya) + "10.," + Real(xa) + Real(ya) + "0.;");
        return t.Entity(102, "102,4," + std::to_string(foot) + "," + std::to_string(up) + "," +
                                 std::to_string(top) + "," + std::to_string(down) + ";");
    };
    const struct {
        const char* name;
        int entity;
    } cases[] = {
        {"along the seam",
         Trimmed(t, revolved("6.283185307179586"),
                 OnSurface(t, revolved("6.283185307179586"), 0, quarter(1.5 * kPi, 2 * kPi), 2), {})},
        {"across the seam",
         Trimmed(t, revolved("6.283185307179586"),
                 OnSurface(t, revolved("6.283185307179586"), 0, quarter(-kPi / 4, kPi / 4), 2), {})},
        {"clear of the seam",
         Trimmed(t, revolved("6.283185307179586"),
                 OnSurface(t, revolved("6.283185307179586"), 0, quarter(kPi / 2, kPi), 2), {})},
        {"along the seam of a turn written short",
         Trimmed(t, revolved("6.28318"), OnSurface(t, revolved("6.28318"), 0, quarter(1.5 * kPi, 2 * kPi), 2),
                 {})},
    };
    Load(t, 1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Measured> got = Measure(ImportTrimmedSurface(GetEntity(c.entity)));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->faces, 1);
        EXPECT_NEAR(got->area, 25 * kPi, 1e-4 * 25 * kPi);
    }
}

// A sphere of radius 5 mm spun about x from a half circle between its poles, and a lune between the
// meridians at angles 0 (the sheet's seam) and 2, bounded as one writer bounds it: in the file's
// parameters (t along the half circle, the angle round) down the seam to the pole at t = 0, up the
// other meridian and back along the pole at t = pi; in model space by the two meridians. At the poles
// the surface gives no parameters, and points of the second meridian may be put on the spun circle's
// second sheet, half a turn round: the seam must still move to the middle of the stretch the boundary
// leaves free, or the sheet, cut along the second meridian only, keeps the whole sphere.
TEST_F(TrimmedImport, ALuneThroughBothPolesAlongTheSeamKeepsTheLune) {
    IgesText t;
    const int sphere = WholeTurn(t, "110,0.,0.,0.,1.,0.,0.;", 100, "100,0.,0.,0.,5.,0.,-5.,0.;");
    const auto line = [&](double t0, double a0, double t1, double a1) {
        return ParameterLine(t, t0, a0, t1, a1);
    };
    // The meridian at the angle, away from the pole at x = 5 or back to it: the half circle turned about x.
    const auto meridian = [&](double angle, bool back) {
        const double turn = back ? angle + kPi : angle, c = std::cos(turn), s = std::sin(turn);
        const int matrix =
            t.Entity(124, "124,1.,0.,0.,0.,0.," + Real(c) + Real(-s) + "0.,0.," + Real(s) + Real(c) + "0.;");
        return t.Entity(100, back ? "100,0.,0.,0.,-5.,0.,5.,0.;" : "100,0.,0.,0.,5.,0.,-5.,0.;", 0, matrix);
    };
    const int inParameters = t.Entity(102, "102,3," + std::to_string(line(kPi, 0, 0, 0)) + "," +
                                               std::to_string(line(0, 2, kPi, 2)) + "," +
                                               std::to_string(line(kPi, 2, kPi, 0)) + ";");
    const int inModel = t.Entity(102, "102,2," + std::to_string(meridian(0, true)) + "," +
                                          std::to_string(meridian(2, false)) + ";");
    const int modelBoundary = OnSurface(t, sphere, inParameters, inModel, 2);
    const int lunes[] = {Trimmed(t, sphere, OnSurface(t, sphere, inParameters, inModel, 1), {}),
                         Trimmed(t, sphere, modelBoundary, {})};
    Load(t);

    PK_SURF_t surface = PK_ENTITY_null;
    PK_BODY_t sheet = MakeSheetFromSurface(GetEntity(sphere), &surface);
    ASSERT_NE(sheet, PK_ENTITY_null);
    BoundaryCurves curves;
    ASSERT_TRUE(CollectBoundaryCurves(GetEntity(modelBoundary), surface, curves));
    MoveSeamClearOfBoundary(sheet, surface, curves);
    int n = 0;
    PK_FACE_t* faces = nullptr;
    ASSERT_EQ(PK_BODY_ask_faces(sheet, &n, &faces), PK_ERROR_no_errors);
    ASSERT_EQ(n, 1);
    PK_UVBOX_t box;
    ASSERT_EQ(PK_FACE_find_uvbox(faces[0], &box), PK_ERROR_no_errors);
    PK_MEMORY_free(faces);
    EXPECT_NEAR(std::remainder(box.param[0] - (1 + kPi), 2 * kPi), 0, 0.2) << "seam at " << box.param[0];

    for (int lune : lunes) {
        SCOPED_TRACE(lune);
        const std::optional<Measured> got = Measure(ImportTrimmedSurface(GetEntity(lune)));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->faces, 1);
        EXPECT_NEAR(got->area, 2 * 2 * 25e-6, 1e-4 * 2 * 2 * 25e-6);
    }
}

// A cone (millimetres) narrowing from radius 50 at its foot to 0.01 at its top, 100 up, bounded as one
// writer bounds a sector of it: the foot's arc from angle 0, a straight line from the arc's end to the
// top of the generatrix at angle 0, and the generatrix. The line runs up to 0.02 mm inside the cone
// and crosses its narrow end beside the axis: on one side its curve on the cone comes back over the
// top to angle 0, on the other it goes on round to a whole turn, and the top circle closes the loop.
// The cone is spun from a line, or a B-surface closed round but not periodic, whose seam the loop
// runs along; each face is exported and imported back.
// The body's faces as trimmed surfaces have (u, v) curves that a reader embeds in their surface: the
// face's conversion re-fits curves whose parameters change, and a curve winding round a narrow end
// came out leaving its surface's box.
void ExpectOutputCurvesWithinTheirSurface(PK_BODY_t body) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    ASSERT_EQ(PK_BODY_ask_faces(body, &n, &faces), PK_ERROR_no_errors);
    for (int f = 0; f < n; ++f) {
        PK_FACE_output_surf_trimmed_o_t options;
        PK_FACE_output_surf_trimmed_r_t output{};
        ASSERT_EQ(PK_FACE_output_surf_trimmed(faces[f], &options, &output), PK_ERROR_no_errors);
        for (int i = 0; i < output.trim_data.n_spcurves; ++i) {
            PK_SPCURVE_sf_t sf;
            ASSERT_EQ(PK_SPCURVE_ask(output.trim_data.spcurves[i], &sf), PK_ERROR_no_errors);
            PK_CURVE_t again = PK_ENTITY_null;
            EXPECT_EQ(PK_CURVE_embed_in_surf(sf.curve, output.surf, &again), PK_ERROR_no_errors)
                << "curve " << i;
        }
        const PK_TRIM_data_t& trim = output.trim_data;
        for (void* array : {static_cast<void*>(trim.spcurves), static_cast<void*>(trim.intervals),
                            static_cast<void*>(trim.trim_loop), static_cast<void*>(trim.trim_set),
                            static_cast<void*>(output.geoms), static_cast<void*>(output.topols)})
            PK_MEMORY_free(array);
    }
    PK_MEMORY_free(faces);
}

// The body's one face written as a trimmed surface and imported back by our reader, in metres.
PK_BODY_t ExportedAndImportedBack(PK_BODY_t body) {
    const testing::TempDir dir;
    const std::string path = dir.file("face.igs");
    IGES_OPTIONS options;
    options.unitsCode = 2;
    EXPECT_EQ(ExportIges(std::u16string(path.begin(), path.end()), 1, &body, &options), 0);
    DeleteAllEntities(GetEntityCount());
    EXPECT_EQ(ReadGlobalSection(path), 1);
    EXPECT_GT(ReadIgesFile(path), 0) << GetReadError();
    UnitScale = 0.001;
    for (int32_t de = 1; de < GetEntityCount(); de += 2)
        if (cIGES000* e = GetEntity(de); e && e->GetType() == 144)
            return ImportTrimmedSurface(e);
    return PK_ENTITY_null;
}

TEST_F(TrimmedImport, ALineAcrossAConesNarrowEndBoundsItsSector) {
    IgesText t;
    const double r0 = 50, r1 = 0.01, height = 100;
    const int axis = t.Entity(110, "110,0.,0.,0.,0.,0.,1.;");
    const int generatrix =
        t.Entity(110, "110," + Real(r0) + "0.,0.," + Real(r1) + "0.," + Real(height) + ";");
    const int cone = t.Entity(120, "120," + std::to_string(axis) + "," + std::to_string(generatrix) +
                                       ",0.,6.283185307179586;");
    // The same cone as a B-surface closed round, not periodic: four rational quarter arcs by a line.
    const int bcone = [&] {
        const double a = kPi / 2, w = std::sqrt(0.5);
        std::string record = "128,8,1,2,1,1,0,0,0,0,0.,0.,0.," + Real(a) + Real(a) + Real(2 * a) +
                             Real(2 * a) + Real(3 * a) + Real(3 * a) + Real(4 * a) + Real(4 * a) +
                             Real(4 * a) + "0.,0.,1.,1.,";
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i <= 8; ++i)
                record += i % 2 ? Real(w) : "1.,";
        for (double z : {0.0, height})
            for (int i = 0; i <= 8; ++i) {
                const double r = (z == 0 ? r0 : r1) * (i % 2 ? std::sqrt(2.0) : 1.0), angle = i * kPi / 4;
                record += Real(r * std::cos(angle)) + Real(r * std::sin(angle)) + Real(z);
            }
        return t.Entity(128, record + "0.," + Real(4 * a) + "0.,1.;");
    }();
    const auto line = [&](std::array<double, 3> a, std::array<double, 3> b) {
        return t.Entity(110, "110," + Real(a[0]) + Real(a[1]) + Real(a[2]) + Real(b[0]) + Real(b[1]) +
                                 std::to_string(b[2]) + ";");
    };
    // The foot's arc from 0 to `angle` as two rational quadratics, or from `angle` back to 0.
    const auto arc = [&](double angle, bool backwards) {
        const double c = std::cos(angle / 4);
        std::string poles;
        for (int i = 0; i <= 4; ++i) {
            const double a = angle * (backwards ? 4 - i : i) / 4, r = i % 2 ? r0 / c : r0;
            poles += Real(r * std::cos(a)) + Real(r * std::sin(a)) + "0.,";
        }
        return t.Entity(126, "126,4,2,1,0,0,0,0.,0.,0.,0.5,0.5,1.,1.,1.,1.," + Real(c) + "1.," + Real(c) +
                                 "1.," + poles + "0.,1.,0.,0.,1.;");
    };
    const double lateral = kPi * (r0 + r1) * std::hypot(height, r0 - r1) * 1e-6; // square metres
    const double narrow = kPi - 0.1, wide = kPi + 0.1;
    const auto sector = [&](int surface, double angle, bool backwards) {
        const std::array<double, 3> foot{r0, 0, 0}, end{r0 * std::cos(angle), r0 * std::sin(angle), 0},
            tip{r1, 0, height};
        const std::vector<int> members =
            backwards ? std::vector{line(foot, tip), line(tip, end), arc(angle, true)}
                      : std::vector{arc(angle, false), line(end, tip), line(tip, foot)};
        std::string record = "102," + std::to_string(members.size());
        for (int de : members)
            record += "," + std::to_string(de);
        return Trimmed(t, surface, OnSurface(t, surface, 0, t.Entity(102, record + ";"), 2), {});
    };
    struct Case {
        std::string name;
        int entity;
        double area, yLow, yHigh; // metres
        bool readsBack = true;    // exported as a trimmed surface, our reader imports it back
    };
    std::vector<Case> cases;
    for (const auto& [surfaceName, surface] : {std::pair{"spun: ", cone}, std::pair{"B-surface: ", bcone}}) {
        const std::string on = surfaceName;
        const bool spun = surface == cone;
        cases.push_back({on + "the line's curve comes back to angle 0", sector(surface, narrow, false),
                         lateral * narrow / (2 * kPi), 0, r0 * 1e-3});
        // Closed by the top circle: the sector on the loop's left. The spun cone's face exported has
        // the line's curve re-fitted round the narrow end, which the projection back cannot follow.
        cases.push_back({on + "the line's curve goes on round", sector(surface, wide, false),
                         lateral * wide / (2 * kPi), r0 * std::sin(wide) * 1e-3, r0 * 1e-3, !spun});
        // Run the other way, the loop has the rest of the cone on its left, up to the foot circle
        // (and the arc, along which the face meets itself).
        cases.push_back({on + "round and backwards", sector(surface, wide, true),
                         lateral * (2 * kPi - wide) / (2 * kPi), -r0 * 1e-3, r0 * 1e-3});
    }
    Load(t);
    std::vector<std::pair<PK_BODY_t, double>> bodies;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PK_BODY_t body = ImportTrimmedSurface(GetEntity(c.entity));
        const std::optional<Measured> got = Measure(body);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->faces, 1);
        EXPECT_NEAR(got->area, c.area, 1e-3 * c.area);
        PK_BOX_t box;
        ASSERT_EQ(PK_TOPOL_find_box(body, &box), PK_ERROR_no_errors);
        EXPECT_NEAR(box.coord[1], c.yLow, 1e-5);
        EXPECT_NEAR(box.coord[4], c.yHigh, 1e-5);
        ExpectOutputCurvesWithinTheirSurface(body);
        bodies.push_back({body, got->area});
    }
    // Reading a file empties the store, so each body is exported once all are made.
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!cases[i].readsBack)
            continue;
        SCOPED_TRACE("exported and read back: " + cases[i].name);
        const std::optional<Measured> back = Measure(ExportedAndImportedBack(bodies[i].first));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->faces, 1);
        EXPECT_NEAR(back->area, bodies[i].second, 1e-3 * bodies[i].second);
    }
}

// A cylinder of radius 5 and height 10 spun from a line: its parameters in the file run along the
// generatrix from 0 to 1, then round by angle.
TEST_F(TrimmedImport, FacesOnASpunSurfaceTakeTheirBoundariesInTheFilesParameters) {
    IgesText t;
    const int cylinder = WholeTurn(t, "110,0.,0.,0.,0.,0.,1.;", 110, "110,5.,0.,0.,5.,0.,10.;");
    const auto line = [&](double t0, double a0, double t1, double a1) {
        return ParameterLine(t, t0, a0, t1, a1);
    };
    const auto composite = [&](const std::vector<int>& members) {
        std::string record = "102," + std::to_string(members.size());
        for (int de : members)
            record += "," + std::to_string(de);
        return t.Entity(102, record + ";");
    };
    const auto trimmed = [&](int boundary) {
        return Trimmed(t, cylinder, OnSurface(t, cylinder, boundary, 0, 1), {});
    };
    // Its left side a quadratic whose middle pole stands outside the generatrix's range, the curve
    // keeping within it: bulging 0.01 past t = 0.02 over an angle of 1.
    const int bulge =
        t.Entity(126, "126,2,2,1,0,1,0,0.,0.,0.,1.,1.,1.,1.,1.,1.,0.02,2.,0.,-0.01,1.5,0.,0.02,1.,"
                      "0.,0.,1.,0.,0.,1.;");
    const struct {
        const char* name;
        int entity;
        double area;
    } cases[] = {
        {"a rectangle",
         trimmed(composite({line(0.2, 0.5, 0.8, 0.5), line(0.8, 0.5, 0.8, 2.0), line(0.8, 2.0, 0.2, 2.0),
                            line(0.2, 2.0, 0.2, 0.5)})),
         5 * 1.5 * 10 * 0.6},
        {"a side whose pole lies outside",
         trimmed(composite(
             {line(0.02, 1.0, 0.6, 1.0), line(0.6, 1.0, 0.6, 2.0), line(0.6, 2.0, 0.02, 2.0), bulge})),
         5 * 1.0 * 10 * (0.58 + 0.01)},
        // The two ends of the tube are its own border: they take nothing away.
        {"a 143 bounded by its open ends",
         Bounded(t, cylinder,
                 {Boundary(t, cylinder, Circle(t, 0, 0, 5)),
                  Boundary(t, cylinder, t.Entity(100, "100,10.,0.,0.,5.,0.,5.,0.;"))}),
         2 * kPi * 5 * 10},
    };
    Load(t, 1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cIGES000* entity = GetEntity(c.entity);
        const std::optional<Measured> got =
            Measure(entity->GetType() == 144 ? ImportTrimmedSurface(entity) : ImportBoundedSurface(entity));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->faces, 1);
        EXPECT_NEAR(got->area, c.area, 1e-6 * c.area);
    }
}

// Surface parameters are no lengths: a parameter-space boundary keeps them whatever the file's unit.
TEST_F(TrimmedImport, AParameterSpaceBoundaryIsNotScaledByTheUnit) {
    IgesText t;
    const int s = FlatSurface(t);
    // A 112 that runs straight from one corner to the next over [0, 1].
    const auto spline = [&](std::pair<double, double> a, std::pair<double, double> b) {
        const double dx = b.first - a.first, dy = b.second - a.second;
        return t.Entity(112, "112,3,0,3,1,0.,1.," + Real(a.first) + Real(dx) + "0.,0.," + Real(a.second) +
                                 Real(dy) + "0.,0.,0.,0.,0.,0.," + Real(b.first) + Real(dx) + "0.,0.," +
                                 Real(b.second) + Real(dy) + "0.,0.,0.,0.,0.,0.;");
    };
    const Points corners = Rectangle(2, 2, 8, 8);
    std::string record = "102,4";
    for (size_t i = 0; i < corners.size(); ++i)
        record += "," + std::to_string(spline(corners[i], corners[(i + 1) % corners.size()]));
    const int boundary = t.Entity(102, record + ";");
    const int entity = Trimmed(t, s, OnSurface(t, s, boundary, 0, 1), {});
    Load(t); // millimetres
    const std::optional<Measured> got = Measure(ImportTrimmedSurface(GetEntity(entity)));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->faces, 1);
    EXPECT_NEAR(got->area, 36e-6, 1e-6 * 36e-6);
}

TEST_F(TrimmedImport, BoundedSurfacesByEachRoad) {
    using Area = std::optional<double>;
    struct Case {
        const char* name;
        Points outer;
        double z = 0.0;    // of the outer boundary
        bool hole = false; // a circle of radius 2 at (5, 5)
        Area main, imprint, attachFitting, attachOnly;
    };
    const Case cases[] = {
        {"a rectangle", Rectangle(1, 1, 9, 9), 0, false, 64, 64, 64, 64},
        {"a rectangle running clockwise", Clockwise(1, 1, 9, 9), 0, false, 64, 64, 64, 64},
        {"a rectangle with a hole", Rectangle(1, 1, 9, 9), 0, true, 64 - 4 * kPi, 64 - 4 * kPi, 64, 64},
        {"the surface's own boundary", Rectangle(0, 0, 10, 10), 0, false, 100, 100, 100, 100},
        // The imprint cannot tell the two halves apart: each has one loop.
        {"half the surface", Rectangle(0, 0, 5, 10), 0, false, 50, std::nullopt, 50, 50},
        // Fitting finds the plane the boundary lies in.
        {"a boundary off its surface", Rectangle(1, 1, 9, 9), 5, false, std::nullopt, std::nullopt, 64,
         std::nullopt},
    };
    using Road = PK_BODY_t (*)(cIGES000*);
    struct RoadRun {
        const char* name;
        Road road;
        int fitting;
        Area Case::*expected;
    };
    const RoadRun roads[] = {
        {"main", ImportBoundedSurface, 0, &Case::main},
        {"imprint", ImportBoundedSurfaceByImprint, 0, &Case::imprint},
        {"attach, fitting", ImportBoundedSurfaceByAttach, 1, &Case::attachFitting},
        {"attach only", ImportBoundedSurfaceByAttach, 0, &Case::attachOnly},
    };
    const int fittingBefore = AllowSurfaceFitting;
    for (const RoadRun& road : roads) {
        SCOPED_TRACE(road.name);
        IgesText t;
        std::vector<int> entities;
        for (const Case& c : cases) {
            const int s = FlatSurface(t);
            std::vector<int> boundaries{Boundary(t, s, Polyline(t, c.outer, true, c.z))};
            if (c.hole)
                boundaries.push_back(Boundary(t, s, Circle(t, 5, 5, 2)));
            entities.push_back(Bounded(t, s, boundaries));
        }
        Load(t, 1.0);
        AllowSurfaceFitting = road.fitting;
        for (size_t i = 0; i < entities.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            const std::optional<Measured> got = Measure(road.road(GetEntity(entities[i])));
            const Area& expected = c.*road.expected;
            ASSERT_EQ(got.has_value(), expected.has_value());
            if (!got)
                continue;
            EXPECT_EQ(got->faces, 1);
            EXPECT_NEAR(got->area, *expected, 1e-6 * *expected);
        }
        DeleteAllEntities(GetEntityCount());
    }
    AllowSurfaceFitting = fittingBefore;
}

// A fallback asked again answers the body it made, and so does the other fallback.
TEST_F(TrimmedImport, BoundedSurfaceFallbacksAnswerTheirCachedBody) {
    IgesText t;
    const int s = FlatSurface(t);
    const int entity = Bounded(t, s, {Boundary(t, s, Polyline(t, Rectangle(1, 1, 9, 9), true))});
    Load(t, 1.0);
    const PK_BODY_t made = ImportBoundedSurfaceByImprint(GetEntity(entity));
    ASSERT_NE(made, PK_ENTITY_null);
    EXPECT_EQ(ImportBoundedSurfaceByImprint(GetEntity(entity)), made);
    EXPECT_EQ(ImportBoundedSurfaceByAttach(GetEntity(entity)), made);
}

// Which representation a 142's curves come from, by its PREF and pointers, and the PREF it leaves.
TEST_F(TrimmedImport, BoundaryCurvesFollowPrefAndItsFallbacks) {
    IgesText t;
    const int s = FlatSurface(t);
    struct Case {
        const char* name;
        int entity;
        bool forceModelSpace;
        int count;       // curves made; 0: none
        PK_CLASS_t made; // the class of the first curve
        int prefAfter;
    };
    const int line = t.Entity(110, "110,1.,1.,0.,9.,1.,0.;");
    const int square = Polyline(t, Rectangle(1, 1, 9, 9), true);
    const int squareUv = Polyline(t, Rectangle(1, 1, 9, 9), true);
    const int spline = t.Entity(126, "126,1,1,1,0,1,0,0.,0.,1.,1.,1.,1.,1.,1.,0.,9.,1.,0.,0.,1.,0.,0.,1.;");
    const Case cases[] = {
        {"PREF 1, a line in parameter space: none, though CPTR is there", OnSurface(t, s, line, square, 1),
         false, 0, PK_CLASS_null, 1},
        {"PREF 0 with both: model space", OnSurface(t, s, squareUv, square, 0), false, 4, PK_CLASS_bcurve, 2},
        {"PREF 3 without CPTR: parameter space", OnSurface(t, s, squareUv, 0, 3), false, 4, PK_CLASS_spcurve,
         1},
        {"PREF 1 without BPTR: model space", OnSurface(t, s, 0, square, 1), false, 4, PK_CLASS_bcurve, 1},
        {"forced model space, a 126", OnSurface(t, s, squareUv, spline, 1), true, 1, PK_CLASS_bcurve, 2},
        {"PREF 7: none", OnSurface(t, s, squareUv, square, 7), false, 0, PK_CLASS_null, 7},
    };
    Load(t, 1.0);
    PK_SURF_t surface = PK_ENTITY_null;
    ASSERT_NE(MakeSheetFromSurface(GetEntity(s), &surface), PK_ENTITY_null);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForceModelSpaceCurves = c.forceModelSpace ? 1 : 0;
        BoundaryCurves curves;
        EXPECT_EQ(MakeBoundaryCurves(GetEntity(c.entity), surface, curves), c.count);
        EXPECT_EQ(curves.Count(), c.count);
        if (c.count > 0)
            EXPECT_EQ(testing::ClassOf(curves.curves[0]), c.made);
        EXPECT_EQ(static_cast<cIGES142*>(GetEntity(c.entity))->PREF, c.prefAfter);
    }
    ForceModelSpaceCurves = 0;
}

} // namespace
} // namespace iges
