/*
 * Checks the import of manifold solids and subfigure instances on small IGES files composed as
 * text, and at the end on corpus files through the full import. A test adds entities to an
 * IgesText, loads it into the shared entity store, calls the importer on one entity and measures
 * the resulting bodies with the modeller. Solids and fallback sheets are looked up in the global
 * SolidGroupList, instances in the fixture's parts. Both the store and the list outlive a case, so
 * tests that loop over cases must empty them before the next one.
 */
#include "cube_brep.h"
#include "entities/all.h"
#include "import/import_state.h"
#include "import/manifold_solids.h"
#include "import/subfigure_instances.h"
#include "import_driver.h"
#include "import_fixture.h"

#include <modeller/pk.h>
#include <modeller/pk_mass.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace iges::testing {
namespace {

// Starts from the empty type, which no test here expects.
PK_BODY_type_t TypeOf(PK_BODY_t body) {
    PK_BODY_type_t type = PK_BODY_type_empty_c;
    PK_BODY_ask_type(body, &type);
    return type;
}

// Counts sheets and solids alike; the array itself is not needed and is freed at once.
int FaceCount(PK_BODY_t body) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    PK_BODY_ask_faces(body, &n, &faces);
    PK_MEMORY_free(faces);
    return n;
}

class SolidImport : public ImportFixture {
protected:
    // Also reached when a test leaves early through an ASSERT, so bodies listed by a failed case
    // do not carry over into the next test.
    void TearDown() override {
        SolidGroupList.clear();
        ImportFixture::TearDown();
    }
};

