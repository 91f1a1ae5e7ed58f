#include "session_fixture.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using test_bodies::check;
using test_bodies::take;

PK_CURVE_t circle(double x, double y, double z, double radius) {
    PK_CIRCLE_sf_t sf{};
    sf.basis_set = {{{x, y, z}}, {{0, 0, 1}}, {{1, 0, 0}}};
    sf.radius = radius;
    PK_CIRCLE_t c = PK_ENTITY_null;
    check(PK_CIRCLE_create(&sf, &c));
    return c;
}

PK_CURVE_t line(PK_VECTOR_t from, PK_VECTOR_t direction) {
    PK_LINE_sf_t sf{{from, direction}};
    PK_LINE_t l = PK_ENTITY_null;
    check(PK_LINE_create(&sf, &l));
    return l;
}

struct Imprinted {
    PK_ERROR_code_t error;
    std::vector<PK_EDGE_t> made;
};

Imprinted imprint(PK_BODY_t sheet, const std::vector<PK_CURVE_t>& curves,
                  const std::vector<PK_INTERVAL_t>& intervals, double tolerance = 1e-5) {
    PK_BODY_imprint_cus_normal_o_t options;
    PK_TOPOL_track_r_t tracking{};
    Imprinted result{PK_BODY_imprint_cus_normal(sheet, static_cast<int>(curves.size()), curves.data(),
                                                intervals.data(), tolerance, &options, &tracking),
                     {}};
    if (tracking.n_track_records > 0)
        result.made.assign(tracking.track_records[0].product_topols,
                           tracking.track_records[0].product_topols +
                               tracking.track_records[0].n_product_topols);
    check(PK_TOPOL_track_r_f(&tracking));
    return result;
}

std::vector<PK_FACE_t> faces_of(PK_EDGE_t edge) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    check(PK_EDGE_ask_faces(edge, &n, &faces));
    return take(n, faces);
}

int loops_of(PK_FACE_t face) {
    int n = 0;
    PK_LOOP_t* loops = nullptr;
    check(PK_FACE_ask_loops(face, &n, &loops));
    PK_MEMORY_free(loops);
    return n;
}

using ImprintTest = ModellerTest;

// A circle inside a square sheet cuts a disc out of it: one new edge between the disc, on its left,
// and the rest of the sheet.
TEST_F(ImprintTest, ClosedCurveSplitsTheFaceWithTheInsideOnItsLeft) {
    const PK_BODY_t sheet = test_bodies::sheet(10.0, 0.0);
    const Imprinted result = imprint(sheet, {circle(5, 5, 0, 2)}, {{{0, 2 * std::numbers::pi}}});
    ASSERT_EQ(result.error, PK_ERROR_no_errors);
    ASSERT_EQ(result.made.size(), 1u);
    EXPECT_EQ(test_bodies::counts(sheet).faces, 2);
    PK_EDGE_type_t type = 0;
    check(PK_EDGE_ask_type(result.made[0], &type));
    EXPECT_EQ(type, PK_EDGE_type_normal_c);
    const std::vector<PK_FACE_t> faces = faces_of(result.made[0]);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(loops_of(faces[0]), 1);
    EXPECT_EQ(loops_of(faces[1]), 2);
    int n_gaps = 0;
    PK_VERTEX_t* gaps = nullptr;
    PK_VECTOR_t* points = nullptr;
    check(PK_BODY_trim_gap_analysis(sheet, 1, result.made.data(), 1.0, &n_gaps, &gaps, &points));
    EXPECT_EQ(n_gaps, 0);
    int n_faults = -1;
    PK_check_fault_t* faults = nullptr;
    PK_FACE_check_o_t check_options;
    check(PK_FACE_check(faces[0], &check_options, &n_faults, &faults));
    EXPECT_EQ(n_faults, 0);
}

