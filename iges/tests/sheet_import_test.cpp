// Sheet bodies of surface entities: made, placed by their matrices and healed, on small files.
#include "import/sheet_bodies.h"
#include "import_fixture.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

namespace iges {
namespace {

using testing::IgesText;
using SheetImport = testing::ImportFixture;

TEST_F(SheetImport, AMatrixPlacesTheBodyInMetresOrTheEntityFails) {
    IgesText t;
    const int move = t.Entity(124, "124,1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.;");
    const int turn = t.Entity(124, "124,0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,0.;");
    const int stretch = t.Entity(124, "124,2.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.;");
    const int line = t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    Load(t); // millimetres
    struct Case {
        const char* name;
        int matrix;
        bool placed;
        PK_BOX_t box; // after
    };
    const Case cases[] = {
        {"no matrix", 0, true, {{0, 0, 0, 1, 1, 0}}},
        {"10 mm along x", move, true, {{0.01, 0, 0, 1.01, 1, 0}}},
        {"a quarter turn about z", turn, true, {{-1, 0, 0, 0, 1, 0}}},
        {"a stretch the modeller refuses", stretch, false, {{0, 0, 0, 1, 1, 0}}},
        {"a pointer to no matrix", line, false, {{0, 0, 0, 1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PK_BODY_t body = testing::Square(0, 1);
        EXPECT_EQ(ApplyTransformMatrix(c.matrix, body), c.placed);
        PK_BOX_t box;
        ASSERT_EQ(PK_TOPOL_find_box(body, &box), PK_ERROR_no_errors);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(box.coord[k], c.box.coord[k], 1e-9) << k;
    }
    EXPECT_TRUE(ApplyTransformMatrix(move, PK_ENTITY_null));
}

} // namespace
} // namespace iges
