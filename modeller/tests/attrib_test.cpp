/*
 * Exercises colour attributes on a face and the body of a small block: creating them, writing and
 * reading their three doubles, replacing them and deleting them. The fixture looks up the colour
 * definition and builds a new block before each test, once the base set-up has run. Tests of
 * deletion keep the old tag and ask for its class, where not_an_entity shows that the attribute is
 * gone.
 */
#include "session_fixture.h"

namespace {

using test_bodies::check;
using test_bodies::take;

class ModellerAttributes : public ModellerTest {
protected:
    void SetUp() override {
        ModellerTest::SetUp();
        check(PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour));
        body = test_bodies::block(1, 1, 1, {{0, 0, 0}});
        int n = 0;
        PK_FACE_t* faces = nullptr;
        check(PK_BODY_ask_faces(body, &n, &faces));
        face = take(n, faces).front();
    }

    std::vector<PK_ATTRIB_t> colours_of(PK_ENTITY_t owner) {
        int n = 0;
        PK_ATTRIB_t* attribs = nullptr;
        check(PK_ENTITY_ask_attribs(owner, colour, &n, &attribs));
        return take(n, attribs);
    }

    PK_ATTDEF_t colour = PK_ENTITY_null;
    PK_BODY_t body = PK_ENTITY_null;
    PK_FACE_t face = PK_ENTITY_null;
};

TEST_F(ModellerAttributes, OnlyTheSystemDefinitionsAreFound) {
    EXPECT_NE(colour, PK_ENTITY_null);
    // Starts as 1, not null, so the comparison below proves that the call wrote null for an
    // unknown name while still returning no error.
    PK_ATTDEF_t other = 1;
    check(PK_ATTDEF_find("SDL/TYSA_DENSITY", &other));
    EXPECT_EQ(other, PK_ENTITY_null);
}

TEST_F(ModellerAttributes, ColourIsSetAndAskedBack) {
    PK_ATTRIB_t attrib = PK_ENTITY_null;
    check(PK_ATTRIB_create_empty(face, colour, &attrib));
    const double rgb[] = {1, 0.5, 0};
    check(PK_ATTRIB_set_doubles(attrib, 0, 3, rgb));
    EXPECT_EQ(colours_of(face), std::vector<PK_ATTRIB_t>{attrib});
    int n = 0;
    double* values = nullptr;
    check(PK_ATTRIB_ask_doubles(attrib, 0, &n, &values));
    // 0, 0.5 and 1 are exact in binary, so the values can be compared without a tolerance.
    EXPECT_EQ(take(n, values), (std::vector<double>{1, 0.5, 0}));
}

TEST_F(ModellerAttributes, FieldsAndOwnersAreChecked) {
    PK_ATTRIB_t attrib = PK_ENTITY_null;
    check(PK_ATTRIB_create_empty(face, colour, &attrib));
    // Four values, so the call with a count of 4 stays within the array even if it reads them.
    const double rgb[] = {1, 0.5, 0, 1};
    EXPECT_EQ(PK_ATTRIB_set_doubles(attrib, 0, 2, rgb), PK_ERROR_bad_field);
    EXPECT_EQ(PK_ATTRIB_set_doubles(attrib, 0, 4, rgb), PK_ERROR_bad_field);
    // Field 1 is refused even with the right count: the colour's doubles are in field 0.
    EXPECT_EQ(PK_ATTRIB_set_doubles(attrib, 1, 3, rgb), PK_ERROR_bad_field);
    EXPECT_EQ(PK_ATTRIB_set_doubles(face, 0, 3, rgb), PK_ERROR_wrong_class);

    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    check(PK_BODY_ask_vertices(body, &n, &vertices));
    const PK_VERTEX_t vertex = take(n, vertices).front();
    EXPECT_EQ(PK_ATTRIB_create_empty(vertex, colour, &attrib), PK_ERROR_wrong_class);
    // The face is a valid tag of the wrong kind here, passed where the definition belongs.
    EXPECT_EQ(PK_ATTRIB_create_empty(face, face, &attrib), PK_ERROR_wrong_class);
}

TEST_F(ModellerAttributes, ANewColourReplacesTheOld) {
    test_bodies::set_colour(face, {1, 0, 0});
    const PK_ATTRIB_t first = colours_of(face).front();
    test_bodies::set_colour(face, {0, 1, 0});
    const auto now = colours_of(face);
    ASSERT_EQ(now.size(), 1u);
    // The new colour is a new attribute with its own tag, and the old tag stops naming an entity.
    EXPECT_NE(now.front(), first);
    PK_CLASS_t cls = PK_CLASS_null;
    EXPECT_EQ(PK_ENTITY_ask_class(first, &cls), PK_ERROR_not_an_entity);
}

TEST_F(ModellerAttributes, DeletingTheBodyDeletesItsAttributes) {
    test_bodies::set_colour(face, {1, 0, 0});
    test_bodies::set_colour(body, {0, 0, 1});
    // The tags have to be read before the delete, as their owners cannot be asked afterwards.
    const PK_ATTRIB_t on_face = colours_of(face).front(), on_body = colours_of(body).front();
    // Deleting the body alone must also remove the attribute held by its face.
    check(PK_ENTITY_delete(1, &body));
    PK_CLASS_t cls = PK_CLASS_null;
    EXPECT_EQ(PK_ENTITY_ask_class(on_face, &cls), PK_ERROR_not_an_entity);
    EXPECT_EQ(PK_ENTITY_ask_class(on_body, &cls), PK_ERROR_not_an_entity);
}

TEST_F(ModellerAttributes, DeletingAnAttributeDetachesIt) {
    test_bodies::set_colour(face, {1, 0, 0});
    const PK_ATTRIB_t attrib = colours_of(face).front();
    check(PK_ENTITY_delete(1, &attrib));
    EXPECT_TRUE(colours_of(face).empty());
}

} // namespace