// A line that stops inside the sheet leaves a dangling edge whose inner end is a gap; a curve running
// along the sheet's border makes no new edge; a curve shorter than the tolerance is refused.
TEST_F(ImprintTest, OpenCurvesBordersAndShortCurves) {
    const PK_BODY_t open = test_bodies::sheet(10.0, 0.0);
    const Imprinted cut = imprint(open, {line({{-1, 5, 0}}, {{1, 0, 0}})}, {{{0, 6}}});
    ASSERT_EQ(cut.error, PK_ERROR_no_errors);
    ASSERT_EQ(cut.made.size(), 1u);
    int n_gaps = 0;
    PK_VERTEX_t* gaps = nullptr;
    PK_VECTOR_t* points = nullptr;
    check(PK_BODY_trim_gap_analysis(open, 1, cut.made.data(), 1.0, &n_gaps, &gaps, &points));
    ASSERT_EQ(n_gaps, 1);
    EXPECT_NEAR(points[0].coord[0], 5.0, 1e-9);
    PK_MEMORY_free(gaps);
    PK_MEMORY_free(points);

    const PK_BODY_t border = test_bodies::sheet(10.0, 0.0);
    const Imprinted along = imprint(border, {line({{0, 0, 0}}, {{1, 0, 0}})}, {{{0, 10}}});
    ASSERT_EQ(along.error, PK_ERROR_no_errors);
    EXPECT_TRUE(along.made.empty());
    EXPECT_EQ(test_bodies::counts(border).faces, 1);

    const PK_BODY_t tiny = test_bodies::sheet(10.0, 0.0);
    EXPECT_EQ(imprint(tiny, {line({{5, 5, 0}}, {{1, 0, 0}})}, {{{0, 1e-6}}}).error, PK_ERROR_curve_too_short);
}

double area_of(PK_ENTITY_t topol) {
    double area = 0.0;
    check(PK_TOPOL_eval_area(1, &topol, &area));
    return area;
}

