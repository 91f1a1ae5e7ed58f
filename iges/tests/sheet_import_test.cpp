// Sheet bodies of surface entities: made, placed by their matrices and healed, on small files.
#include "entities/surfaces.h"
#include "import/bsurface_import.h"
#include "import/healing.h"
#include "import/import_state.h"
#include "import/sheet_bodies.h"
#include "import/surface_import.h"
#include "import_fixture.h"

#include <modeller/pk.h>
#include <modeller/pk_test.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace iges {
namespace {

using testing::ClassOf;
using testing::ExpectPoint;
using testing::FaultCount;
using testing::IgesText;
using SheetImport = testing::ImportFixture;

int FaceCount(PK_BODY_t body) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    PK_BODY_ask_faces(body, &n, &faces);
    // The modeller allocates the array and the caller has to hand it back.
    PK_MEMORY_free(faces);
    return n;
}

// The box holds the low x, y, z in coord[0] to coord[2] and the high ones in coord[3] to coord[5],
// in metres.
PK_BOX_t BoxOf(PK_BODY_t body) {
    PK_BOX_t box{};
    EXPECT_EQ(PK_TOPOL_find_box(body, &box), PK_ERROR_no_errors);
    return box;
}

// Writes a comma after each value, the last one too, so lists can be joined directly and the
// caller adds what closes the record. std::to_string gives six decimals.
std::string Reals(const std::vector<double>& values) {
    std::string text;
    for (double v : values)
        text += std::to_string(v) + ",";
    return text;
}

// A bicubic 128 over [0, 1] x [0, 1] with 4 x 4 poles at (i, k, z(i, k)) and the given end text
// (properties and knots come from the arguments).
std::string BSurface(const std::string& props, const std::vector<double>& knotsU,
                     const std::vector<double>& knotsV, int rows, int columns, double weight = 1.0) {
    // The record carries upper indices, one less than the pole counts: 4 rows are written as 3.
    // The degrees are fixed at 3, so each knot list needs its pole count plus 4 values, 8 for 4
    // poles and 12 for 8.
    std::string record = "128," + std::to_string(rows - 1) + "," + std::to_string(columns - 1) + ",3,3," +
                         props + "," + Reals(knotsU) + Reals(knotsV);
    // The weights stand between the knots and the poles, one for each pole, all alike here.
    for (int p = 0; p < rows * columns; ++p)
        record += std::to_string(weight) + ",";
    // The u index runs fastest, so the loop over i has to be the inner one. The height (i * k) % 3
    // bends the surface: pole (1, 2) lies at 2 and pole (2, 2) at 1.
    for (int k = 0; k < columns; ++k)
        for (int i = 0; i < rows; ++i)
            record += std::to_string(i) + "," + std::to_string(k) + "," + std::to_string((i * k) % 3) + ",";
    return record + "0.,1.,0.,1.;";
}

