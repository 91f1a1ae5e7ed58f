// Arcs, lines and parametric splines, and the two entry points that dispatch by type.
#include "import/curve_import.h"

#include "entities/curves.h"
#include "import/bspline_import.h"
#include "import/curve_math.h"
#include "import/geometry_helpers.h"
#include "import/import_state.h"

#include <modeller/pk.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace iges {

using namespace curve_math;

namespace {

// A full turn in the circle's own parameter, which is an angle in radians.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kBCurveTolerance = 1e-5;
// How near an arc end may lie to the seam of its circle, in radians, and still count as lying on
// it.
constexpr double kPeriodEndTolerance = 1e-5;
constexpr double kAxisComponentFloor = 1e-4;
constexpr double kSegmentMoveTolerance = 1e-9;

// The axis must be usable, since nothing replaces it, while the reference direction may be bad: it
// only sets where the angle is zero. Callers therefore ask the finished circle for the parameters
// of the arc's ends instead of assuming that the arc begins at zero.
PK_CIRCLE_t MakeCircle(const PK_VECTOR_t& centre, PK_VECTOR_t axis, PK_VECTOR_t reference, double radius) {
    if (!Normalise(axis))
        return PK_ENTITY_null;
    Normalise(reference); // a zero one is refused below and replaced
    PK_CIRCLE_sf_t sf{{centre, axis, reference}, radius};
    PK_CIRCLE_t circle = PK_ENTITY_null;
    const PK_ERROR_code_t error = PK_CIRCLE_create(&sf, &circle);
    if (error == PK_ERROR_no_errors)
        return circle;
    // Only complaints about the basis are worth a second try with another reference direction. A
    // refusal for another reason, such as the radius, would come back unchanged.
    if (error != PK_ERROR_not_perpendicular && error != PK_ERROR_not_unit && error != PK_ERROR_zero_vector)
        return PK_ENTITY_null;
    sf.basis_set.ref_direction = SubstituteReference(axis);
    return PK_CIRCLE_create(&sf, &circle) == PK_ERROR_no_errors ? circle : PK_ENTITY_null;
}

// The arc's interval on its circle: from its start counter-clockwise to its end, so an end angle
// below the start one wraps round; false when the ends cannot be placed on the circle.
bool ArcInterval(PK_CURVE_t circle, const PK_VECTOR_t& start, const PK_VECTOR_t& end, double& t0,
                 double& t1) {
    // Both angles are asked of the circle itself, so they hold for whichever reference direction
    // it ended up with.
    if (!ParameterOf(circle, start, t0) || !ParameterOf(circle, end, t1))
        return false;
    // Near the seam a point may be reported at 0 or at two pi, so each end is first moved to the
    // side that suits it. An end at 0 becomes 6.283 and a start at 6.283 becomes 0. Only a pair
    // that is still reversed wraps: a start at 6.109 (350 degrees) and an end at 0.175 (10
    // degrees) give the interval 6.109 to 6.458.
    if (t0 > t1) {
        if (std::fabs(t1) < kPeriodEndTolerance)
            t1 = kTwoPi;
        if (std::fabs(t0 - kTwoPi) < kPeriodEndTolerance)
            t0 = 0.0;
        if (t0 > t1)
            t1 += kTwoPi;
    }
    return true;
}

// The arc is first a circle, then a B-curve cut from it over the arc's interval. Surface
// parameters are no lengths, so the unit scale is left out for them.
PK_CURVE_t ConvertArc(cIGES100& arc, CurveConversionContext& context) {
    const double s = context.inParameterSpace ? 1.0 : UnitScale;
    const PK_CIRCLE_t circle = MakeCircle(Vec(arc.GetCentre(), s), DefinitionPlaneAxis(arc),
                                          Vec(arc.GetXAxis()), arc.GetRadius() * s);
    if (circle == PK_ENTITY_null)
        return PK_ENTITY_null;
    double t0 = 0.0, t1 = 0.0;
    if (!ArcInterval(circle, Vec(arc.GetStart(), s), Vec(arc.GetEnd(), s), t0, t1))
        return Discard(circle);
    // Equal values pass through ArcInterval untouched, which makes the exact comparison
    // meaningful. This path returns before convertedTag is written, so the entity does not record
    // the circle.
    if (t0 == t1) { // start and end coincide: the whole circle
        context.t0 = t0;
        context.t1 = t0 + kTwoPi;
        return circle;
    }
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    PK_LOGICAL_t exact = PK_LOGICAL_false;
    const PK_ERROR_code_t error = PK_CURVE_make_bcurve(circle, {{t0, t1}}, PK_LOGICAL_false, PK_LOGICAL_false,
                                                       kBCurveTolerance, &bcurve, &exact);
    // The circle was only the source of the B-curve, so it goes whether or not the conversion
    // worked.
    Discard(circle);
    if (error != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // The interval and end points are read back from the B-curve, so the context describes the
    // curve that is returned and not the circle it was cut from.
    CurveConversionContext made = context;
    if (!FinishFromInterval(bcurve, made))
        return Discard(bcurve);
    context = made;
    // The entity records the curve only once nothing can fail any more; an earlier write could
    // leave it with the tag of a deleted curve.
    arc.convertedTag = bcurve;
    return bcurve;
}

// The B-curve of a line made two-dimensional: (x, y) of its vertices as (u, v).
PK_BCURVE_t FlattenedBCurve(PK_BCURVE_t bcurve) {
    // The curve must be non-rational, because only the first two coordinates of each vertex
    // survive and a weight would be lost.
    PK_BCURVE_sf_t sf;
    if (PK_BCURVE_ask(bcurve, &sf) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    std::vector<double> vertices;
    for (int i = 0; i < sf.n_vertices; ++i) {
        // Vertices lie one after another, vertex_dim doubles each. With three per vertex, (2, 3,
        // 0) and (5, 7, 0) become 2, 3, 5, 7.
        vertices.push_back(sf.vertex[i * sf.vertex_dim]);
        vertices.push_back(sf.vertex[i * sf.vertex_dim + 1]);
    }
    // The copy still points at the knot arrays of sf, and only its vertices are its own. The
    // arrays may therefore be freed only after the create call, and through sf, since flat.vertex
    // belongs to the vector.
    PK_BCURVE_sf_t flat = sf;
    flat.vertex_dim = 2;
    flat.is_rational = PK_LOGICAL_false;
    flat.vertex = vertices.data();
    PK_BCURVE_t made = PK_ENTITY_null;
    const PK_ERROR_code_t error = PK_BCURVE_create(&flat, &made);
    PK_MEMORY_free(sf.vertex);
    PK_MEMORY_free(sf.knot_mult);
    PK_MEMORY_free(sf.knot);
    return error == PK_ERROR_no_errors ? made : PK_ENTITY_null;
}

// Up to three curves are made in turn: an unbounded line, a B-curve over its length, and a
// two-dimensional B-curve when the context names a surface. Each is deleted once the next has been
// made from it.
PK_CURVE_t ConvertLine(cIGES110& line, CurveConversionContext& context, bool linesAsBCurves) {
    const double s = context.inParameterSpace ? 1.0 : UnitScale;
    const PK_VECTOR_t p = Vec(line.GetStart(), s), q = Vec(line.GetEnd(), s);
    PK_VECTOR_t direction = Minus(q, p);
    // Taken before Normalise turns the direction into a unit vector; afterwards the length would
    // be lost.
    const double length = Length(direction);
    // Normalise refuses coincident ends, and also a non-finite Q, because the length is then not
    // finite either. ModelSpaceLines counts on the null result to leave out zero-length segments.
    if (!IsFinite(p) || !Normalise(direction))
        return PK_ENTITY_null;
    const PK_LINE_sf_t sf{{p, direction}};
    PK_LINE_t made = PK_ENTITY_null;
    if (PK_LINE_create(&sf, &made) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // From (0, 0, 0) to (3, 4, 0) the direction is (0.6, 0.8, 0) and the interval 0 to 5. Such a
    // plain line is not recorded in convertedTag.
    if (!linesAsBCurves) {
        context.t0 = 0.0; // a line runs by length from its location, P
        context.t1 = length;
        context.start = p;
        context.end = q;
        return made;
    }
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    PK_LOGICAL_t exact = PK_LOGICAL_false;
    const PK_ERROR_code_t error = PK_CURVE_make_bcurve(made, {{0.0, length}}, PK_LOGICAL_false,
                                                       PK_LOGICAL_true, kBCurveTolerance, &bcurve, &exact);
    Discard(made);
    if (error != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // A curve to be embedded in a surface has (u, v) as its only coordinates, so the third one is
    // dropped here.
    if (context.surface != kModelSpace) {
        const PK_BCURVE_t flat = FlattenedBCurve(bcurve);
        Discard(bcurve);
        if (flat == PK_ENTITY_null)
            return PK_ENTITY_null;
        bcurve = flat;
    }
    CurveConversionContext result = context;
    if (!FinishFromInterval(bcurve, result))
        return Discard(bcurve);
    context = result;
    line.convertedTag = bcurve;
    return bcurve;
}

// Segment i of a 112 as power-basis coefficients over [0, 1], A B C D each as (x, y, z): the
// segment's own parameter runs over its breakpoint interval, and the matrix and the scale (the unit,
// or 1 for surface parameters) apply.
bool SplineSegment(const cIGES112& spline, const cIGES124* matrix, int i, double scale, double out[12]) {
    // GetSegment fills c by coordinate: four coefficients for x, then four for y, then four for z.
    // The output is ordered by power instead.
    double c[12];
    double from = 0.0, to = 0.0;
    if (!spline.GetSegment(i, c) || !GetAggrByIndex(spline.breakPoints, i, aggr_code::kReal, &from) ||
        !GetAggrByIndex(spline.breakPoints, i + 1, aggr_code::kReal, &to))
        return false;
    const double h = to - from;
    // Written so that a NaN width fails too, as well as a repeated or descending breakpoint.
    if (!(h > 0.0) || !std::isfinite(h))
        return false;
    for (int k = 0; k < 4; ++k) { // power k of the parameter
        IgesPoint v{c[k], c[4 + k], c[8 + k]};
        // Only the constant term is a position and takes the matrix's translation. The higher
        // powers are directions, so they are only multiplied by its 3 by 3 part; translating them
        // would bend the curve.
        if (matrix)
            v = k == 0 ? matrix->TransformPoint(v)
                       : IgesPoint{matrix->R11 * v.x + matrix->R12 * v.y + matrix->R13 * v.z,
                                   matrix->R21 * v.x + matrix->R22 * v.y + matrix->R23 * v.z,
                                   matrix->R31 * v.x + matrix->R32 * v.y + matrix->R33 * v.z};
        // With s = h * u, the term in s to the power k gains a factor of h to the power k. For h =
        // 2 and scale 1, coefficients 1, 3, 4, 5 become 1, 6, 16, 40, and u = 1 gives the same
        // point as s = 2.
        const double factor = std::pow(h, k) * scale;
        out[3 * k] = v.x * factor;
        out[3 * k + 1] = v.y * factor;
        out[3 * k + 2] = v.z * factor;
    }
    return true;
}

// The count handed over is of coefficient vectors, four to a cubic segment: two segments are 24
// doubles, so 8 vectors.
PK_BCURVE_t Piecewise(std::vector<double>& coefficients) {
    const PK_BCURVE_piecewise_sf_t sf{3,
                                      static_cast<int>(coefficients.size() / 3),
                                      3,
                                      PK_LOGICAL_false,
                                      coefficients.data(),
                                      PK_BCURVE_piecewise_power_c};
    PK_BCURVE_t made = PK_ENTITY_null;
    return PK_BCURVE_create_piecewise(&sf, &made) == PK_ERROR_no_errors ? made : PK_ENTITY_null;
}

// Wilson-Fowler splines: segment by segment, each moved onto the end of the one before, then
// combined, since their segments need not meet exactly.
PK_BCURVE_t JoinedSegments(const std::vector<double>& coefficients, int n) {
    std::vector<PK_BCURVE_t> segments;
    // Returns null so that a failing step can clean up and leave in one statement. The list owns
    // every segment made so far.
    auto discardAll = [&] {
        for (PK_BCURVE_t segment : segments)
            Discard(segment);
        return PK_ENTITY_null;
    };
    for (int i = 0; i < n; ++i) {
        // Each segment takes twelve doubles, so segment 1 is the range from 12 up to 24.
        std::vector<double> one(coefficients.begin() + 12 * i, coefficients.begin() + 12 * (i + 1));
        const PK_BCURVE_t segment = Piecewise(one);
        if (segment == PK_ENTITY_null)
            return discardAll();
        segments.push_back(segment);
    }
    // The order matters: the end is read from a segment that has already been moved, so shifts
    // carry along the chain. If segment 0 ends at x = 10 and segment 1 runs from 10.02 to 20,
    // segment 1 moves by -0.02 and ends at 19.98, which is where segment 2 must then start.
    for (int i = 0; i + 1 < n; ++i) {
        PK_PARAM_sf_t before, after;
        PK_VECTOR_t end, start;
        if (PK_CURVE_ask_param(segments[i], &before) != PK_ERROR_no_errors ||
            PK_CURVE_ask_param(segments[i + 1], &after) != PK_ERROR_no_errors ||
            PK_CURVE_eval(segments[i], before.range.value[1], 0, &end) != PK_ERROR_no_errors ||
            PK_CURVE_eval(segments[i + 1], after.range.value[0], 0, &start) != PK_ERROR_no_errors)
            return discardAll();
        PK_TRANSF_t move = PK_ENTITY_null;
        PK_GEOM_t moved = PK_ENTITY_null;
        const bool ok =
            PK_TRANSF_create_translation(Minus(end, start), &move) == PK_ERROR_no_errors &&
            PK_GEOM_transform(segments[i + 1], move, kSegmentMoveTolerance, &moved) == PK_ERROR_no_errors;
        // Deleted before the result is tested, so the translation does not outlive a failed
        // transform.
        Discard(move);
        if (!ok)
            return discardAll();
        // The unmoved segment is replaced only when its moved copy exists. Until then it stays in
        // the list, where discardAll finds it.
        Discard(segments[i + 1]);
        segments[i + 1] = moved;
    }
    PK_BCURVE_t combined = PK_ENTITY_null;
    const PK_ERROR_code_t error = PK_BCURVE_combine(n, segments.data(), &combined);
    // The segments are only input to the combined curve and are deleted on success as well as on
    // failure.
    discardAll();
    return error == PK_ERROR_no_errors ? combined : PK_ENTITY_null;
}

// Either the whole spline converts or nothing does: one segment with a bad width or unreadable
// coefficients ends the conversion.
PK_CURVE_t ConvertParametricSpline(cIGES112& spline, CurveConversionContext& context) {
    if (spline.N < 1)
        return PK_ENTITY_null;
    const cIGES124* matrix = MatrixOf(spline);
    const double scale = context.inParameterSpace ? 1.0 : UnitScale;
    // Twelve doubles per segment, in the order SplineSegment writes them and Piecewise reads them.
    std::vector<double> coefficients(12 * static_cast<std::size_t>(spline.N));
    for (int i = 0; i < spline.N; ++i) {
        if (!SplineSegment(spline, matrix, i, scale, &coefficients[12 * i]))
            return PK_ENTITY_null;
    }
    // A single segment has no neighbour to be moved onto, so it takes the direct way.
    const bool wilsonFowler = (spline.CTYPE == 4 || spline.CTYPE == 5) && spline.N >= 2;
    const PK_BCURVE_t curve = wilsonFowler ? JoinedSegments(coefficients, spline.N) : Piecewise(coefficients);
    if (curve == PK_ENTITY_null)
        return PK_ENTITY_null;
    // Every segment was rescaled to [0, 1], so the file's breakpoints no longer describe the
    // parameter, and the interval has to come from the curve.
    CurveConversionContext made = context;
    if (!FinishFromInterval(curve, made))
        return Discard(curve);
    context = made;
    spline.convertedTag = curve;
    return curve;
}

// A curve made in the entity's definition plane, moved by its matrix; the plain one is deleted.
PK_CURVE_t MovedByMatrix(const cIGES000& entity, PK_CURVE_t plain) {
    if (plain == PK_ENTITY_null)
        return PK_ENTITY_null;
    // Without a matrix this is still a separate copy, so deleting the plain curve never deletes
    // the result.
    const PK_CURVE_t moved = CopyTransformedGeometry(entity, plain);
    Discard(plain);
    return moved;
}

// The exact circle of an arc, over its interval.
PK_CURVE_t ExactCircle(cIGES100& arc, CurveConversionContext& context) {
    // Clears tiny components so that an almost axis-aligned direction becomes exactly aligned:
    // (0.00005, 0, 1) turns into (0, 0, 1). It must run before Normalise, which restores the unit
    // length.
    auto floored = [](PK_VECTOR_t v) {
        for (double& c : v.coord)
            c = std::fabs(c) < kAxisComponentFloor ? 0.0 : c;
        return v;
    };
    const double r = arc.GetRadius() * UnitScale;
    PK_VECTOR_t axis = floored(DefinitionPlaneAxis(arc)), reference = floored(Vec(arc.GetXAxis()));
    PK_CIRCLE_t circle = PK_ENTITY_null;
    if (Normalise(axis) && Normalise(reference)) {
        const PK_CIRCLE_sf_t sf{{Vec(arc.GetCentre(), UnitScale), axis, reference}, r};
        // The error code is not kept; a circle that is still null sends the arc to the second
        // construction below.
        PK_CIRCLE_create(&sf, &circle);
    }
    if (circle == PK_ENTITY_null) { // in the arc's own plane, then moved by its matrix
        // Centre and radius are scaled here, and the matrix's translation is scaled when it is
        // built, so both are in modeller units when they meet.
        const PK_CIRCLE_sf_t sf{
            {{{arc.X1 * UnitScale, arc.Y1 * UnitScale, arc.ZT * UnitScale}}, {{0, 0, 1}}, {{1, 0, 0}}}, r};
        PK_CIRCLE_t plain = PK_ENTITY_null;
        PK_CIRCLE_create(&sf, &plain);
        circle = MovedByMatrix(arc, plain);
        if (circle == PK_ENTITY_null)
            return PK_ENTITY_null;
    }
    double t0 = 0.0, t1 = 0.0;
    // The end points are the same for both constructions, and the circle works out their angles in
    // its own basis.
    if (!ArcInterval(circle, Vec(arc.GetStart(), UnitScale), Vec(arc.GetEnd(), UnitScale), t0, t1))
        return Discard(circle);
    if (t0 == t1)
        t1 = t0 + kTwoPi; // ends that coincide: the whole circle
    context.t0 = t0;
    context.t1 = t1;
    return circle;
}

// A centred, axis-aligned conic that is an ellipse, over its arc.
PK_CURVE_t ExactEllipse(const cIGES104& conic, CurveConversionContext& context) {
    // Without the xy, x and y terms the centre is the origin of the definition plane and the axes
    // lie along x and y, which is what the radii below rely on.
    if (conic.B != 0.0 || conic.D != 0.0 || conic.E != 0.0)
        return PK_ENTITY_null;
    const cIGES124* m = MatrixOf(conic);
    // The matrix works in file units, so the scale comes after it.
    auto mapped = [&](double x, double y) {
        const IgesPoint p{x, y, conic.ZT};
        return Vec(m ? m->TransformPoint(p) : p, UnitScale);
    };
    PK_VECTOR_t axis = DefinitionPlaneAxis(conic);
    PK_VECTOR_t reference = m ? Vec(m->GetXAxis()) : PK_VECTOR_t{{1, 0, 0}};
    // From A x² + C y² + F = 0, the curve meets the x axis where x² = -F / A. A = 1, C = 4, F = -4
    // gives 2 along x and 1 along y, before scaling. Both roots are positive only when F has the
    // opposite sign to A and C.
    const double a = std::sqrt(-conic.F / conic.A) * UnitScale, b = std::sqrt(-conic.F / conic.C) * UnitScale;
    PK_ELLIPSE_t ellipse = PK_ENTITY_null;
    if (PK_VECTOR_normalise(axis, &axis) == PK_ERROR_no_errors &&
        PK_VECTOR_normalise(reference, &reference) == PK_ERROR_no_errors) {
        double major = a, minor = b;
        // With A = 4, C = 1, F = -4 the radii are 1 along x and 2 along y. They swap, and a
        // quarter turn about the axis +z takes the reference from (1, 0, 0) to (0, 1, 0).
        if (b > a) { // the major axis lies along y: turn the reference direction onto it
            std::swap(major, minor);
            PK_TRANSF_t turn = PK_ENTITY_null;
            if (PK_TRANSF_create_rotation({{0, 0, 0}}, axis, std::numbers::pi / 2, &turn) ==
                PK_ERROR_no_errors)
                PK_VECTOR_transform(reference, turn, &reference);
            Discard(turn);
        }
        const PK_ELLIPSE_sf_t sf{{mapped(0, 0), axis, reference}, major, minor};
        PK_ELLIPSE_create(&sf, &ellipse);
    }
    // As for the circle, the second way builds the curve in the plane z = ZT and lets the matrix
    // move it.
    if (ellipse == PK_ENTITY_null) {
        const PK_ELLIPSE_sf_t sf{{{{0, 0, conic.ZT * UnitScale}}, {{0, 0, 1}}, {{1, 0, 0}}}, a, b};
        PK_ELLIPSE_t plain = PK_ENTITY_null;
        PK_ELLIPSE_create(&sf, &plain);
        ellipse = MovedByMatrix(conic, plain);
        if (ellipse == PK_ENTITY_null)
            return PK_ENTITY_null;
    }
    double t0 = 0.0, t1 = 0.0;
    PK_PARAM_sf_t param;
    if (!ParameterOf(ellipse, mapped(conic.X1, conic.Y1), t0) ||
        !ParameterOf(ellipse, mapped(conic.X2, conic.Y2), t1) ||
        PK_CURVE_ask_param(ellipse, &param) != PK_ERROR_no_errors)
        return Discard(ellipse);
    // The period comes from the ellipse's parameter range. A start at 5 and an end at 1 give 5 to
    // 7.283, and equal ends give the whole ellipse.
    if (t0 >= t1)
        t1 += param.range.value[1] - param.range.value[0];
    context.t0 = t0;
    context.t1 = t1;
    return ellipse;
}

} // namespace

// The casts are unchecked, so the type number alone vouches for the class. A new case needs the
// class that really belongs to its number.
PK_CURVE_t ConvertCurve(cIGES000* entity, CurveConversionContext& context, bool linesAsBCurves) {
    if (!entity)
        return PK_ENTITY_null;
    switch (entity->GetType()) {
    case 100:
        return ConvertArc(*static_cast<cIGES100*>(entity), context);
    case 110:
        return ConvertLine(*static_cast<cIGES110*>(entity), context, linesAsBCurves);
    case 112:
        return ConvertParametricSpline(*static_cast<cIGES112*>(entity), context);
    case 126:
        return ConvertBSpline(*static_cast<cIGES126*>(entity), context);
    default:
        return PK_ENTITY_null;
    }
}

// Arcs and conics are scaled here whatever inParameterSpace says, while a line follows it and is
// flattened when the context names a surface. The context should therefore be a model-space one.
PK_CURVE_t ConvertExactCurve(cIGES000* entity, CurveConversionContext& context) {
    if (!entity)
        return PK_ENTITY_null;
    switch (entity->GetType()) {
    case 100:
        return ExactCircle(*static_cast<cIGES100*>(entity), context);
    case 104:
        return ExactEllipse(*static_cast<cIGES104*>(entity), context);
    case 110:
        return ConvertLine(*static_cast<cIGES110*>(entity), context, true);
    case 126:
        return ExactBSpline(*static_cast<cIGES126*>(entity), context);
    default:
        return PK_ENTITY_null;
    }
}

} // namespace iges