// Closed loops cut discs from the face they lie in; whatever touches the face's edges or another loop
// is split as well. Each case: the curves on a 10 x 10 sheet, the faces made, and the area of the
// face on the left of each new edge.
TEST_F(ImprintTest, ClosedLoopsCutTheirDiscs) {
    const double pi = std::numbers::pi;
    const PK_INTERVAL_t turn{{0, 2 * pi}};
    const auto square = [](double x0, double y0, double x1, double y1, bool ccw) {
        std::vector<PK_CURVE_t> sides{line({{x0, y0, 0}}, {{1, 0, 0}}), line({{x1, y0, 0}}, {{0, 1, 0}}),
                                      line({{x1, y1, 0}}, {{-1, 0, 0}}), line({{x0, y1, 0}}, {{0, -1, 0}})};
        std::vector<PK_INTERVAL_t> spans{{{0, x1 - x0}}, {{0, y1 - y0}}, {{0, x1 - x0}}, {{0, y1 - y0}}};
        if (!ccw) {
            sides = {line({{x0, y0, 0}}, {{0, 1, 0}}), line({{x0, y1, 0}}, {{1, 0, 0}}),
                     line({{x1, y1, 0}}, {{0, -1, 0}}), line({{x1, y0, 0}}, {{-1, 0, 0}})};
            spans = {{{0, y1 - y0}}, {{0, x1 - x0}}, {{0, y1 - y0}}, {{0, x1 - x0}}};
        }
        return std::make_pair(sides, spans);
    };
    const auto [ccw, ccw_spans] = square(2, 2, 4, 5, true);
    const auto [cw, cw_spans] = square(2, 2, 4, 5, false);
    const struct {
        const char* name;
        std::vector<PK_CURVE_t> curves;
        std::vector<PK_INTERVAL_t> intervals;
        int faces;
        bool judge_edges;               // crossing circles: only that the sheet is split whole
        std::vector<double> left_areas; // of each new edge's first face
    } cases[] = {
        {"two circles", {circle(3, 3, 0, 1), circle(7, 7, 0, 2)}, {turn, turn}, 3, true, {pi, 4 * pi}},
        {"a square counter-clockwise", ccw, ccw_spans, 2, true, {6, 6, 6, 6}},
        {"a square clockwise", cw, cw_spans, 2, true, {94, 94, 94, 94}},
        {"a circle above the sheet", {circle(5, 5, 1, 2)}, {turn}, 1, true, {}},
        {"a circle through the sheet's edge", {circle(10, 5, 0, 2)}, {turn}, 2, true, {2 * pi}},
        {"two circles that cross", {circle(4, 5, 0, 2), circle(6, 5, 0, 2)}, {turn, turn}, 4, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PK_BODY_t sheet = test_bodies::sheet(10.0, 0.0);
        const Imprinted result = imprint(sheet, c.curves, c.intervals);
        ASSERT_EQ(result.error, PK_ERROR_no_errors);
        EXPECT_EQ(test_bodies::counts(sheet).faces, c.faces);
        EXPECT_NEAR(area_of(sheet), 100.0, 1e-6);
        if (!c.judge_edges)
            continue;
        ASSERT_EQ(result.made.size(), c.left_areas.size());
        for (size_t i = 0; i < result.made.size(); ++i) {
            const std::vector<PK_FACE_t> faces = faces_of(result.made[i]);
            ASSERT_EQ(faces.size(), 2u) << "edge " << i;
            EXPECT_NEAR(area_of(faces[0]), c.left_areas[i], 1e-6) << "edge " << i;
        }
    }
}

// A loop round a hole the sheet already has cuts a ring, not a second disc over the hole.
TEST_F(ImprintTest, ALoopRoundAHoleCutsARing) {
    const PK_INTERVAL_t turn{{0, 2 * std::numbers::pi}};
    const PK_BODY_t sheet = test_bodies::sheet(10.0, 0.0);
    ASSERT_EQ(imprint(sheet, {circle(5, 5, 0, 1)}, {turn}).error, PK_ERROR_no_errors);
    const Imprinted ring = imprint(sheet, {circle(5, 5, 0, 3)}, {turn});
    ASSERT_EQ(ring.error, PK_ERROR_no_errors);
    EXPECT_EQ(test_bodies::counts(sheet).faces, 3);
    ASSERT_EQ(ring.made.size(), 1u);
    const std::vector<PK_FACE_t> faces = faces_of(ring.made[0]);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_NEAR(area_of(faces[0]), 8 * std::numbers::pi, 1e-6);
    EXPECT_NEAR(area_of(sheet), 100.0, 1e-6);
}

} // namespace

