/*
 * Wires are grown from a point by imprinting line segments one after another, and the tests follow
 * a closed wire as it becomes a face, takes a given or fitted surface and is copied into a sheet
 * body. grow() builds the wire through segment(), and faces(), area() and faults() inspect the
 * result. A last test runs the geometry check on circles and uses none of these helpers.
 */
#include "session_fixture.h"

#include <cmath>

namespace {

using test_bodies::check;
using test_bodies::take;

// The two points must differ, since the direction is divided by the length. With a unit direction
// the line's parameter is the distance from the start, so the interval runs from 0 to the length:
// (0,0,0) to (2,0,0) gives 0 to 2.
PK_CURVE_t segment(PK_VECTOR_t from, PK_VECTOR_t to, PK_INTERVAL_t* interval) {
    const double dx = to.coord[0] - from.coord[0], dy = to.coord[1] - from.coord[1],
                 dz = to.coord[2] - from.coord[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    PK_LINE_sf_t sf{{from, {{dx / length, dy / length, dz / length}}}};
    PK_LINE_t line = PK_ENTITY_null;
    check(PK_LINE_create(&sf, &line));
    *interval = {{0, length}};
    return line;
}

// A wire grown from the first corner through each side in turn; the errors of the growing steps.
std::vector<PK_ERROR_code_t> grow(PK_BODY_t body, const std::vector<PK_VECTOR_t>& corners,
                                  bool close = true) {
    // Errors are collected, not checked, so a refused side does not stop the later ones and the
    // caller can compare the whole list.
    std::vector<PK_ERROR_code_t> errors;
    // Four corners give four sides when closed, and three corners left open give two. For the last
    // closing side the modulo below leads back to corner 0, so the two corners of kSliver give a
    // side out and a side back.
    const size_t sides = close ? corners.size() : corners.size() - 1;
    for (size_t i = 0; i < sides; ++i) {
        PK_INTERVAL_t interval;
        const PK_CURVE_t side = segment(corners[i], corners[(i + 1) % corners.size()], &interval);
        errors.push_back(PK_BODY_imprint_curve(body, side, interval));
    }
    return errors;
}

PK_SURF_t plane_at(double z) {
    PK_PLANE_sf_t sf{{{{0, 0, z}}, {{0, 0, 1}}, {{1, 0, 0}}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    check(PK_PLANE_create(&sf, &plane));
    return plane;
}

std::vector<PK_FACE_t> faces(PK_BODY_t body) {
    int n = 0;
    PK_FACE_t* all = nullptr;
    check(PK_BODY_ask_faces(body, &n, &all));
    return take(n, all);
}

double area(PK_FACE_t face) {
    double a = 0;
    check(PK_TOPOL_eval_area(1, &face, &a));
    return a;
}

// Only the number of faults is returned, so the list is freed here.
int faults(PK_FACE_t face) {
    PK_FACE_check_o_t options;
    int n = 0;
    PK_check_fault_t* found = nullptr;
    check(PK_FACE_check(face, &options, &n, &found));
    PK_MEMORY_free(found);
    return n;
}

// Side 2, so the enclosed area is the 4.0 expected in the cases below.
const std::vector<PK_VECTOR_t> kSquare = {{{0, 0, 0}}, {{2, 0, 0}}, {{2, 2, 0}}, {{0, 2, 0}}};
// No plane holds all four corners: the diagonals cross over (1,1), one at height 0 and the other
// at 0.5.
const std::vector<PK_VECTOR_t> kSaddle = {{{0, 0, 0}}, {{2, 0, 0.5}}, {{2, 2, 0}}, {{0, 2, 0.5}}};
// Out and back along one line: a closed wire that bounds nothing.
const std::vector<PK_VECTOR_t> kSliver = {{{0, 0, 0}}, {{2, 0, 0}}};

using WireFacesTest = ModellerTest;

// A wire grown from a point closes into a face without a surface; a curve that meets neither end
// is refused and a closed wire grows no further.
TEST_F(WireFacesTest, WireGrowsFromAPointAndClosesIntoAFace) {
    const PK_BODY_t body = test_bodies::minimum_body({{0, 0, 0}});
    std::vector<PK_VECTOR_t> open = {kSquare[0], kSquare[1], kSquare[2]};
    // Three corners left open make two sides, so two results are expected, and 0 stands for no
    // error.
    EXPECT_EQ(grow(body, open, false), (std::vector<PK_ERROR_code_t>{0, 0}));
    EXPECT_TRUE(faces(body).empty());
    PK_INTERVAL_t interval;
    const PK_CURVE_t away = segment({{5, 5, 0}}, {{6, 5, 0}}, &interval);
    EXPECT_EQ(PK_BODY_imprint_curve(body, away, interval), PK_ERROR_discontinuous);
    // Growth goes on from the old end at kSquare[2], which shows that the refused curve left the
    // wire as it was.
    const PK_CURVE_t up = segment(kSquare[2], kSquare[3], &interval);
    check(PK_BODY_imprint_curve(body, up, interval));
    const PK_CURVE_t home = segment(kSquare[3], kSquare[0], &interval);
    check(PK_BODY_imprint_curve(body, home, interval));
    ASSERT_EQ(faces(body).size(), 1u);
    EXPECT_EQ(test_bodies::counts(body).edges, 4);
    EXPECT_EQ(PK_BODY_imprint_curve(body, away, interval), PK_ERROR_wrong_class);
}

// The face of a closed wire takes a surface the wire lies on, else a fitted one, unless nothing fits.
TEST_F(WireFacesTest, AttachingAndFittingSurfaces) {
    // The corners are held by reference, which works because the vectors are namespace constants.
    // An area of 0.0 marks the case in which no surface can be found.
    struct Case {
        const char* name;
        const std::vector<PK_VECTOR_t>& corners;
        double plane_height;
        PK_ERROR_code_t attach;
        PK_FACE_fitting_status_t fitting; // when the attach fails
        double area;
    };
    const Case cases[] = {
        {"square on its plane", kSquare, 0.0, PK_ERROR_no_errors, 0, 4.0},
        {"square off the plane", kSquare, 1.0, PK_ERROR_not_on_surf, PK_FACE_fitting_ok_c, 4.0},
        {"saddle", kSaddle, 0.0, PK_ERROR_not_on_surf, PK_FACE_fitting_ok_c, 4.0},
        {"sliver", kSliver, 0.0, PK_ERROR_bad_topology, PK_FACE_fitting_failed_c, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PK_BODY_t body = test_bodies::minimum_body(c.corners[0]);
        // A failure here ends the whole test, so the remaining cases are not run.
        for (PK_ERROR_code_t error : grow(body, c.corners))
            ASSERT_EQ(error, PK_ERROR_no_errors);
        ASSERT_EQ(faces(body).size(), 1u);
        const PK_FACE_t face = faces(body)[0];
        const PK_SURF_t plane = plane_at(c.plane_height);
        const PK_LOGICAL_t sense = PK_LOGICAL_true;
        // Attaching is tried first in every case. When it is refused, the face must still be
        // without a surface for the fitting below to work on it.
        const PK_ERROR_code_t attached = PK_FACE_attach_surfs(1, &face, &plane, &sense);
        ASSERT_EQ(attached, c.attach);
        // The failed fitting must leave the face and both edges in place. There is no surface to
        // measure, so the checks further down are skipped.
        if (c.area == 0.0) {
            PK_FACE_fitting_status_t status = 0;
            check(PK_FACE_attach_surf_fitting(face, PK_LOGICAL_true, &status));
            EXPECT_EQ(status, PK_FACE_fitting_failed_c);
            EXPECT_TRUE(faces(body).size() == 1 && test_bodies::counts(body).edges == 2);
            continue;
        }
        if (attached != PK_ERROR_no_errors) {
            PK_FACE_fitting_status_t status = 0;
            check(PK_FACE_attach_surf_fitting(face, PK_LOGICAL_true, &status));
            ASSERT_EQ(status, c.fitting);
        }
        EXPECT_EQ(test_bodies::counts(body).type, PK_BODY_type_sheet_c);
        EXPECT_EQ(faults(face), 0);
        // Five percent of 4.0 allows 3.8 to 4.2. The room is for the saddle, whose surface is
        // curved: a bilinear one through its corners has an area of about 4.08.
        EXPECT_NEAR(area(face), c.area, 0.05 * c.area);
        PK_BODY_t sheet = PK_ENTITY_null;
        check(PK_FACE_make_sheet_body(1, &face, &sheet));
        EXPECT_EQ(test_bodies::counts(sheet).edges, 4);
    }
}

// The geometry check finds a curve that comes to a point, and nothing in a sound one.
TEST_F(WireFacesTest, GeometryCheckFindsDegenerateCurves) {
    struct Case {
        double radius;
        int faults;
    };
    // With a radius of 1e-9 the circle is so small that it counts as a single point.
    for (const Case& c : {Case{1.0, 0}, Case{1e-9, 1}}) {
        PK_CIRCLE_sf_t sf{};
        sf.basis_set = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
        sf.radius = c.radius;
        PK_CIRCLE_t circle = PK_ENTITY_null;
        check(PK_CIRCLE_create(&sf, &circle));
        PK_GEOM_check_o_t options;
        int n = 0;
        PK_check_fault_t* found = nullptr;
        check(PK_GEOM_check(circle, &options, &n, &found));
        // This has to be fatal, because found[0] is read next.
        ASSERT_EQ(n, c.faults) << c.radius;
        if (n > 0)
            EXPECT_EQ(found[0].state, PK_check_state_degenerate_c);
        PK_MEMORY_free(found);
    }
}

} // namespace
