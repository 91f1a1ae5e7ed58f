#include "session_fixture.h"

#include <cmath>

namespace {

using test_bodies::check;
using test_bodies::take;

// A sheet on the plane z = 0 over [u0, u1] x [0, 1].
PK_BODY_t square(double u0, double u1) {
    const PK_PLANE_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    check(PK_PLANE_create(&sf, &plane));
    PK_BODY_t body = PK_ENTITY_null;
    check(PK_SURF_make_sheet_body(plane, {{u0, 0, u1, 1}}, &body));
    return body;
}

struct Sewn {
    std::vector<PK_BODY_t> sewn, unsewn;
};

Sewn sew(std::vector<PK_BODY_t> bodies, double gap, std::vector<double> widths = {}) {
    PK_BODY_sew_bodies_o_t options;
    options.n_incremental_widths = static_cast<int>(widths.size());
    options.incremental_widths = widths.data();
    int n_sewn = 0, n_unsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    check(PK_BODY_sew_bodies(static_cast<int>(bodies.size()), bodies.data(), gap, &options, &n_sewn, &sewn,
                             &n_unsewn, &unsewn));
    return {take(n_sewn, sewn), take(n_unsewn, unsewn)};
}

using ModellerSewing = ModellerTest;

TEST_F(ModellerSewing, SheetsSharingAnEdgeBecomeOneBodyThatKeepsTheFaceColours) {
    const PK_BODY_t left = square(0, 1), right = square(1.0000005, 2);
    test_bodies::colour_all(left, {1, 0, 0});
    test_bodies::colour_all(right, {0, 0, 1});
    const Sewn result = sew({left, right}, 1e-7, {1e-6, 1e-5});
    ASSERT_EQ(result.sewn.size(), 1u);
    EXPECT_TRUE(result.unsewn.empty());
    PK_CLASS_t cls = PK_CLASS_null;
    EXPECT_EQ(PK_ENTITY_ask_class(left, &cls), PK_ERROR_not_an_entity);
    int n = 0;
    PK_FACE_t* faces = nullptr;
    check(PK_BODY_ask_faces(result.sewn[0], &n, &faces));
    const auto sewnFaces = take(n, faces);
    ASSERT_EQ(sewnFaces.size(), 2u);
    int coloured = 0;
    for (PK_FACE_t face : sewnFaces) {
        PK_ATTRIB_t* attribs = nullptr;
        check(PK_ENTITY_ask_attribs(face, PK_ENTITY_null, &n, &attribs));
        coloured += n;
        PK_MEMORY_free(attribs);
    }
    EXPECT_EQ(coloured, 2);
}

TEST_F(ModellerSewing, BodiesApartOrBeyondTheWidestWidthComeBackUnsewn) {
    const PK_BODY_t a = square(0, 1), b = square(1.001, 2), c = square(5, 6);
    const Sewn result = sew({a, b, c}, 1e-7, {1e-6, 1e-5, 1e-4});
    EXPECT_TRUE(result.sewn.empty());
    EXPECT_EQ(result.unsewn, (std::vector<PK_BODY_t>{a, b, c}));
    PK_BODY_sew_bodies_o_t options;
    int n = 0;
    PK_BODY_t* out = nullptr;
    EXPECT_EQ(PK_BODY_sew_bodies(1, &a, 0.0, &options, &n, &out, &n, &out), PK_ERROR_bad_value);
}

TEST_F(ModellerSewing, EdgesTellTheirIntervalAndBodiesTheirBox) {
    const PK_BODY_t body = square(0, 2);
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    check(PK_BODY_ask_edges(body, &n, &edges));
    const auto all = take(n, edges);
    double total = 0;
    for (PK_EDGE_t edge : all) {
        PK_INTERVAL_t interval;
        check(PK_EDGE_find_interval(edge, &interval));
        PK_CURVE_t curve = PK_ENTITY_null;
        check(PK_EDGE_ask_curve(edge, &curve));
        double length = 0;
        check(PK_CURVE_find_length(curve, interval, &length));
        total += length;
    }
    EXPECT_NEAR(total, 6.0, 1e-9);
    PK_BOX_t box;
    check(PK_TOPOL_find_box(body, &box));
    const double expected[6] = {0, 0, 0, 2, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box.coord[i], expected[i], 1e-7) << i;
}

} // namespace