namespace {

// A circle of radius 5 about the origin, from `ref` at parameter 0 turning about `axis`.
PK_CURVE_t circle_from(PK_VECTOR_t ref, PK_VECTOR_t axis) {
    PK_CIRCLE_sf_t sf{};
    sf.basis_set = {{{0, 0, 0}}, axis, ref};
    sf.radius = 5;
    PK_CIRCLE_t c = PK_ENTITY_null;
    check(PK_CIRCLE_create(&sf, &c));
    return c;
}

// A sheet spun about z from a quarter circle that rises from the equator to the pole, and the loop
// between longitudes a and b: the equator, up from it at b, down to it at a.
struct SpunToPole {
    PK_SURF_t spun;
    PK_CURVE_t equator, up, down;
};

SpunToPole spun_to_pole(double a, double b) {
    constexpr double pi = std::numbers::pi;
    SpunToPole made{};
    PK_CURVE_spin_2_o_t spin;
    check(PK_CURVE_spin_2(circle_from({{1, 0, 0}}, {{0, -1, 0}}), {{{0, 0, 0}}, {{0, 0, 1}}}, {{0, pi / 2}},
                          &spin, &made.spun));
    made.equator = circle_from({{1, 0, 0}}, {{0, 0, 1}});
    made.up = circle_from({{std::cos(b), std::sin(b), 0}}, {{std::sin(b), -std::cos(b), 0}});
    made.down = circle_from({{0, 0, 1}}, {{-std::sin(a), std::cos(a), 0}});
    return made;
}

// A sheet spun about z from a quarter circle that rises from the equator to the pole: its face cut at
// once to the part between longitudes a and b, bounded by the equator and the two meridians that meet
// at the pole, in each order round the loop.
TEST_F(ImprintTest, ASheetSpunToAPoleIsTrimmedThroughThePole) {
    constexpr double pi = std::numbers::pi, a = pi / 4, b = 3 * pi / 4;
    const auto [spun, equator, up, down] = spun_to_pole(a, b);
    const PK_INTERVAL_t along_equator{{a, b}}, quarter{{0, pi / 2}};
    const struct {
        const char* name;
        std::vector<PK_CURVE_t> curves;
        std::vector<PK_INTERVAL_t> intervals;
    } cases[] = {
        {"from the equator", {equator, up, down}, {along_equator, quarter, quarter}},
        {"into the pole first", {up, down, equator}, {quarter, quarter, along_equator}},
        {"from the pole", {down, equator, up}, {quarter, along_equator, quarter}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PK_BODY_t sheet = PK_ENTITY_null;
        check(PK_SURF_make_sheet_body(spun, {{0, 0, 2 * pi, pi / 2}}, &sheet));
        const int length = 3;
        ASSERT_EQ(PK_BODY_trim_sheet(sheet, 1, &length, c.curves.data(), c.intervals.data(), 1e-6, 1e-7),
                  PK_ERROR_no_errors);
        EXPECT_EQ(test_bodies::counts(sheet).faces, 1);
        EXPECT_NEAR(area_of(sheet), 25 * (b - a), 1e-6 * 25 * (b - a));
    }
}

// An octant of a sphere as a writer spins it: a circle through the axis, its parameter from the
// pole at -pi/2 to the equator at 0, spun about an axis pointing down, the sheet against the surface's
// seam. A meridian run from the pole can be placed past it, and a loop whose first point is sought
// from the sheet's middle placed whole, on the surface's second cover of the sphere; the loop still
// cuts the octant, whichever of its curves comes first.
TEST_F(ImprintTest, AnOctantSpunPastItsPoleIsTrimmedThroughThePole) {
    constexpr double pi = std::numbers::pi;
    PK_SURF_t spun = PK_ENTITY_null;
    PK_CURVE_spin_2_o_t spin;
    check(PK_CURVE_spin_2(circle_from({{1, 0, 0}}, {{0, -1, 0}}), {{{0, 0, 0}}, {{0, 0, -1}}}, {{-pi / 2, 0}},
                          &spin, &spun));
    // Down from the equator at x to the pole, up to the equator at y, back along it to x.
    const PK_CURVE_t down = circle_from({{1, 0, 0}}, {{0, 1, 0}});
    const PK_CURVE_t up = circle_from({{0, 0, -1}}, {{1, 0, 0}});
    const PK_CURVE_t equator = circle_from({{0, 1, 0}}, {{0, 0, -1}});
    const struct {
        const char* name;
        std::vector<PK_CURVE_t> curves;
    } cases[] = {
        {"into the pole first", {down, up, equator}},
        {"from the pole", {up, equator, down}},
        {"along the equator first", {equator, down, up}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PK_BODY_t sheet = PK_ENTITY_null;
        check(PK_SURF_make_sheet_body(spun, {{3 * pi / 2, -pi / 2, 2 * pi, 0}}, &sheet));
        const int length = 3;
        const std::vector<PK_INTERVAL_t> quarters(3, PK_INTERVAL_t{{0, pi / 2}});
        ASSERT_EQ(PK_BODY_trim_sheet(sheet, 1, &length, c.curves.data(), quarters.data(), 1e-6, 1e-7),
                  PK_ERROR_no_errors);
        EXPECT_EQ(test_bodies::counts(sheet).faces, 1);
        EXPECT_NEAR(area_of(sheet), 25 * pi / 2, 1e-6 * 25 * pi / 2);
    }
}

} // namespace

namespace {

// A loop of lines through the corners in turn, closed back to the first.
struct Loop {
    std::vector<PK_CURVE_t> curves;
    std::vector<PK_INTERVAL_t> intervals;
};

Loop polygon(const std::vector<std::array<double, 2>>& corners) {
    Loop loop;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& [x0, y0] = corners[i];
        const auto& [x1, y1] = corners[(i + 1) % corners.size()];
        const double length = std::hypot(x1 - x0, y1 - y0);
        loop.curves.push_back(line({{x0, y0, 0}}, {{(x1 - x0) / length, (y1 - y0) / length, 0}}));
        loop.intervals.push_back({{0, length}});
    }
    return loop;
}

// A circle of radius 2 round the middle of the 10 x 10 sheet, clockwise as a hole runs.
Loop round_hole() {
    PK_CIRCLE_sf_t sf{};
    sf.basis_set = {{{5, 5, 0}}, {{0, 0, -1}}, {{1, 0, 0}}};
    sf.radius = 2;
    PK_CIRCLE_t c = PK_ENTITY_null;
    check(PK_CIRCLE_create(&sf, &c));
    return Loop{{c}, {{{0, 2 * std::numbers::pi}}}};
}

// Sheets cut in one call, their faces built at once, each answer its own: every sheet comes out as
// the single trim makes it from a sheet of its own, or is left whole with the single trim's error.
// The sheets share their plane and some of their curves, and the table runs several times over so
// that many sheets are cut at the same time.
TEST_F(ImprintTest, SheetsTrimmedAtOnceAreEachTrimmedAsAlone) {
    PK_PLANE_sf_t plane_sf{};
    plane_sf.basis_set = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    check(PK_PLANE_create(&plane_sf, &plane));
    const auto sheet = [&] {
        PK_BODY_t body = PK_ENTITY_null;
        check(PK_SURF_make_sheet_body(plane, {{0, 0, 10, 10}}, &body));
        return body;
    };
    const PK_INTERVAL_t turn{{0, 2 * std::numbers::pi}};
    const Loop square = polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}});
    const Loop hole = round_hole();
    const Loop open = [&] {
        Loop l = polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}});
        l.intervals.back().value[1] -= 0.5;
        return l;
    }();
    const Loop short_side = polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1 + 1e-7}});
    const Loop outside_hole{{circle(20, 20, 0, 1)}, {turn}};
    const Loop not_a_curve{{PK_ENTITY_null}, {turn}};
    const struct {
        const char* name;
        std::vector<Loop> loops;
        PK_ERROR_code_t error;
        double area; // of the sheet after the call
    } cases[] = {
        {"a square", {square}, PK_ERROR_no_errors, 64},
        {"a square round a hole", {square, hole}, PK_ERROR_no_errors, 64 - 4 * std::numbers::pi},
        {"a loop that does not close", {open}, PK_ERROR_discontinuous, 100},
        {"a side too short", {short_side}, PK_ERROR_curve_too_short, 100},
        {"a hole outside the face", {square, outside_hole}, PK_ERROR_bad_topology, 100},
        {"a hole that is no curve", {square, not_a_curve}, PK_ERROR_not_an_entity, 100},
        {"a loop of no curves", {square, {}}, PK_ERROR_bad_value, 100},
        {"the hole alone", {hole}, PK_ERROR_no_errors, 4 * std::numbers::pi},
    };
    constexpr int rounds = 6;
    std::vector<PK_BODY_t> sheets;
    std::vector<int> n_loops, lengths;
    std::vector<PK_CURVE_t> curves;
    std::vector<PK_INTERVAL_t> intervals;
    std::vector<test_bodies::Picture> alone;
    for (int round = 0; round < rounds; ++round)
        for (const auto& c : cases) {
            sheets.push_back(sheet());
            n_loops.push_back(static_cast<int>(c.loops.size()));
            std::vector<int> own_lengths;
            std::vector<PK_CURVE_t> own_curves;
            std::vector<PK_INTERVAL_t> own_intervals;
            for (const Loop& loop : c.loops) {
                own_lengths.push_back(static_cast<int>(loop.curves.size()));
                own_curves.insert(own_curves.end(), loop.curves.begin(), loop.curves.end());
                own_intervals.insert(own_intervals.end(), loop.intervals.begin(), loop.intervals.end());
            }
            lengths.insert(lengths.end(), own_lengths.begin(), own_lengths.end());
            curves.insert(curves.end(), own_curves.begin(), own_curves.end());
            intervals.insert(intervals.end(), own_intervals.begin(), own_intervals.end());
            if (round > 0)
                continue;
            const PK_BODY_t single = sheet();
            EXPECT_EQ(PK_BODY_trim_sheet(single, n_loops.back(), own_lengths.data(), own_curves.data(),
                                         own_intervals.data(), 1e-6, 1e-7),
                      c.error)
                << c.name;
            alone.push_back(test_bodies::picture(single));
        }
    std::vector<PK_ERROR_code_t> errors(sheets.size(), -1);
    ASSERT_EQ(PK_BODY_trim_sheets(static_cast<int>(sheets.size()), sheets.data(), n_loops.data(),
                                  lengths.data(), curves.data(), intervals.data(), 1e-6, 1e-7, errors.data()),
              PK_ERROR_no_errors);
    for (size_t i = 0; i < sheets.size(); ++i) {
        const auto& c = cases[i % std::size(cases)];
        SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(i / std::size(cases)));
        EXPECT_EQ(errors[i], c.error);
        EXPECT_EQ(test_bodies::counts(sheets[i]).faces, 1);
        EXPECT_NEAR(area_of(sheets[i]), c.area, 1e-6);
        EXPECT_TRUE(test_bodies::same(test_bodies::picture(sheets[i]), alone[i % std::size(cases)]));
    }
}