// A sound cube is one solid; broken topology falls back to one sheet per face it can still read.
TEST_F(SolidImport, CubeBuildsAsSolidOrFallsBackToSheets) {
    struct Case {
        CubeFault fault;
        bool solid;
        size_t bodies; // in SolidGroupList
    };
    // The sheet counts are the faces out of six that can still be read: 6 - 1 = 5 for a missing
    // face or a bad edge index, 6 - 2 = 4 for the bad vertex index.
    const Case cases[] = {
        {CubeFault::none, true, 1},
        {CubeFault::missingFace, false, 5},
        {CubeFault::edgeIndexPastList, false, 5},
        {CubeFault::vertexIndexPastList, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        IgesText text;
        const int de = AddCube(text, c.fault);
        Load(text);
        const PK_BODY_t body = ImportManifoldSolid(GetEntity(de), nullptr);
        // Asserted before the bodies are looked at, because the loop over the sheets would pass on
        // an empty list.
        ASSERT_EQ(SolidGroupList.size(), c.bodies);
        if (c.solid) {
            ASSERT_NE(body, PK_ENTITY_null);
            EXPECT_EQ(TypeOf(body), PK_BODY_type_solid_c);
            EXPECT_EQ(FaceCount(body), 6);
            PK_BOX_t box{};
            PK_TOPOL_find_box(body, &box);
            // Coordinates 0 and 3 are the low and high x. The side of 10 mm in the file must
            // arrive as 0.01 m.
            EXPECT_NEAR(box.coord[3] - box.coord[0], 0.01, 1e-6);
        } else {
            // After a fallback there is no single body to return, so the sheets are found only
            // through the list.
            EXPECT_EQ(body, PK_ENTITY_null);
            for (PK_BODY_t sheet : SolidGroupList) {
                EXPECT_EQ(TypeOf(sheet), PK_BODY_type_sheet_c);
                EXPECT_EQ(FaceCount(sheet), 1);
            }
        }
        // TearDown runs once per test, not per case. Without this reset the second case would
        // count 1 + 5 = 6 bodies.
        SolidGroupList.clear();
        DeleteAllEntities(GetEntityCount());
    }
}

// Faults of geometry or orientation that the topology does not show: the solid is the same cube
// whichever way it is built, valid for the checker, looking outwards.
TEST_F(SolidImport, CubeIsAValidOutwardSolidWhateverItsFileGotWrong) {
    // Unlike the index faults above, these must still end in one solid, so every fault goes
    // through the same checks.
    for (CubeFault fault : {CubeFault::none, CubeFault::planeAgainstItsFace, CubeFault::facesInwards,
                            CubeFault::edgeOffItsFaces}) {
        SCOPED_TRACE(static_cast<int>(fault));
        IgesText text;
        const int de = AddCube(text, fault);
        Load(text);
        const PK_BODY_t body = ImportManifoldSolid(GetEntity(de), nullptr);
        ASSERT_NE(body, PK_ENTITY_null);
        EXPECT_EQ(TypeOf(body), PK_BODY_type_solid_c);
        EXPECT_EQ(FaceCount(body), 6);
        double volume = 0, periphery = 0;
        PK_TOPOL_eval_mass_props_o_t options;
        ASSERT_EQ(PK_TOPOL_eval_mass_props(1, &body, 0.99, &options, &volume, &periphery),
                  PK_ERROR_no_errors);
        // A side of 0.01 m gives 1e-6 cubic metres, here within 1%. The sign counts as well: a
        // value of -1e-6 would fail.
        EXPECT_NEAR(volume, 1e-6, 1e-8);
        // A copy is a body the checker has not seen.
        PK_ENTITY_t copy = PK_ENTITY_null;
        ASSERT_EQ(PK_ENTITY_copy(body, &copy), PK_ERROR_no_errors);
        EXPECT_EQ(FaultCount(copy), 0);
        SolidGroupList.clear();
        DeleteAllEntities(GetEntityCount());
    }
}

// Where missingFace ends in separate sheets and a null result, the five faces of an open shell
// must stay together in one returned body. Its type is not checked.
TEST_F(SolidImport, OpenShellIsRetriedAsGeneralBody) {
    IgesText text;
    const int de = AddCube(text, CubeFault::openShell);
    Load(text);
    const PK_BODY_t body = ImportManifoldSolid(GetEntity(de), nullptr);
    ASSERT_NE(body, PK_ENTITY_null);
    EXPECT_EQ(FaceCount(body), 5);
}

TEST_F(SolidImport, RefusedCurveIsAttachedWithChecksOffThenChecksComeBack) {
    IgesText text;
    const int de = AddCube(text);
    Load(text);
    // Switched off before the import so that the end of the test can tell restoring the caller's
    // setting from simply switching every check on.
    PK_SESSION_set_check_self_int(PK_LOGICAL_false);
    // Makes the modeller refuse a curve of a sound cube, which forces the import onto its retry
    // with checks off.
    PK_TEST_inject_error("PK_EDGE_attach_curves", PK_ERROR_check_failed, 1);
    ASSERT_NE(ImportManifoldSolid(GetEntity(de), nullptr), PK_ENTITY_null);
    // Each starts at the opposite of what is expected, so a query that wrote nothing would fail
    // the test.
    PK_LOGICAL_t continuity = PK_LOGICAL_false, selfInt = PK_LOGICAL_true;
    PK_SESSION_ask_check_continuity(&continuity);
    PK_SESSION_ask_check_self_int(&selfInt);
    EXPECT_TRUE(continuity);
    EXPECT_FALSE(selfInt);
}

// The low corner is in coordinates 0 to 2 and the high corner in 3 to 5, in metres.
PK_BOX_t BoxOf(PK_BODY_t body) {
    PK_BOX_t box{};
    PK_TOPOL_find_box(body, &box);
    return box;
}

// Instances scale, then move, then take their matrix and their parent's placement; a definition
// that instances itself stops there.
class SubfigureImport : public SolidImport {
protected:
    IGES_OPTIONS options{};
    // Successive calls append to this array, so a test with two instances finds both in call
    // order.
    IgesPartArray parts;
};

TEST_F(SubfigureImport, ScaleThenTranslation) {
    IgesText text;
    const int cube = AddCube(text);
    // In a Hollerith string the number before H must be the length of the text, so a renamed
    // definition needs a new count. The 1 after the name is the number of members that follow.
    const int definition = text.Entity(308, "308,0,4HCube,1," + std::to_string(cube) + ";");
    const int instance = text.Entity(408, "408," + std::to_string(definition) + ",10.,0.,0.,2.;");
    Load(text);
    ImportSubfigureInstance(GetEntity(instance), &options, parts, PK_ENTITY_null);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "Cube");
    ASSERT_EQ(parts[0].bodies.size(), 1u);
    const PK_BOX_t box = BoxOf(parts[0].bodies[0]);
    // The cube from 0 to 10 mm becomes 0 to 20 by the scale and 10 to 30 in x by the move. Moving
    // first would give 20 to 40, so the box shows which order was used.
    const double expected[6] = {0.01, 0, 0, 0.03, 0.02, 0.02};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box.coord[i], expected[i], 1e-6) << i;
}

// The bounded surface's body is kept for its entity; each instance places a copy of its own.
TEST_F(SubfigureImport, EachInstanceOfABoundedSurfacePlacesItsOwnCopy) {
    IgesText text;
    // A flat patch of degree 1 over the unit square at z = 0, with all weights 1, so surface
    // parameters and x, y have the same values.
    const int surface = text.Entity(128, "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,"
                                         "1.,0.,0.,0.,1.,0.,1.,1.,0.,0.,1.,0.,1.;");
    // The first corner is repeated at the end so that the fourth line, from corner 3 to corner 4,
    // closes the loop.
    const double corners[5][2] = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}};
    std::string members = "102,4";
    // Each line has to be added before the composite curve, whose text needs the entity numbers
    // that Entity returns.
    for (int i = 0; i < 4; ++i)
        members += "," + std::to_string(text.Entity(110, "110," + std::to_string(corners[i][0]) + "," +
                                                             std::to_string(corners[i][1]) + ",0.," +
                                                             std::to_string(corners[i + 1][0]) + "," +
                                                             std::to_string(corners[i + 1][1]) + ",0.;"));
    const int boundary = text.Entity(102, members + ";");
    const int bound =
        text.Entity(141, "141,0,1," + std::to_string(surface) + ",1," + std::to_string(boundary) + ",1,0;");
    const int bounded =
        text.Entity(143, "143,0," + std::to_string(surface) + ",1," + std::to_string(bound) + ";");
    const int definition = text.Entity(308, "308,0,5HPatch,1," + std::to_string(bounded) + ";");
    const int first = text.Entity(408, "408," + std::to_string(definition) + ",5.,0.,0.,1.;");
    const int second = text.Entity(408, "408," + std::to_string(definition) + ",10.,0.,0.,1.;");
    Load(text);
    ImportSubfigureInstance(GetEntity(first), &options, parts, PK_ENTITY_null);
    ImportSubfigureInstance(GetEntity(second), &options, parts, PK_ENTITY_null);
    ASSERT_EQ(parts.size(), 2u);
    // The patch begins at x = 0.2 mm, so moves of 5 and 10 give 5.2 and 10.2 mm. If both instances
    // moved the one kept body, it would end at 15.2.
    const double lows[2] = {0.0052, 0.0102};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("instance " + std::to_string(i + 1));
        ASSERT_EQ(parts[i].bodies.size(), 1u);
        EXPECT_NEAR(BoxOf(parts[i].bodies[0]).coord[0], lows[i], 1e-6);
    }
    EXPECT_NE(parts[0].bodies[0], parts[1].bodies[0]);
}