TEST_F(SheetImport, AMatrixPlacesTheBodyInMetresOrTheEntityFails) {
    IgesText t;
    // A matrix is written row by row, three factors and then the shift of that row, so the 10
    // moves x.
    const int move = t.Entity(124, "124,1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.;");
    const int turn = t.Entity(124, "124,0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,0.;");
    const int stretch = t.Entity(124, "124,2.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.;");
    const int line = t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    // The file's shifts are in millimetres while the body is already in metres: 10 becomes 0.01,
    // and the factors stay as they are.
    Load(t); // millimetres
    struct Case {
        const char* name;
        int matrix;
        bool placed;
        PK_BOX_t box; // after
    };
    // The quarter turn sends (x, y) to (-y, x), so the unit square ends between -1 and 0 in x.
    // Pointer 0 means no matrix and counts as placed. Where placing fails, the expected box is
    // that of the untouched square: a refused body must not have moved.
    const Case cases[] = {
        {"no matrix", 0, true, {{0, 0, 0, 1, 1, 0}}},
        {"10 mm along x", move, true, {{0.01, 0, 0, 1.01, 1, 0}}},
        {"a quarter turn about z", turn, true, {{-1, 0, 0, 0, 1, 0}}},
        {"a stretch the modeller refuses", stretch, false, {{0, 0, 0, 1, 1, 0}}},
        {"a pointer to no matrix", line, false, {{0, 0, 0, 1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The matrix changes the body in place, so each case needs a new square.
        const PK_BODY_t body = testing::Square(0, 1);
        EXPECT_EQ(ApplyTransformMatrix(c.matrix, body), c.placed);
        PK_BOX_t box;
        ASSERT_EQ(PK_TOPOL_find_box(body, &box), PK_ERROR_no_errors);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(box.coord[k], c.box.coord[k], 1e-9) << k;
    }
    // Having no body to place is no failure.
    EXPECT_TRUE(ApplyTransformMatrix(move, PK_ENTITY_null));
}

TEST_F(SheetImport, AnalyticSurfacesTakeTheirBasisFromTheFile) {
    // One row of the table below. Location, axis, reference and radius are compared only for
    // planes and cylinders; the other classes leave them empty.
    struct Case {
        const char* name;
        std::string record;
        int form;       // 1: the reference direction is read
        PK_CLASS_t cls; // null: no surface
        PK_VECTOR_t location, axis, reference;
        double radius;
    };
    IgesText t;
    const int origin = t.Entity(116, "116,0.,0.,0.;");
    const int z = t.Entity(123, "123,0.,0.,5.;"); // not a unit vector
    const int y = t.Entity(123, "123,0.,1.,0.;");
    const int x = t.Entity(123, "123,1.,0.,0.;");
    const int line = t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    auto de = [](int d) { return std::to_string(d); };
    // The first 108 shows that its location is the display point, not a point worked out from D.
    // The 190s and the later types name their location and directions by directory number, so a
    // number of the wrong type (a 123 where a 116 belongs) or one beyond the table (999) must give
    // no surface. The radii are in inches here: 2 times 0.0254 is 0.0508.
    const Case cases[] = {
        {"108 with D 5 through its display point",
         "108,0.,0.,1.,5.,0,0.,0.,0.,1.;",
         0,
         PK_CLASS_plane,
         {{0, 0, 0}},
         {{0, 0, 1}},
         {{0, -1, 0}},
         0},
        {"108 facing down",
         "108,0.,0.,-2.,0.,0,0.,0.,0.,1.;",
         0,
         PK_CLASS_plane,
         {{0, 0, 0}},
         {{0, 0, -1}},
         {{0, 1, 0}},
         0},
        {"190 without a reference",
         "190," + de(origin) + "," + de(z) + ";",
         0,
         PK_CLASS_plane,
         {{0, 0, 0}},
         {{0, 0, 1}},
         {{1, 0, 0}},
         0},
        {"190 facing y without a reference",
         "190," + de(origin) + "," + de(y) + ";",
         0,
         PK_CLASS_plane,
         {{0, 0, 0}},
         {{0, 1, 0}},
         {{0, 0, 1}},
         0},
        {"190 with a reference",
         "190," + de(origin) + "," + de(z) + "," + de(y) + ";",
         1,
         PK_CLASS_plane,
         {{0, 0, 0}},
         {{0, 0, 1}},
         {{0, 1, 0}},
         0},
        {"190 whose location is no point",
         "190," + de(z) + "," + de(z) + ";",
         0,
         PK_CLASS_null,
         {},
         {},
         {},
         0},
        {"190 whose normal is missing", "190," + de(origin) + ",999;", 0, PK_CLASS_null, {}, {}, {}, 0},
        {"192 of radius 2 inches",
         "192," + de(origin) + "," + de(z) + ",2.;",
         0,
         PK_CLASS_cyl,
         {{0, 0, 0}},
         {{0, 0, 1}},
         {{1, 0, 0}},
         0.0508},
        {"194 at 180 degrees",
         "194," + de(origin) + "," + de(z) + ",2.,180.," + de(x) + ";",
         1,
         PK_CLASS_cyl,
         {{0, 0, 0}},
         {{0, 0, 1}},
         {{1, 0, 0}},
         0.0508},
        {"194 at 179.9 degrees",
         "194," + de(origin) + "," + de(z) + ",2.,179.9," + de(x) + ";",
         1,
         PK_CLASS_null,
         {},
         {},
         {},
         0}, // beyond a right angle: no cone
        {"194 at 30 degrees",
         "194," + de(origin) + "," + de(z) + ",2.,30.," + de(x) + ";",
         1,
         PK_CLASS_cone,
         {},
         {},
         {},
         0},
        {"196 of form 0", "196," + de(origin) + ",2.;", 0, PK_CLASS_sphere, {}, {}, {}, 0},
        {"198 with a reference that is a line",
         "198," + de(origin) + "," + de(z) + ",2.,1.," + de(line) + ";",
         1,
         PK_CLASS_null,
         {},
         {},
         {},
         0},
        {"198", "198," + de(origin) + "," + de(z) + ",2.,1.;", 0, PK_CLASS_torus, {}, {}, {}, 0},
    };
    // Keeps the directory numbers in the order of the cases, so the two lists share one index. The
    // type is taken from the three digits that open the record.
    std::vector<int> des;
    for (const Case& c : cases)
        des.push_back(t.Entity(std::stoi(c.record.substr(0, 3)), c.record, c.form));
    // Loading reads the text as it stands, so it has to wait until the last entity is added. The
    // second argument is the length of one file unit in metres.
    Load(t, 0.0254);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        int reverse = 0;
        PK_UVBOX_t box = kNoUvBox;
        const PK_SURF_t surface = ConvertSurface(GetEntity(des[k]), &reverse, &box);
        // A refusal is a right answer for these rows, and they have no basis to compare.
        if (c.cls == PK_CLASS_null) {
            EXPECT_EQ(surface, PK_ENTITY_null);
            continue;
        }
        ASSERT_NE(surface, PK_ENTITY_null);
        EXPECT_EQ(ClassOf(surface), c.cls);
        PK_AXIS2_sf_t basis{};
        if (c.cls == PK_CLASS_plane) {
            PK_PLANE_sf_t sf;
            ASSERT_EQ(PK_PLANE_ask(surface, &sf), PK_ERROR_no_errors);
            basis = sf.basis_set;
        } else if (c.cls == PK_CLASS_cyl) {
            PK_CYL_sf_t sf;
            ASSERT_EQ(PK_CYL_ask(surface, &sf), PK_ERROR_no_errors);
            basis = sf.basis_set;
            EXPECT_NEAR(sf.radius, c.radius, 1e-12);
        } else {
            // For cones, spheres and tori the class is all that is checked.
            continue;
        }
        ExpectPoint(basis.location, c.location.coord[0], c.location.coord[1], c.location.coord[2]);
        ExpectPoint(basis.axis, c.axis.coord[0], c.axis.coord[1], c.axis.coord[2]);
        ExpectPoint(basis.ref_direction, c.reference.coord[0], c.reference.coord[1], c.reference.coord[2]);
    }
}

TEST_F(SheetImport, ARevolvedSheetFacesItsAxisWhateverWayItsGeneratrixRuns) {
    struct Case {
        const char* generatrix;
        int reverse;
    };
    // Both lines run along x = 1 parallel to the axis, one upwards and one downwards. The upward
    // one needs the reverse flag, the downward one does not, and the finished sheet must look the
    // same way in both rounds.
    const Case cases[] = {{"110,1.,0.,0.,1.,0.,1.;", 1}, {"110,1.,0.,1.,1.,0.,0.;", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generatrix);
        IgesText t;
        const int axis = t.Entity(110, "110,0.,0.,0.,0.,0.,1.;");
        const int generatrix = t.Entity(110, c.generatrix);
        const int half = t.Entity(120, "120," + std::to_string(axis) + "," + std::to_string(generatrix) +
                                           ",0.,3.14159265358979;");
        // Equal start and end angles sweep nothing, so there is no sheet to make.
        const int none =
            t.Entity(120, "120," + std::to_string(axis) + "," + std::to_string(generatrix) + ",1.,1.;");
        // The axis pointer lies 100 beyond the generatrix, where this small file has no entity.
        const int badAxis = t.Entity(120, "120," + std::to_string(generatrix + 100) + "," +
                                              std::to_string(generatrix) + ",0.,1.;");
        Load(t, 1.0);
        // -1 is neither answer, so a flag that the conversion forgets to set shows up.
        int reverse = -1;
        PK_UVBOX_t box = kNoUvBox;
        const PK_SURF_t surface = ConvertSurface(GetEntity(half), &reverse, &box);
        ASSERT_NE(surface, PK_ENTITY_null);
        EXPECT_EQ(reverse, c.reverse);
        const PK_BODY_t sheet = MakeSheetFromSurface(GetEntity(half), nullptr);
        ASSERT_NE(sheet, PK_ENTITY_null);
        // Half a cylinder of radius 1 on the side of +y, whose outside looks towards the axis.
        const PK_BOX_t b = BoxOf(sheet);
        // Half a turn takes x = 1 over y = 1 to x = -1, while the line covers z from 0 to 1.
        ExpectPoint({{b.coord[0], b.coord[1], b.coord[2]}}, -1, 0, 0, 1e-6);
        ExpectPoint({{b.coord[3], b.coord[4], b.coord[5]}}, 1, 1, 1, 1e-6);
        int n = 0;
        PK_FACE_t* faces = nullptr;
        PK_BODY_ask_faces(sheet, &n, &faces);
        PK_SURF_t faceSurface = PK_ENTITY_null;
        PK_LOGICAL_t along = PK_LOGICAL_false;
        // A face may run against its surface, so the surface normal alone does not tell which way
        // the sheet looks; along gives the missing sign.
        ASSERT_EQ(PK_FACE_ask_oriented_surf(faces[0], &faceSurface, &along), PK_ERROR_no_errors);
        PK_MEMORY_free(faces);
        PK_VECTOR_t point, normal;
        PK_UVBOX_t faceBox;
        PK_SURF_ask_uvbox(faceSurface, &faceBox);
        // param holds low u, low v, high u, high v. u = 0.5 is the middle of the generatrix and
        // the mean of the two v values is half way round the sweep, well away from the edges.
        ASSERT_EQ(PK_SURF_eval_with_normal(faceSurface, {{0.5, (faceBox.param[1] + faceBox.param[3]) / 2}}, 0,
                                           0, &point, &normal),
                  PK_ERROR_no_errors);
        // The axis is the z axis, so x and y of the point form the radius vector. Its product with
        // the normal is negative when the normal points inwards, and a face that runs against its
        // surface flips the sign.
        const double outward =
            (point.coord[0] * normal.coord[0] + point.coord[1] * normal.coord[1]) * (along ? 1 : -1);
        EXPECT_LT(outward, 0);
        EXPECT_EQ(MakeSheetFromSurface(GetEntity(none), nullptr), PK_ENTITY_null);
        EXPECT_EQ(MakeSheetFromSurface(GetEntity(badAxis), nullptr), PK_ENTITY_null);
        // The next round loads another file, so the table is emptied first.
        DeleteAllEntities(GetEntityCount());
    }
}

TEST_F(SheetImport, ARuledSurfaceJoinsItsRailsTheWayItsDirectionFlagSays) {
    struct Case {
        const char* second;
        int dirflg;
    };
    // Either way the rails bound the flat unit square: a quarter along the first rail, half way
    // across, lies at (0.25, 0.5).
    const Case cases[] = {{"110,0.,1.,0.,1.,1.,0.;", 0}, {"110,1.,1.,0.,0.,1.,0.;", 1}};
    // Flag 0 joins start to start, flag 1 joins start to end. Were the flag ignored in the second
    // case, 0.25 on the first rail would meet (0.75, 1) on the other, and the point half way would
    // be (0.5, 0.5) instead of (0.25, 0.5).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirflg);
        IgesText t;
        const int first = t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
        const int second = t.Entity(110, c.second);
        const int ruled = t.Entity(118, "118," + std::to_string(first) + "," + std::to_string(second) + "," +
                                            std::to_string(c.dirflg) + ",0;");
        Load(t, 1.0);
        const PK_SURF_t surface = ConvertSurface(GetEntity(ruled), nullptr, nullptr);
        ASSERT_NE(surface, PK_ENTITY_null);
        PK_VECTOR_t point, normal;
        // u runs along the rails and v from the first rail to the second.
        ASSERT_EQ(PK_SURF_eval_with_normal(surface, {{0.25, 0.5}}, 0, 0, &point, &normal),
                  PK_ERROR_no_errors);
        ExpectPoint(point, 0.25, 0.5, 0, 1e-9);
        DeleteAllEntities(GetEntityCount());
    }
}

TEST_F(SheetImport, ATabulatedCylinderSweepsItsDirectrixToItsTerminatePoint) {
    IgesText t;
    const int directrix = t.Entity(110, "110,0.,0.,0.,10.,0.,0.;");
    // The three values are the end point of the sweep, not a direction: the way from the start of
    // the directrix at the origin to (0, 0, 20) is 20 mm long.
    const int swept = t.Entity(122, "122," + std::to_string(directrix) + ",0.,0.,20.;");
    // Here the end point is the start of the directrix itself, so the sweep has no length.
    const int flat = t.Entity(122, "122," + std::to_string(directrix) + ",0.,0.,0.;");
    Load(t);
    const PK_BODY_t sheet = MakeSheetFromSurface(GetEntity(swept), nullptr);
    ASSERT_NE(sheet, PK_ENTITY_null);
    // The length is left in a variable shared by the conversions and is in metres, so it is looked
    // at before another surface is made.
    EXPECT_NEAR(LastSweepLength, 0.02, 1e-12);
    const PK_BOX_t b = BoxOf(sheet);
    ExpectPoint({{b.coord[3], b.coord[4], b.coord[5]}}, 0.01, 0, 0.02, 1e-9);
    EXPECT_EQ(MakeSheetFromSurface(GetEntity(flat), nullptr), PK_ENTITY_null);
}

TEST_F(SheetImport, ASheetFallsBackToTheSurfacesOwnBoxWhenItsBoxIsRefused) {
    IgesText t;
    const int directrix = t.Entity(110, "110,0.,0.,0.,10.,0.,0.;");
    const int swept = t.Entity(122, "122," + std::to_string(directrix) + ",0.,0.,20.;");
    Load(t);
    // Both codes are answered by a second try with the surface's own box. The injected refusal
    // lasts for one call, so that second try gets through.
    for (PK_ERROR_code_t refusal : {PK_ERROR_uvbox_outside_surf, PK_ERROR_bad_sheet}) {
        PK_TEST_inject_error("PK_SURF_make_sheet_body", refusal, 1);
        const PK_BODY_t sheet = MakeSheetFromSurface(GetEntity(swept), nullptr);
        ASSERT_NE(sheet, PK_ENTITY_null) << refusal;
        EXPECT_EQ(FaceCount(sheet), 1);
    }
    // This code takes another way out than the two above: the sheet is made over a B-surface
    // instead.
    PK_TEST_inject_error("PK_SURF_make_sheet_body", PK_ERROR_bad_value, 1);
    EXPECT_NE(MakeSheetFromSurface(GetEntity(swept), nullptr), PK_ENTITY_null) << "made over a B-surface";
    // With a count of 0 the refusal stays on, the other ways are refused as well, and no sheet
    // comes out.
    PK_TEST_inject_error("PK_SURF_make_sheet_body", PK_ERROR_bad_value, 0);
    EXPECT_EQ(MakeSheetFromSurface(GetEntity(swept), nullptr), PK_ENTITY_null);
}

TEST_F(SheetImport, ASheetCheckedLaterIsKeptWhenItPassesAndGivesWayWhenItFails) {
    IgesText t;
    const int directrix = t.Entity(110, "110,0.,0.,0.,10.,0.,0.;");
    const int swept = t.Entity(122, "122," + std::to_string(directrix) + ",0.,0.,20.;");
    Load(t);
    const struct {
        PK_ERROR_code_t check;
        bool same;
    } cases[] = {{PK_ERROR_no_errors, true}, {PK_ERROR_bad_sheet, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        // Later puts the check off, so this sheet has to go through CheckSheet before it is relied
        // on.
        const PK_BODY_t unchecked = MakeSheetFromSurface(GetEntity(swept), nullptr, SheetCheck::Later);
        ASSERT_NE(unchecked, PK_ENTITY_null);
        // The refusal is set up only after the first sheet exists, so it meets the call made
        // inside CheckSheet and not the one above.
        if (c.check != PK_ERROR_no_errors)
            PK_TEST_inject_error("PK_SURF_make_sheet_body", c.check, 1);
        // Starts as the opposite of what is expected, so the test passes only if CheckSheet writes
        // the answer.
        bool same = !c.same;
        const PK_BODY_t checked = CheckSheet(GetEntity(swept), unchecked, same);
        ASSERT_NE(checked, PK_ENTITY_null);
        EXPECT_EQ(same, c.same);
        // When the check fails, another body comes back and the first one is deleted, so a caller
        // has to go on with the returned tag and drop the old one.
        EXPECT_EQ(checked == unchecked, c.same);
        PK_CLASS_t cls = 0;
        EXPECT_EQ(PK_ENTITY_ask_class(unchecked, &cls) == PK_ERROR_no_errors, c.same)
            << "the one given way deleted";
        EXPECT_EQ(FaceCount(checked), 1);
    }
}

TEST_F(SheetImport, APlaneSurfaceGetsASheetOverItsOwnBox) {
    IgesText t;
    const int origin = t.Entity(116, "116,1.,2.,3.;");
    const int z = t.Entity(123, "123,0.,0.,1.;");
    const int plane = t.Entity(190, "190," + std::to_string(origin) + "," + std::to_string(z) + ";");
    Load(t);
    const PK_BODY_t sheet = MakeSheetFromSurface(GetEntity(plane), nullptr);
    ASSERT_NE(sheet, PK_ENTITY_null);
    EXPECT_EQ(FaceCount(sheet), 1);
    const PK_BOX_t b = BoxOf(sheet);
    EXPECT_NEAR(b.coord[2], 0.003, 1e-9);
    EXPECT_GT(b.coord[3] - b.coord[0], 1.0); // the plane's own box reaches far out
    // The sheet has taken the surface over, so the entity must not keep a tag that a later
    // conversion could use again.
    EXPECT_EQ(GetEntity(plane)->convertedTag, PK_ENTITY_null) << "the surface is used up";
}

TEST_F(SheetImport, SheetsOverWholeSpheresAndToriAreValid) {
    IgesText t;
    const int origin = t.Entity(116, "116,0.,0.,0.;");
    const int z = t.Entity(123, "123,0.,0.,1.;");
    const std::string at = std::to_string(origin) + "," + std::to_string(z);
    // Poles (the sphere) and seams (both): the checker finds nothing wrong with their sheets.
    const int sphere = t.Entity(196, "196," + std::to_string(origin) + ",5.;");
    const int torus = t.Entity(198, "198," + at + ",5.,1.;");
    Load(t);
    for (int de : {sphere, torus}) {
        SCOPED_TRACE(de);
        const PK_BODY_t sheet = MakeSheetFromSurface(GetEntity(de), nullptr);
        ASSERT_NE(sheet, PK_ENTITY_null);
        // A body can be made and still be faulty, so a tag that is not null is not enough here.
        EXPECT_EQ(FaultCount(sheet), 0);
    }
}

TEST_F(SheetImport, TheHealingLibraryRepairsOrientsAndHealsInPlace) {
    const PK_BODY_t sheet = testing::Square(0, 1);
    // Turning the body makes its face run against its surface, which gives CheckAndReverseFace
    // something to put right.
    ASSERT_EQ(PK_BODY_reverse_orientation(sheet), PK_ERROR_no_errors);
    EXPECT_EQ(CheckAndReverseFace(sheet), 0);
    int n = 0;
    PK_FACE_t* faces = nullptr;
    PK_BODY_ask_faces(sheet, &n, &faces);
    PK_SURF_t surface = PK_ENTITY_null;
    PK_LOGICAL_t along = PK_LOGICAL_false;
    ASSERT_EQ(PK_FACE_ask_oriented_surf(faces[0], &surface, &along), PK_ERROR_no_errors);
    PK_MEMORY_free(faces);
    EXPECT_TRUE(along) << "the face follows its surface again";
    EXPECT_EQ(DS_BODY_repair(sheet), 0);
    CHealShaman healer;
    SHopelessCases cases;
    EXPECT_EQ(healer.HealBody_HumHum(sheet, 1e-8, cases), 0);
    // No list of hopeless entities is handed back when the healer got through everything.
    EXPECT_EQ(cases.entities, nullptr);
    EXPECT_EQ(FaceCount(sheet), 1);
    // A block turned inside out is turned back.
    const PK_AXIS2_sf_t basis{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
    PK_BODY_t block = PK_ENTITY_null;
    ASSERT_EQ(PK_BODY_create_solid_block(1, 1, 1, &basis, &block), PK_ERROR_no_errors);
    // Inside out, the shell of the block encloses the space around it; the positive sign checked
    // below says that it bounds the solid from outside again.
    ASSERT_EQ(PK_BODY_reverse_orientation(block), PK_ERROR_no_errors);
    EXPECT_EQ(CheckAndReverseFacePas2(block), 0);
    int nShells = 0;
    PK_SHELL_t* shells = nullptr;
    PK_BODY_ask_shells(block, &nShells, &shells);
    PK_SHELL_sign_t sign = 0;
    PK_SHELL_find_sign(shells[0], &sign);
    PK_MEMORY_free(shells);
    EXPECT_EQ(sign, PK_SHELL_sign_positive_c);
    // Tag 0 is answered, never crashed on.
    EXPECT_NE(DS_BODY_repair(PK_ENTITY_null), 0);
    EXPECT_NE(CheckAndReverseFace(PK_ENTITY_null), 0);
    EXPECT_NE(CheckAndReverseFacePas2(PK_ENTITY_null), 0);
    EXPECT_EQ(healer.HealBody_HumHum(PK_ENTITY_null, 1e-8, cases), -1);
    // Returns nothing to compare: coming back from the call is the test.
    RunRepairChain(PK_ENTITY_null);
    // The points differ by 0.000001, within the tolerance of 0.00001; the next pair differs by
    // 0.1.
    EXPECT_TRUE(Is_Equal({{1, 2, 3}}, {{1, 2, 3.000001}}, 1e-5));
    EXPECT_FALSE(Is_Equal({{1, 2, 3}}, {{1, 2, 3.1}}, 1e-5));
}

// Works on plain numbers without the modeller, so it needs no fixture.
TEST(SingularPoints, EqualNeighboursMoveApartAndPolesStay) {
    struct Case {
        const char* name;
        int rows, columns;
        std::vector<double> before, after; // x, y, z per point, u-major
    };
    // A moved point goes one hundredth of the way to the neighbour it does not coincide with. In
    // the row, 2 moves towards 1 and becomes 1.99, and the other 2 moves towards 4 and becomes
    // 2.02. In the column, the two 1s move towards 0 and 3 and become 0.99 and 1.02. At a pole the
    // whole row coincides, there is no other neighbour to move to, and the points must stay.
    const Case cases[] = {
        // One row of six: points 2 and 3 meet; each moves a hundredth towards its other neighbour.
        {"a pair inside a row",
         1,
         6,
         {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 0, 0, 4, 0, 0, 5, 0, 0},
         {0, 0, 0, 1, 0, 0, 1.99, 0, 0, 2.02, 0, 0, 4, 0, 0, 5, 0, 0}},
        {"a pole", 1, 6, std::vector<double>(18, 1.0), std::vector<double>(18, 1.0)},
        // One column of four (rows 0..3, one column): rows 1 and 2 meet.
        {"a pair inside a column",
         4,
         1,
         {0, 0, 0, 1, 0, 0, 1, 0, 0, 3, 0, 0},
         {0, 0, 0, 0.99, 0, 0, 1.02, 0, 0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> points = c.before;
        // The 3 is the count of numbers in one point, so 18 values make six points.
        DeleteSingularPoints(points, c.rows, c.columns, 3);
        ASSERT_EQ(points.size(), c.after.size());
        for (std::size_t k = 0; k < points.size(); ++k)
            EXPECT_NEAR(points[k], c.after[k], 1e-12) << k;
    }
}

TEST_F(SheetImport, BSplineSurfacesBecomeSheetsOrNothing) {
    // Four equal knots at each end, one more than the degree, make the surface start and end on
    // its outer poles.
    const std::vector<double> clamped = {0, 0, 0, 0, 1, 1, 1, 1};
    struct Case {
        const char* name;
        std::string record;
        int faces; // 0: no body
    };
    // The periodic case sets the last two flags although its outer poles lie apart, so it has to
    // be made as an open surface. In the two-patch case 0.5 stands four times, which lets the
    // surface come apart there: 8 rows with 12 knots split into two patches of 4 rows. The last
    // record promises 16 knots and ends after 8 values.
    const Case cases[] = {
        {"a polynomial surface", BSurface("0,0,1,0,0", clamped, clamped, 4, 4), 1},
        {"a rational surface", BSurface("0,0,0,0,0", clamped, clamped, 4, 4, 2.0), 1},
        {"periodic though it is not", BSurface("0,0,1,1,1", clamped, clamped, 4, 4), 1},
        {"knots that compress", BSurface("0,0,1,0,0", {0, 0, 0, 0.00000005, 1, 1, 1, 1}, clamped, 4, 4), 1},
        // An inner knot of full multiplicity: refused whole, made patch by patch and sewn.
        {"two patches", BSurface("0,0,1,0,0", {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}, clamped, 8, 4),
         2},
        {"a weight of 0", BSurface("0,0,0,0,0", clamped, clamped, 4, 4, 0.0), 0},
        {"a weight below 0", BSurface("0,0,0,0,0", clamped, clamped, 4, 4, -1.0), 0},
        {"knots that fall", BSurface("0,0,1,0,0", {0, 0, 0, 0, 1, 1, 1, 0.5}, clamped, 4, 4), 0},
        {"counts beyond its lists", "128,3,3,3,3,0,0,1,0,0,0.,0.,0.,0.,1.,1.,1.,1.;", 0},
    };
    IgesText t;
    std::vector<int> des;
    for (const Case& c : cases)
        des.push_back(t.Entity(128, c.record));
    Load(t);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        cIGES000* entity = GetEntity(des[k]);
        // An entity that the reader did not keep counts as no body, which is what the broken
        // records expect.
        const PK_BODY_t sheet = entity ? MakeSheetFromSurface(entity, nullptr) : PK_ENTITY_null;
        EXPECT_EQ(sheet != PK_ENTITY_null ? FaceCount(sheet) : 0, cases[k].faces);
    }
}

TEST_F(SheetImport, ANotANumberPoleGivesNoSurface) {
    IgesText t;
    const int de =
        t.Entity(128, BSurface("0,0,1,0,0", {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 4, 4));
    Load(t);
    auto* surface = static_cast<cIGES128*>(GetEntity(de));
    std::vector<double> points = AggrReals(surface->controlPoints);
    // Three coordinates make a pole, so index 7 is the y of the third one.
    points[7] = std::numeric_limits<double>::quiet_NaN();
    // The list is emptied and filled again under the same handle, because the entity goes on
    // referring to that handle.
    DeleteAggr(surface->controlPoints);
    AggrHandle aggr = surface->controlPoints;
    for (double p : points)
        AppendToAggr(aggr, aggr_code::kReal, p);
    EXPECT_EQ(MakeSheetFromSurface(surface, nullptr), PK_ENTITY_null);
}

// A 114 of M x N flat patches, patch (i, j) being X = TU(i) + s, Y = TV(j) + t over the breakpoint
// intervals.
std::string SplineSurface(const std::vector<double>& tu, const std::vector<double>& tv) {
    // One more breakpoint than patches: {0, 2, 3} gives two patches, and a single breakpoint gives
    // none.
    const int m = static_cast<int>(tu.size()) - 1, n = static_cast<int>(tv.size()) - 1;
    std::string record =
        "114,3,0," + std::to_string(m) + "," + std::to_string(n) + "," + Reals(tu) + Reals(tv);
    // Both loops include the upper index: the record holds a block for each breakpoint pair, one
    // row and one column more than there are patches.
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j) {
            // A block has 16 coefficients for each of X, Y and Z. In each group the first is the
            // constant, the next belongs to s, and t begins at the fifth, hence 16 + 4 for Y. Z
            // stays 0, which keeps the patch flat.
            std::vector<double> c(48, 0.0);
            c[0] = tu[i], c[1] = 1;       // X = TU(i) + s
            c[16] = tv[j], c[16 + 4] = 1; // Y = TV(j) + t
            record += Reals(c);
        }
    // The last list ended with a comma; it becomes the end mark of the record.
    record.back() = ';';
    return record;
}

TEST_F(SheetImport, ParametricSplineSurfacesRunOverTheirBreakpoints) {
    struct Case {
        const char* name;
        std::vector<double> tu, tv;
        int faces;
        double xHigh, yHigh; // millimetres
    };
    // The second case has patches from 0 to 2 and from 2 to 3. The second patch starts at X = 2
    // and is 1 long, so the sewn sheet ends at 3 mm, which is 0.003 in the box.
    const Case cases[] = {
        {"one patch 2 long", {0, 2}, {0, 1}, 1, 2, 1},
        {"two patches sewn", {0, 2, 3}, {0, 1}, 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IgesText t;
        const int de = t.Entity(114, SplineSurface(c.tu, c.tv));
        // A single breakpoint in u leaves zero patches to build.
        const int none = t.Entity(114, SplineSurface({0}, {0, 1})); // no patch in u
        Load(t);
        const PK_BODY_t sheet = MakeSheetFromSurface(GetEntity(de), nullptr);
        ASSERT_NE(sheet, PK_ENTITY_null);
        EXPECT_EQ(FaceCount(sheet), c.faces);
        const PK_BOX_t b = BoxOf(sheet);
        // Sewing leaves the edges' tolerance round the box.
        ExpectPoint({{b.coord[3], b.coord[4], b.coord[5]}}, c.xHigh * 0.001, c.yHigh * 0.001, 0, 2e-7);
        EXPECT_EQ(MakeSheetFromSurface(GetEntity(none), nullptr), PK_ENTITY_null);
        DeleteAllEntities(GetEntityCount());
    }
}

TEST(FaceSets, TheSetBorderedByAllBoundsOrAllButOneOrThreeIsKept) {
    struct Case {
        std::vector<int> bounds;
        int picked;
    };
    // Each list gives the number of bounds of each set, out of 3, and the answer is the index of
    // the set kept. A set with all 3 goes before one with 2 or 0: {2, 3} and {0, 3} give set 1
    // though set 0 would do as well. In {2, 0} the set with 2 wins. One bound out of 3 never fits,
    // so {1, 1} gives -1, as does an empty list.
    const Case cases[] = {{{2, 0}, 0}, {{1, 0}, 1}, {{1, 1}, -1}, {{0, 3}, 1}, {{2, 3}, 1}, {{}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PickFaceSet(c.bounds, 3), c.picked) << ::testing::PrintToString(c.bounds);
}

TEST_F(SheetImport, FaceSetsAreFoundAcrossEdgesThatAreNoBounds) {
    // Two squares sewn along x = 1: bounded at their shared edge they fall into two facesets.
    PK_BODY_t pair[] = {testing::Square(0, 1), testing::Square(1, 2)};
    PK_BODY_sew_bodies_o_t sewing;
    int nSewn = 0, nUnsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    // Sewing has to bring both squares into one body, or they would have no edge in common to
    // search across.
    ASSERT_EQ(PK_BODY_sew_bodies(2, pair, 1e-6, &sewing, &nSewn, &sewn, &nUnsewn, &unsewn),
              PK_ERROR_no_errors);
    ASSERT_EQ(nSewn, 1);
    const PK_BODY_t body = sewn[0];
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
    int nEdges = 0;
    PK_EDGE_t* edges = nullptr;
    PK_BODY_ask_edges(body, &nEdges, &edges);
    PK_EDGE_t shared = PK_ENTITY_null;
    for (int e = 0; e < nEdges; ++e) {
        PK_BOX_t box;
        PK_TOPOL_find_box(edges[e], &box);
        // Only the shared edge has both its low and its high x at 1; the edges along x also touch
        // 1 but start at 0 or end at 2.
        if (std::fabs(box.coord[0] - 1) < 1e-9 && std::fabs(box.coord[3] - 1) < 1e-9)
            shared = edges[e];
    }
    PK_MEMORY_free(edges);
    ASSERT_NE(shared, PK_ENTITY_null);
    PK_BODY_find_facesets_o_t options;
    PK_BODY_find_facesets_r_t results{};
    // Bounded at the shared edge, the search cannot cross from one square to the other.
    ASSERT_EQ(PK_BODY_find_facesets(body, 1, &shared, &options, &results), PK_ERROR_no_errors);
    EXPECT_EQ(results.n_facesets, 2);
    EXPECT_EQ(results.n_bounds[0], 1);
    // The results own memory, so they are given back before the same variable is used for the next
    // search.
    PK_BODY_find_facesets_r_f(&results);
    // With no bounds the search crosses the shared edge and gathers both faces in one set.
    ASSERT_EQ(PK_BODY_find_facesets(body, 0, nullptr, &options, &results), PK_ERROR_no_errors);
    EXPECT_EQ(results.n_facesets, 1);
    PK_BODY_find_facesets_r_f(&results);
    // One bound of a set of two faces: the single faceset is kept, repaired, as a sheet of both.
    const PK_BODY_t kept = HealFaceSets(body, 0, nullptr, options);
    ASSERT_NE(kept, PK_ENTITY_null);
    EXPECT_EQ(FaceCount(kept), 2);
    // Split at the shared edge, the set bordered by it is one of the two squares.
    const PK_BODY_t half = HealFaceSets(body, 1, &shared, options);
    ASSERT_NE(half, PK_ENTITY_null);
    EXPECT_EQ(FaceCount(half), 1);
    // A failed search keeps nothing.
    EXPECT_EQ(HealFaceSets(PK_ENTITY_null, 1, &shared, options), PK_ENTITY_null);
    // The first face of four edges, as a sheet of its own.
    const PK_BODY_t single = HealSheetBody(body, 4);
    ASSERT_NE(single, PK_ENTITY_null);
    EXPECT_EQ(FaceCount(single), 1);
    // The squares have four edges each, so no face with five is found and nothing is made.
    EXPECT_EQ(HealSheetBody(body, 5), PK_ENTITY_null);
}

} // namespace
} // namespace iges