// A call whose counts cannot be followed, or that names a sheet twice, changes no sheet.
TEST_F(ImprintTest, SheetsTrimmedAtOnceAreLeftWholeByAMalformedCall) {
    const Loop square = polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}});
    const std::vector<int> four(2, 4);
    std::vector<PK_CURVE_t> curves = square.curves;
    curves.insert(curves.end(), square.curves.begin(), square.curves.end());
    std::vector<PK_INTERVAL_t> intervals = square.intervals;
    intervals.insert(intervals.end(), square.intervals.begin(), square.intervals.end());
    const PK_BODY_t a = test_bodies::sheet(10.0, 0.0), b = test_bodies::sheet(10.0, 0.0);
    const struct {
        const char* name;
        std::vector<PK_BODY_t> sheets;
        std::vector<int> n_loops, lengths;
        double tolerance;
    } cases[] = {
        {"a sheet given twice", {a, a}, {1, 1}, four, 1e-6},
        {"a negative loop count", {a, b}, {1, -1}, four, 1e-6},
        {"a negative loop length", {a, b}, {1, 1}, {4, -4}, 1e-6},
        {"no tolerance", {a, b}, {1, 1}, four, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PK_ERROR_code_t> errors(2, -1);
        EXPECT_EQ(PK_BODY_trim_sheets(2, c.sheets.data(), c.n_loops.data(), c.lengths.data(), curves.data(),
                                      intervals.data(), c.tolerance, 1e-7, errors.data()),
                  PK_ERROR_bad_value);
        EXPECT_NEAR(area_of(a), 100, 1e-9);
        EXPECT_NEAR(area_of(b), 100, 1e-9);
    }
}