TEST_F(SubfigureImport, NestedInstanceIsSecondPartWithBothPlacements) {
    IgesText text;
    const int inner = AddCube(text);
    const int innerDef = text.Entity(308, "308,0,5HInner,1," + std::to_string(inner) + ";");
    const int nested = text.Entity(408, "408," + std::to_string(innerDef) + ",0.,20.,0.,1.;");
    const int outer = AddCube(text);
    const int outerDef =
        text.Entity(308, "308,1,5HOuter,2," + std::to_string(outer) + "," + std::to_string(nested) + ";");
    const int instance = text.Entity(408, "408," + std::to_string(outerDef) + ",10.,0.,0.,1.;");
    Load(text);
    ImportSubfigureInstance(GetEntity(instance), &options, parts, PK_ENTITY_null);
    ASSERT_EQ(parts.size(), 2u);
    // The nested instance's part is added before that of the instance holding it, so Inner comes
    // first although Outer was asked for.
    EXPECT_EQ(parts[0].name, "Inner");
    EXPECT_EQ(parts[1].name, "Outer");
    // Inner gets the outer move of 10 mm in x as well as its own 20 in y; Outer's cube must stay
    // at y = 0, untouched by the nested move.
    EXPECT_NEAR(BoxOf(parts[0].bodies[0]).coord[0], 0.01, 1e-6);
    EXPECT_NEAR(BoxOf(parts[0].bodies[0]).coord[1], 0.02, 1e-6);
    EXPECT_NEAR(BoxOf(parts[1].bodies[0]).coord[1], 0.0, 1e-6);
}

TEST_F(SubfigureImport, DefinitionThatInstancesItselfStops) {
    IgesText text;
    const int cube = AddCube(text);
    // The definition (DE known in advance: the next two entities) holds the cube and an instance of itself.
    const int definitionDe = static_cast<int>(text.directory.size()) + 1;
    const int instanceDe = definitionDe + 2;
    text.Entity(308, "308,1,4HLoop,2," + std::to_string(cube) + "," + std::to_string(instanceDe) + ";");
    text.Entity(408, "408," + std::to_string(definitionDe) + ",5.,0.,0.,1.;");
    Load(text);
    ImportSubfigureInstance(GetEntity(instanceDe), &options, parts, PK_ENTITY_null);
    // The cycle only cuts off the inner instance: the cube beside it in the definition must still
    // arrive, once.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].bodies.size(), 1u);
}

// Each manifold solid of a corpus file is a part of its own; the sphere's loop holds its poles as
// vertex uses, which make no edge.
TEST_F(SolidImport, CorpusSolidsArePartsOfTheirOwn) {
    struct Case {
        const char* file;
        int solids;
    };
    const Case cases[] = {
        {"occtjs_Cube_10x10.igs", 1},
        {"occt_OCC8842_cylinder_Ideas.igs", 1},
        {"aocx_result_export_multi.iges", 2},
    };
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    // An unset or empty variable falls back to the default directory set at build time.
    const std::filesystem::path corpus = dir && *dir ? dir : IGES_CORPUS_DEFAULT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        IGES_OPTIONS options{};
        IgesPartArray first, second;
        const std::string path = (corpus / c.file).string();
        ASSERT_EQ(ImportIges(std::u16string(path.begin(), path.end()), &options, first, second), 1);
        int solids = 0;
        // Only a part with exactly one body that is a solid counts. Two solids put together in one
        // part would add nothing, so the file expected to give 2 fails unless they are separate.
        for (const IGES_PART& part : first)
            if (part.bodies.size() == 1 && TypeOf(part.bodies[0]) == PK_BODY_type_solid_c)
                ++solids;
        EXPECT_EQ(solids, c.solids);
    }
}

} // namespace
} // namespace iges::testing