std::vector<std::array<double, 3>> vertex_positions(PK_BODY_t body) {
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    check(PK_BODY_ask_vertices(body, &n, &vertices));
    std::vector<std::array<double, 3>> positions;
    for (PK_VERTEX_t vertex : take(n, vertices)) {
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t sf;
        check(PK_VERTEX_ask_point(vertex, &point));
        check(PK_POINT_ask(point, &sf));
        positions.push_back({sf.position.coord[0], sf.position.coord[1], sf.position.coord[2]});
    }
    return positions;
}

// A trimmed sheet moved rigidly, as a file's matrix places a trimmed surface (a mirror with a move, a
// turn, a move): its face moves whole and stays sound, and the curves it was cut with, whose geometry
// its edges were made from, stay where they were.
TEST_F(ImprintTest, ATrimmedSheetMovedRigidlyMovesWholeAndLeavesItsCurves) {
    constexpr double pi = std::numbers::pi, a = pi / 4, b = 3 * pi / 4;
    const Loop square = polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), hole = round_hole();
    const auto [spun, equator, up, down] = spun_to_pole(a, b);
    const struct {
        const char* name;
        std::vector<int> lengths;
        std::vector<PK_CURVE_t> curves;
        std::vector<PK_INTERVAL_t> intervals;
        double area;
        bool spun;
    } sheets[] = {
        {"a plane square round a hole",
         {4, 1},
         {square.curves[0], square.curves[1], square.curves[2], square.curves[3], hole.curves[0]},
         {square.intervals[0], square.intervals[1], square.intervals[2], square.intervals[3],
          hole.intervals[0]},
         64 - 4 * pi,
         false},
        {"a spun sheet cut through its pole",
         {3},
         {equator, up, down},
         {{{a, b}}, {{0, pi / 2}}, {{0, pi / 2}}},
         25 * (b - a),
         true},
    };
    const PK_TRANSF_sf_t mirror_sf{{{1, 0, 0, 2}, {0, -1, 0, 3}, {0, 0, 1, 1}, {0, 0, 0, 1}}};
    PK_TRANSF_t mirror = PK_ENTITY_null, turned = PK_ENTITY_null, moved = PK_ENTITY_null;
    check(PK_TRANSF_create(&mirror_sf, &mirror));
    check(PK_TRANSF_create_rotation({{1, 2, 3}}, {{1, 0, 0}}, 0.7, &turned));
    check(PK_TRANSF_create_translation({{1, -2, 3}}, &moved));
    const struct {
        const char* name;
        PK_TRANSF_t transf;
    } moves[] = {{"mirrored", mirror}, {"turned", turned}, {"moved", moved}};
    const auto points_of = [](const std::vector<PK_CURVE_t>& curves) {
        std::vector<double> points;
        for (PK_CURVE_t curve : curves) {
            PK_VECTOR_t point;
            check(PK_CURVE_eval(curve, 0.5, 0, &point));
            points.insert(points.end(), point.coord, point.coord + 3);
        }
        return points;
    };
    for (const auto& sheet : sheets)
        for (const auto& move : moves) {
            SCOPED_TRACE(std::string(sheet.name) + ", " + move.name);
            PK_BODY_t body = PK_ENTITY_null;
            if (sheet.spun)
                check(PK_SURF_make_sheet_body(spun, {{0, 0, 2 * pi, pi / 2}}, &body));
            else
                body = test_bodies::sheet(10.0, 0.0);
            ASSERT_EQ(PK_BODY_trim_sheet(body, static_cast<int>(sheet.lengths.size()), sheet.lengths.data(),
                                         sheet.curves.data(), sheet.intervals.data(), 1e-6, 1e-7),
                      PK_ERROR_no_errors);
            const auto before = vertex_positions(body);
            const std::vector<double> curves_before = points_of(sheet.curves);
            check(PK_BODY_transform(body, move.transf, 1e-8));
            EXPECT_EQ(test_bodies::counts(body).faces, 1);
            EXPECT_NEAR(area_of(body), sheet.area, 1e-6 * sheet.area);
            PK_BODY_check_o_t options;
            int n_faults = -1;
            PK_check_fault_t* faults = nullptr;
            check(PK_BODY_check(body, &options, &n_faults, &faults));
            EXPECT_EQ(n_faults, 0);
            PK_MEMORY_free(faults);
            const auto after = vertex_positions(body);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                PK_VECTOR_t expected;
                check(PK_VECTOR_transform({{before[i][0], before[i][1], before[i][2]}}, move.transf,
                                          &expected));
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(after[i][k], expected.coord[k], 1e-12) << "vertex " << i;
            }
            EXPECT_EQ(points_of(sheet.curves), curves_before);
        }
}

} // namespace
