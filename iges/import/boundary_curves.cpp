/*
 * Turns the boundary entities of a trimmed surface (types 142 and 141) into modeller curves with
 * parameter intervals, and imprints those curves on a sheet body. MakeBoundaryCurves and
 * AssembleBoundaryLoops convert an entity into a local list and append it to the caller's
 * BoundaryCurves only when all of it went through. The imprint functions work on a copy of the
 * sheet, judge it by its new edges and gap vertices, and swap it in through Replace.
 * MoveSeamClearOfBoundary makes a new sheet and RunCounterClockwise needs one of a single face, so
 * both belong before an imprint.
 */
#include "import/boundary_curves.h"

#include "entities/curves.h"
#include "entity_lists.h"
#include "import/curve_import.h"
#include "import/import_state.h"
#include "import/surface_import.h"

#include <modeller/pk.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace iges {

namespace {

// The outcome of one conversion attempt: Switch asks MakeBoundaryCurves to try the entity's other
// representation, Fail gives up the whole entity.
enum class Road { Made, Switch, Fail };

// The representations of a 142's PREF.
constexpr int32_t kParameterSpace = 1;
constexpr int32_t kModelSpaceCurve = 2;
constexpr int kMaxAttempts = 2;
constexpr int32_t kAgainstCurve = 2; // a 141 element's SENSE
constexpr int kGapVerticesClosed = 2;
constexpr double kNoCurveLeft = 1e10;

void Delete(PK_ENTITY_t entity) {
    if (entity != PK_ENTITY_null)
        PK_ENTITY_delete(1, &entity);
}

CurveConversionContext ModelSpaceContext() {
    CurveConversionContext context;
    context.surface = kModelSpace;
    return context;
}

CurveConversionContext ParameterSpaceContext(PK_SURF_t surface) {
    CurveConversionContext context;
    context.surface = surface;
    context.inParameterSpace = 1;
    return context;
}

// A curve with the interval its conversion gave.
struct Made {
    PK_CURVE_t curve;
    PK_INTERVAL_t interval;
};

PK_INTERVAL_t IntervalOf(PK_CURVE_t curve) {
    PK_INTERVAL_t interval{{0, 0}};
    PK_CURVE_ask_interval(curve, &interval);
    return interval;
}

// Exact first, then the general conversion (or the other way round).
PK_CURVE_t ConvertEither(cIGES000* entity, bool exactFirst, PK_INTERVAL_t& interval) {
    CurveConversionContext context = ModelSpaceContext();
    PK_CURVE_t curve = exactFirst ? ConvertExactCurve(entity, context) : ConvertCurve(entity, context, false);
    if (curve == PK_ENTITY_null) {
        // A fresh context, so that nothing the failed conversion wrote reaches the second one. The
        // interval below comes from the conversion that ran last and means nothing when the curve
        // is null.
        context = ModelSpaceContext();
        curve = exactFirst ? ConvertCurve(entity, context, false) : ConvertExactCurve(entity, context);
    }
    interval = {{context.t0, context.t1}};
    return curve;
}

// A copy of a B-curve whose vertices went through `change` (which gives the new dimension).
PK_BCURVE_t RebuiltBCurve(PK_CURVE_t curve,
                          const std::function<int(const double*, int, std::vector<double>&)>& change) {
    PK_BCURVE_sf_t sf;
    if (PK_BCURVE_ask(curve, &sf) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    std::vector<double> vertices;
    int dimension = sf.vertex_dim;
    for (int i = 0; i < sf.n_vertices; ++i)
        dimension = change(sf.vertex + i * sf.vertex_dim, sf.vertex_dim, vertices);
    // The copy still points at the knots and multiplicities of sf, so those arrays are freed only
    // after the create call. `change` appends one vertex per call and must give the same dimension
    // each time, since the last one returned is used for the whole curve.
    PK_BCURVE_sf_t rebuilt = sf;
    rebuilt.vertex_dim = dimension;
    rebuilt.vertex = vertices.data();
    PK_BCURVE_t made = PK_ENTITY_null;
    const PK_ERROR_code_t error = PK_BCURVE_create(&rebuilt, &made);
    PK_MEMORY_free(sf.vertex);
    PK_MEMORY_free(sf.knot_mult);
    PK_MEMORY_free(sf.knot);
    return error == PK_ERROR_no_errors ? made : PK_ENTITY_null;
}

// (u, v) pairs of a swept surface's curve: v runs over the sweep length.
PK_BCURVE_t SweptRescaled(PK_CURVE_t curve) {
    return RebuiltBCurve(curve, [](const double* v, int dim, std::vector<double>& out) {
        // With a sweep length of 25, the vertex (3, 0.5) becomes (3, 12.5). LastSweepLength is
        // shared state, so it must still belong to the surface the curve lies on.
        for (int k = 0; k < dim; ++k)
            out.push_back(k == 1 ? v[k] * LastSweepLength : v[k]);
        return dim;
    });
}

// (generatrix, angle) pairs of a 120's curve as the spun surface's (angle, generatrix): the modeller's
// spun surface runs by angle first, its generatrix as converted.
PK_BCURVE_t SpunSwapped(PK_CURVE_t curve, double generatrixScale) {
    return RebuiltBCurve(curve, [generatrixScale](const double* v, int dim, std::vector<double>& out) {
        // With a scale of 2 the vertex (4, 1.5) becomes (1.5, 8). Whatever follows the first two
        // values, such as a weight, keeps its place.
        out.push_back(v[1]);
        out.push_back(v[0] * generatrixScale);
        out.insert(out.end(), v + 2, v + dim);
        return dim;
    });
}

// A curve of the file's parameter space in the surface's own; none when it cannot be rebuilt.
PK_CURVE_t InSurfaceParameters(PK_CURVE_t curve, PK_CLASS_t surfaceClass, const cIGES000* surfaceEntity) {
    if (surfaceClass == PK_CLASS_swept)
        return SweptRescaled(curve);
    if (surfaceClass == PK_CLASS_spun)
        return SpunSwapped(curve, RevolvedGeneratrixScale(surfaceEntity));
    return curve;
}

// One coordinate fewer: (u, v), with the weight when rational.
PK_BCURVE_t Flattened(PK_CURVE_t curve) {
    PK_BCURVE_sf_t sf;
    if (PK_BCURVE_ask(curve, &sf) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // This query serves only to learn whether there is a weight. The weight stands last in a
    // vertex, so a rational (u, v, z, w) shrinks to (u, v, w) and a plain (u, v, z) to (u, v).
    const bool rational = sf.is_rational == PK_LOGICAL_true;
    PK_MEMORY_free(sf.vertex);
    PK_MEMORY_free(sf.knot_mult);
    PK_MEMORY_free(sf.knot);
    return RebuiltBCurve(curve, [rational](const double* v, int dim, std::vector<double>& out) {
        out.push_back(v[0]);
        out.push_back(v[1]);
        if (rational)
            out.push_back(v[dim - 1]);
        return rational ? 3 : 2;
    });
}

// A member of a parameter-space composite on the surface: embedded as it is, or with one coordinate
// fewer when the modeller finds it not two-dimensional.
PK_CURVE_t EmbedMember(PK_CURVE_t curve, PK_SURF_t surface) {
    PK_CURVE_embed_in_surf_o_t options;
    PK_CURVE_t spcurve = PK_ENTITY_null;
    const PK_ERROR_code_t error = PK_CURVE_embed_in_surf_2(curve, surface, &options, &spcurve);
    if (error == PK_ERROR_no_errors)
        return spcurve;
    if (error != PK_ERROR_curve_not_2d)
        return PK_ENTITY_null;
    const PK_BCURVE_t flat = Flattened(curve);
    if (flat == PK_ENTITY_null)
        return PK_ENTITY_null;
    const bool embedded = PK_CURVE_embed_in_surf(flat, surface, &spcurve) == PK_ERROR_no_errors;
    // The flattened copy served this call alone and goes whether or not the embedding worked; the
    // curve passed in stays.
    Delete(flat);
    return embedded ? spcurve : PK_ENTITY_null;
}

// The curve embedded piece by piece between its G1 discontinuities; false on any embedding error.
bool EmbedCurveInSurface(PK_CURVE_t curve, PK_SURF_t surface, std::vector<Made>& out) {
    const PK_INTERVAL_t whole = IntervalOf(curve);
    std::vector<double> cuts;
    int n = 0;
    double* params = nullptr;
    if (PK_BCURVE_find_g1_discontinuity(curve, &n, &params) == PK_ERROR_no_errors)
        cuts.assign(params, params + n);
    PK_MEMORY_free(params);
    // An interval of 0 to 3 with discontinuities at 1 and 2 gives the pieces 0-1, 1-2 and 2-3. If
    // the query failed, the end is the only cut and the curve stays in one piece.
    cuts.push_back(whole.value[1]);
    double from = whole.value[0];
    for (double to : cuts) {
        if (!(to > from))
            continue;
        PK_CURVE_embed_in_surf_o_t options;
        options.have_interval = PK_LOGICAL_true;
        options.interval = {{from, to}};
        PK_CURVE_t spcurve = PK_ENTITY_null;
        if (PK_CURVE_embed_in_surf_2(curve, surface, &options, &spcurve) != PK_ERROR_no_errors)
            return false;
        out.push_back({spcurve, IntervalOf(spcurve)});
        from = to;
    }
    return true;
}

// Converts the model-space curve by entity type: a single curve, the members of a composite in
// their order, or copious data. `canSwitch` decides whether an unusable composite or copious data
// sends the caller to the other representation or ends the entity.
Road ModelSpaceCurves(cIGES000* curve, bool canSwitch, std::vector<Made>& out) {
    const Road abandon = canSwitch ? Road::Switch : Road::Fail;
    switch (curve->GetType()) {
    case 100:
    case 104:
    case 112:
    case 126: {
        PK_INTERVAL_t interval;
        if (const PK_CURVE_t made = ConvertEither(curve, true, interval)) {
            out.push_back({made, interval});
            return Road::Made;
        }
        std::vector<PK_CURVE_t> pieces;
        if (!CreateBCurveFromEntity(curve, pieces, ModelSpaceContext()))
            return Road::Fail;
        for (PK_CURVE_t piece : pieces)
            out.push_back({piece, IntervalOf(piece)});
        return Road::Made;
    }
    case 102:
        for (int32_t de : AggrInts(static_cast<cIGES102*>(curve)->members)) {
            cIGES000* member = GetEntity(de);
            PK_INTERVAL_t interval;
            const PK_CURVE_t made = member ? ConvertEither(member, true, interval) : PK_ENTITY_null;
            // One missing member would leave a hole in the loop, so the curves made before it are
            // of no use either.
            if (made == PK_ENTITY_null)
                return abandon;
            out.push_back({made, interval});
        }
        return out.empty() ? abandon : Road::Made;
    case 106: {
        const CurveConversionContext context = ModelSpaceContext();
        for (const CopiousDataCurve& c : MakeCopiousDataCurves(curve, kModelSpace, context))
            out.push_back({c.curve, {{c.t0, c.t1}}});
        return out.empty() ? abandon : Road::Made;
    }
    default:
        return Road::Fail;
    }
}

Road ParameterSpaceCurves(cIGES000* curve, PK_SURF_t surface, PK_CLASS_t surfaceClass,
                          const cIGES000* surfaceEntity, bool canSwitch, std::vector<Made>& out) {
    const Road abandon = canSwitch ? Road::Switch : Road::Fail;
    switch (curve->GetType()) {
    case 102:
        for (int32_t de : AggrInts(static_cast<cIGES102*>(curve)->members)) {
            cIGES000* member = GetEntity(de);
            CurveConversionContext context = ParameterSpaceContext(surface);
            PK_CURVE_t made = member ? ConvertCurve(member, context, true) : PK_ENTITY_null;
            // The change of parameters must come before the embedding, which reads the curve's
            // coordinates as the surface's own (u, v).
            if (made != PK_ENTITY_null)
                made = InSurfaceParameters(made, surfaceClass, surfaceEntity);
            const PK_CURVE_t spcurve = made ? EmbedMember(made, surface) : PK_ENTITY_null;
            if (spcurve == PK_ENTITY_null)
                return abandon;
            out.push_back({spcurve, IntervalOf(spcurve)});
        }
        return out.empty() ? abandon : Road::Made;
    case 106: {
        const CurveConversionContext context = ParameterSpaceContext(surface);
        for (const CopiousDataCurve& c : MakeCopiousDataCurves(curve, surface, context))
            out.push_back({c.curve, {{c.t0, c.t1}}});
        return out.empty() ? abandon : Road::Made;
    }
    case 112:
    case 126: {
        CurveConversionContext context = ParameterSpaceContext(surface);
        std::vector<PK_CURVE_t> pieces;
        if (const PK_CURVE_t made = ConvertCurve(curve, context, true))
            pieces.push_back(made);
        else if (!CreateBCurveFromEntity(curve, pieces, ParameterSpaceContext(surface)))
            return abandon;
        // One entity can give several pieces here, and each is cut again where its direction
        // breaks, so one curve of the file may become many in `out`.
        for (PK_CURVE_t piece : pieces) {
            const PK_CURVE_t own = surfaceClass == PK_CLASS_spun
                                       ? SpunSwapped(piece, RevolvedGeneratrixScale(surfaceEntity))
                                       : piece;
            if (!own || !EmbedCurveInSurface(own, surface, out))
                return abandon;
        }
        return out.empty() ? abandon : Road::Made;
    }
    default:
        return Road::Fail;
    }
}

// A copy of the curve turned round over the same stretch; none when it cannot be turned. A reversed curve's
// parameter is a constant less the original's, found at the stretch's middle.
Made Reversed(const Made& m) {
    const double t0 = m.interval.value[0], t1 = m.interval.value[1], middle = 0.5 * (t0 + t1);
    PK_CURVE_t turned = PK_ENTITY_null;
    PK_VECTOR_t p;
    double back = 0.0;
    if (PK_CURVE_make_curve_reversed(m.curve, &turned) != PK_ERROR_no_errors ||
        PK_CURVE_eval(m.curve, middle, 0, &p) != PK_ERROR_no_errors ||
        PK_CURVE_parameterise_vector(turned, p, &back) != PK_ERROR_no_errors) {
        Delete(turned);
        return {PK_ENTITY_null, m.interval};
    }
    // If the original runs from 2 to 6 and the reversed curve's parameter is 10 - t, the middle 4
    // gives back = 6 and c = 10, so the stretch becomes 4 to 8. The two ends change places to keep
    // the interval ascending.
    const double c = middle + back;
    return {turned, {{c - t1, c - t0}}};
}

void AppendAll(const std::vector<Made>& made, BoundaryCurves& out) {
    for (const Made& m : made)
        out.Append(m.curve, m.interval);
}

// Imprints the whole list in a single call and changes the body it is given, which is why callers
// hand it a copy. The result is the modeller's error code, and some callers simply test it as
// non-zero. What `tracking` receives is modeller memory, to be released with PK_TOPOL_track_r_f.
int Imprint(PK_BODY_t sheet, const BoundaryCurves& boundary, double tolerance, PK_TOPOL_track_r_t& tracking) {
    PK_BODY_imprint_cus_normal_o_t options;
    return PK_BODY_imprint_cus_normal(sheet, boundary.Count(), boundary.curves.data(),
                                      boundary.intervals.data(), tolerance, &options, &tracking);
}

double LengthOf(PK_CURVE_t curve, const PK_INTERVAL_t& interval) {
    double length = 0.0;
    // A length that cannot be measured counts as 0, so DropCurvesNotLongerThan removes such a
    // curve.
    return PK_CURVE_find_length(curve, interval, &length) == PK_ERROR_no_errors ? length : 0.0;
}

void DropCurvesNotLongerThan(BoundaryCurves& boundary, double tolerance) {
    // Runs from the back so that an erase does not shift curves still to be looked at. A curve
    // exactly as long as the tolerance goes too.
    for (int i = boundary.Count() - 1; i >= 0; --i)
        if (!(LengthOf(boundary.curves[i], boundary.intervals[i]) > tolerance))
            boundary.Erase(i);
}

PK_BODY_t CopyOf(PK_BODY_t sheet) {
    PK_BODY_t copy = PK_ENTITY_null;
    return PK_ENTITY_copy(sheet, &copy) == PK_ERROR_no_errors ? copy : PK_ENTITY_null;
}

void Replace(PK_BODY_t& sheet, PK_BODY_t copy) {
    Delete(sheet);
    sheet = copy;
}

// Counts the vertices where the imprinted edges do not join up, and copies their positions to
// `points` when it is given. The result is -1 when the analysis fails, so callers must compare
// with 0 to know that the boundary is closed.
int GapVertexCount(PK_BODY_t sheet, const PK_TOPOL_track_r_t& tracking, std::vector<PK_VECTOR_t>* points) {
    const std::vector<PK_EDGE_t> edges = NewEdges(tracking);
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    PK_VECTOR_t* where = nullptr;
    if (PK_BODY_trim_gap_analysis(sheet, static_cast<int>(edges.size()), edges.data(), 1.0, &n, &vertices,
                                  &where) != PK_ERROR_no_errors)
        return -1;
    if (points)
        points->assign(where, where + n);
    PK_MEMORY_free(vertices);
    PK_MEMORY_free(where);
    return n;
}

// One face with two or more loops is what ImprintAndKeepInside takes as the sign that the boundary
// did not split the sheet.
bool OneFaceWithSeveralLoops(PK_BODY_t sheet) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_ask_faces(sheet, &n, &faces) != PK_ERROR_no_errors)
        return false;
    int loops = 0;
    if (n == 1) {
        PK_LOOP_t* array = nullptr;
        if (PK_FACE_ask_loops(faces[0], &loops, &array) == PK_ERROR_no_errors)
            PK_MEMORY_free(array);
    }
    PK_MEMORY_free(faces);
    return n == 1 && loops >= 2;
}

// The straight line from a to b, with its interval.
bool MakeGapLine(const PK_VECTOR_t& a, const PK_VECTOR_t& b, PK_CURVE_t& line, PK_INTERVAL_t& interval) {
    PK_VECTOR_t direction{{b.coord[0] - a.coord[0], b.coord[1] - a.coord[1], b.coord[2] - a.coord[2]}};
    const double length = std::hypot(direction.coord[0], direction.coord[1], direction.coord[2]);
    if (!(length > 0.0))
        return false;
    for (double& c : direction.coord)
        c /= length;
    const PK_LINE_sf_t sf{{a, direction}};
    if (PK_LINE_create(&sf, &line) != PK_ERROR_no_errors)
        return false;
    // A line has no ends, so the parameters of a and b bound it. From (0, 0, 0) to (3, 4, 0) the
    // direction is (0.6, 0.8, 0) and the interval 0 to 5.
    if (PK_CURVE_parameterise_vector(line, a, &interval.value[0]) != PK_ERROR_no_errors ||
        PK_CURVE_parameterise_vector(line, b, &interval.value[1]) != PK_ERROR_no_errors) {
        Delete(line);
        return false;
    }
    return true;
}

} // namespace

// Keeps the three lists in step: entry i of `curves`, `intervals` and `ends` belong together.
// `ends` holds the start point in its first three numbers and the end point in the last three; a
// point that cannot be evaluated stays at zero.
void BoundaryCurves::Append(PK_CURVE_t curve, PK_INTERVAL_t interval) {
    std::array<double, 6> at{};
    PK_VECTOR_t p;
    if (PK_CURVE_eval(curve, interval.value[0], 0, &p) == PK_ERROR_no_errors)
        std::copy(p.coord, p.coord + 3, at.begin());
    if (PK_CURVE_eval(curve, interval.value[1], 0, &p) == PK_ERROR_no_errors)
        std::copy(p.coord, p.coord + 3, at.begin() + 3);
    curves.push_back(curve);
    intervals.push_back(interval);
    ends.push_back(at);
}

namespace {

constexpr int kTurnSamples = 16;

// Twice the signed area the boundary encloses in the surface's parameters; none when a sample does
// not lie on the surface or the boundary jumps across a seam.
// Within this share of a turn of the seam a boundary point counts as on it.
constexpr double kOnSeam = 1e-6;
// Points of the surface this near (relative to the surface's size) are one.
constexpr double kSamePoint = 1e-9;

bool SamePoint(PK_SURF_t surface, PK_UV_t a, PK_UV_t b, double size) {
    PK_VECTOR_t pa, pb, normal;
    if (PK_SURF_eval_with_normal(surface, a, 0, 0, &pa, &normal) != PK_ERROR_no_errors ||
        PK_SURF_eval_with_normal(surface, b, 0, 0, &pb, &normal) != PK_ERROR_no_errors)
        return false;
    double squared = 0.0;
    for (int i = 0; i < 3; ++i)
        squared += (pa.coord[i] - pb.coord[i]) * (pa.coord[i] - pb.coord[i]);
    // The size is the sum of the box's parameter widths, taken as at least 1: a box of 6 by 44
    // allows a distance of 5e-8, a tiny one 1e-9.
    return std::sqrt(squared) <= kSamePoint * std::max(size, 1.0);
}

// Where the face's surface shrinks to a point: the vertices of its edges that have no curve.
std::vector<PK_VECTOR_t> Poles(PK_FACE_t face) {
    std::vector<PK_VECTOR_t> poles;
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    if (PK_FACE_ask_edges(face, &n, &edges) != PK_ERROR_no_errors)
        return poles;
    for (int i = 0; i < n; ++i) {
        PK_CURVE_t curve = PK_ENTITY_null;
        PK_VERTEX_t ends[2] = {PK_ENTITY_null, PK_ENTITY_null};
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t sf;
        // Each query runs only when the one before it succeeded, so an edge without vertices is
        // passed over instead of being asked for a point.
        if (PK_EDGE_ask_curve(edges[i], &curve) == PK_ERROR_no_errors && curve == PK_ENTITY_null &&
            PK_EDGE_ask_vertices(edges[i], ends) == PK_ERROR_no_errors && ends[0] &&
            PK_VERTEX_ask_point(ends[0], &point) == PK_ERROR_no_errors &&
            PK_POINT_ask(point, &sf) == PK_ERROR_no_errors)
            poles.push_back(sf.position);
    }
    PK_MEMORY_free(edges);
    return poles;
}

// Whether the point lies within the geometry tolerance of one of the points.
bool IsAtAny(const std::vector<PK_VECTOR_t>& points, const PK_VECTOR_t& p) {
    return std::any_of(points.begin(), points.end(), [&](const PK_VECTOR_t& q) {
        double squared = 0.0;
        for (int i = 0; i < 3; ++i)
            squared += (p.coord[i] - q.coord[i]) * (p.coord[i] - q.coord[i]);
        return std::sqrt(squared) <= GeometryTolerance;
    });
}

// The parameters on the face of a point the surface puts at `uv`. A surface spun from a curve that
// runs on past its axis covers itself twice: a point put past an end e of the face's other parameter
// o, where the curve meets the axis, is (u + half a turn, 2 e - v) on the face, when the surface
// agrees. Any other point stays where it was put.
PK_UV_t OnFace(PK_SURF_t surface, const PK_UVBOX_t& box, int d, PK_UV_t uv) {
    const int o = 1 - d;
    const double low = box.param[o], high = box.param[o + 2];
    const double size = std::abs(box.param[2] - box.param[0]) + std::abs(box.param[3] - box.param[1]);
    if (uv.param[o] >= low && uv.param[o] <= high)
        return uv;
    // On a sphere with v from -1.57 to 1.57, a point put at v = 2 mirrors about 1.57 to 1.14, half
    // a turn further round. The new place may lie beyond the box in direction d;
    // MoveSeamClearOfBoundary brings it back into one turn.
    for (double end : {low, high}) {
        PK_UV_t mirrored;
        mirrored.param[d] = uv.param[d] + (box.param[d + 2] - box.param[d]) / 2;
        mirrored.param[o] = 2 * end - uv.param[o];
        if (mirrored.param[o] >= low && mirrored.param[o] <= high && SamePoint(surface, uv, mirrored, size))
            return mirrored;
    }
    return uv;
}

// The parameter (0 u, 1 v) in which the face's box goes once round its surface; -1 for none.
int ClosedDirection(PK_SURF_t surface, const PK_UVBOX_t& box) {
    const double size = std::abs(box.param[2] - box.param[0]) + std::abs(box.param[3] - box.param[1]);
    for (int d = 0; d < 2; ++d) {
        const int o = 1 - d;
        bool closed = true;
        // Two lines across the box must both close, since a single one could meet itself by
        // chance. The borders of the box are avoided, because at a pole the places round the turn
        // all coincide.
        for (double share : {0.25, 0.75}) {
            const double across = box.param[o] + share * (box.param[o + 2] - box.param[o]);
            PK_UV_t start, end;
            start.param[d] = box.param[d];
            end.param[d] = box.param[d + 2];
            start.param[o] = end.param[o] = across;
            closed = closed && SamePoint(surface, start, end, size);
        }
        if (closed)
            return d;
    }
    return -1;
}

std::optional<double> SignedParameterArea(const BoundaryCurves& boundary, PK_SURF_t surface) {
    PK_UVBOX_t box;
    if (PK_SURF_ask_uvbox(surface, &box) != PK_ERROR_no_errors)
        return std::nullopt;
    const double width[2] = {box.param[2] - box.param[0], box.param[3] - box.param[1]};
    const int closed = ClosedDirection(surface, box);
    std::vector<PK_UV_t> uvs;
    for (int i = 0; i < boundary.Count(); ++i) {
        const double t0 = boundary.intervals[i].value[0], t1 = boundary.intervals[i].value[1];
        // The samples stop short of the curve's end, because the next curve begins there. This
        // relies on the curves standing in the order in which they join up.
        for (int k = 0; k < kTurnSamples; ++k) {
            PK_VECTOR_t p;
            PK_UV_t uv;
            if (PK_CURVE_eval(boundary.curves[i], t0 + (t1 - t0) * k / kTurnSamples, 0, &p) !=
                    PK_ERROR_no_errors ||
                PK_SURF_parameterise_vector(surface, p, &uv) != PK_ERROR_no_errors)
                return std::nullopt;
            uvs.push_back(uv);
        }
    }
    // On a surface that closes, a step of more than half its width crosses the seam: the next points
    // go on round the turn. A boundary that ends a turn away from where it began winds round the surface and
    // bounds nothing there.
    for (size_t i = 1; i < uvs.size() && closed >= 0; ++i) {
        // On a width of 6.28, a step from 6.2 to 0.1 is -6.1 and rounds to -1 width, so the point
        // moves to 6.38. Each point is compared with its already moved predecessor, so the loop
        // must run forwards.
        const double step = uvs[i].param[closed] - uvs[i - 1].param[closed];
        if (std::abs(step) > 0.5 * width[closed])
            uvs[i].param[closed] -= width[closed] * std::round(step / width[closed]);
    }
    for (int d = 0; d < 2; ++d)
        if (std::abs(uvs.back().param[d] - uvs.front().param[d]) > 0.5 * width[d])
            return std::nullopt;
    // The unit square run as (0,0), (1,0), (1,1), (0,1) gives 2, and the other way round -2. The
    // modulo joins the last point to the first.
    double twice = 0.0;
    for (size_t i = 0; i < uvs.size(); ++i) {
        const PK_UV_t& a = uvs[i];
        const PK_UV_t& b = uvs[(i + 1) % uvs.size()];
        twice += a.param[0] * b.param[1] - b.param[0] * a.param[1];
    }
    return twice;
}

} // namespace

// Turns the boundary round when its sense does not fit the face: a positive area is wanted where
// the face follows its surface's normal, a negative one where it is opposed. An unknown or zero
// area, or a sheet that is not a single face, leaves the boundary as it is.
void RunCounterClockwise(BoundaryCurves& boundary, PK_BODY_t sheet, PK_SURF_t surface) {
    const std::optional<double> area = SignedParameterArea(boundary, surface);
    int n = 0;
    PK_FACE_t* faces = nullptr;
    if (!area || *area == 0.0 || PK_BODY_ask_faces(sheet, &n, &faces) != PK_ERROR_no_errors)
        return;
    PK_SURF_t faceSurface = PK_ENTITY_null;
    PK_LOGICAL_t alongNormal = PK_LOGICAL_true;
    const bool asked =
        n == 1 && PK_FACE_ask_oriented_surf(faces[0], &faceSurface, &alongNormal) == PK_ERROR_no_errors;
    PK_MEMORY_free(faces);
    if (!asked || (*area > 0.0) == (alongNormal != PK_LOGICAL_false))
        return;
    std::vector<Made> turned;
    // The order of the curves turns as well: a, b, c becomes c, b, a with each one reversed, so
    // ends still meet starts. The boundary itself is not touched until all the copies exist.
    for (int i = boundary.Count() - 1; i >= 0; --i) {
        turned.push_back(Reversed({boundary.curves[i], boundary.intervals[i]}));
        if (turned.back().curve == PK_ENTITY_null)
            return;
    }
    // The curves turned from stay: a converted curve is cached on its entity.
    boundary = {};
    AppendAll(turned, boundary);
}

// When the boundary touches the seam, remakes the sheet with its seam in the middle of the widest
// stretch the boundary leaves free. This needs a sheet of one face whose box goes once round the
// surface; a failed query or a sample that cannot be placed leaves the sheet as it was. After a
// change, faces and edges taken from the old sheet are no longer valid.
void MoveSeamClearOfBoundary(PK_BODY_t& sheet, PK_SURF_t surface, const BoundaryCurves& boundary) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_ask_faces(sheet, &n, &faces) != PK_ERROR_no_errors)
        return;
    const PK_FACE_t face = n == 1 ? faces[0] : PK_ENTITY_null;
    PK_MEMORY_free(faces);
    PK_UVBOX_t box;
    if (!face || PK_FACE_find_uvbox(face, &box) != PK_ERROR_no_errors)
        return;
    const int d = ClosedDirection(surface, box);
    if (d < 0)
        return;
    const double start = box.param[d], turn = box.param[d + 2] - box.param[d];
    // The boundary's places round the turn, from the seam, on the face. At a pole every place round
    // the turn meets (and the surface may give it none): a boundary through one (along a sphere's
    // meridians) is placed by its other points.
    const std::vector<PK_VECTOR_t> poles = Poles(face);
    std::vector<double> around;
    for (int i = 0; i < boundary.Count(); ++i) {
        const double t0 = boundary.intervals[i].value[0], t1 = boundary.intervals[i].value[1];
        for (int k = 0; k <= kTurnSamples; ++k) {
            PK_VECTOR_t p;
            PK_UV_t uv;
            if (PK_CURVE_eval(boundary.curves[i], t0 + (t1 - t0) * k / kTurnSamples, 0, &p) !=
                PK_ERROR_no_errors)
                return;
            if (IsAtAny(poles, p))
                continue;
            if (PK_SURF_parameterise_vector(surface, p, &uv) != PK_ERROR_no_errors)
                return;
            uv = OnFace(surface, box, d, uv);
            // The place as a share of one turn: with start 0 and a turn of 6.28, u = 7.85 gives
            // 1.25 and so 0.25, and u = -1.57 gives 0.75.
            const double share = (uv.param[d] - start) / turn;
            around.push_back(share - std::floor(share));
        }
    }
    if (around.empty())
        return;
    std::sort(around.begin(), around.end());
    // The seam is both 0 and 1, so a point on it can land at either end of the sorted list.
    const bool onSeam = around.front() < kOnSeam || around.back() > 1.0 - kOnSeam;
    if (!onSeam)
        return;
    // The widest stretch free of the boundary, round the turn.
    double widest = 1.0 - around.back() + around.front(), from = around.back();
    // The stretch across the old seam is the starting candidate, as sorting split it in two. With
    // places 0, 0.1 and 0.5 it is 0.5 wide and beats 0.1 and 0.4, so the new seam goes to 0.75.
    for (size_t i = 1; i < around.size(); ++i)
        if (around[i] - around[i - 1] > widest) {
            widest = around[i] - around[i - 1];
            from = around[i - 1];
        }
    const double seam = start + turn * (from + widest / 2);
    PK_UVBOX_t moved = box;
    moved.param[d] = seam;
    moved.param[d + 2] = seam + turn;
    PK_SURF_t faceSurface = PK_ENTITY_null;
    PK_LOGICAL_t alongNormal = PK_LOGICAL_true;
    PK_BODY_t remade = PK_ENTITY_null;
    if (PK_FACE_ask_oriented_surf(face, &faceSurface, &alongNormal) != PK_ERROR_no_errors ||
        PK_SURF_make_sheet_body(surface, moved, &remade) != PK_ERROR_no_errors)
        return;
    if (!alongNormal && PK_BODY_reverse_orientation(remade) != PK_ERROR_no_errors) {
        Delete(remade);
        return;
    }
    // The old sheet goes only now that the new one is complete, so the failures above cost the
    // caller nothing.
    Delete(sheet);
    sheet = remade;
}

void BoundaryCurves::Erase(int i) {
    curves.erase(curves.begin() + i);
    intervals.erase(intervals.begin() + i);
    ends.erase(ends.begin() + i);
}

// Converts a type 142 entity, choosing between its model-space curve (CPTR) and its
// parameter-space curve (BPTR). PREF gives the first choice, a missing pointer overrides it, and
// the loop may change over once. Returns the number of curves appended; 0 means that nothing was
// added to `out`.
int MakeBoundaryCurves(cIGES000* entity, PK_SURF_t surface, BoundaryCurves& out) {
    if (!entity || entity->GetType() != 142)
        return 0;
    auto& curve = *static_cast<cIGES142*>(entity);
    // `curve` refers to the entity itself, so a PREF set here or below stays changed after the
    // call.
    if (ForceModelSpaceCurves)
        curve.PREF = kModelSpaceCurve;
    // Values 0 and 3 name no single choice, so the pointers decide: PREF 0 becomes 2 when there is
    // a CPTR and 1 when there is none.
    if (curve.PREF == 0 || curve.PREF == 3)
        curve.PREF = curve.CPTR ? kModelSpaceCurve : kParameterSpace;
    int32_t road = curve.PREF;
    // Without a surface there is nothing to embed a parameter-space curve in, so only the
    // model-space curve will do.
    if (surface == PK_ENTITY_null) {
        if (!curve.CPTR)
            return 0;
        road = kModelSpaceCurve;
    } else if (road == kModelSpaceCurve && !curve.CPTR) {
        road = kParameterSpace;
    } else if (road == kParameterSpace && !curve.BPTR) {
        road = kModelSpaceCurve;
    } else if (road != kModelSpaceCurve && road != kParameterSpace) {
        return 0;
    }
    PK_CLASS_t surfaceClass = PK_CLASS_null;
    if (surface != PK_ENTITY_null)
        PK_ENTITY_ask_class(surface, &surfaceClass);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // A new list for each attempt, so curves of an abandoned representation do not reach
        // `out`.
        std::vector<Made> made;
        cIGES000* source = GetEntity(road == kModelSpaceCurve ? curve.CPTR : curve.BPTR);
        if (!source)
            return 0;
        const Road result = road == kModelSpaceCurve
                                ? ModelSpaceCurves(source, curve.BPTR != 0 && surface != PK_ENTITY_null, made)
                                : ParameterSpaceCurves(source, surface, surfaceClass, GetEntity(curve.SPTR),
                                                       curve.CPTR != 0, made);
        if (result == Road::Made) {
            AppendAll(made, out);
            return static_cast<int>(made.size());
        }
        if (result == Road::Fail)
            return 0;
        road = road == kModelSpaceCurve ? kParameterSpace : kModelSpaceCurve;
    }
    return 0;
}

bool CollectBoundaryCurves(cIGES000* curveOnSurface, PK_SURF_t surface, BoundaryCurves& out) {
    return MakeBoundaryCurves(curveOnSurface, surface, out) > 0;
}

// Converts the elements of a type 141 boundary in their order. It is all or nothing: the first
// curve that is missing, cannot be converted or cannot be turned ends the call with 0 and `out`
// unchanged.
int AssembleBoundaryLoops(cIGES000* entity, PK_SURF_t /*surface*/, BoundaryCurves& out) {
    if (!entity || entity->GetType() != 141)
        return 0;
    const std::vector<int32_t> triples = AggrInts(static_cast<cIGES141*>(entity)->curves);
    std::vector<Made> made;
    // Each element takes three numbers: its curve, its SENSE and a third that is not read here. An
    // incomplete triple at the end is ignored.
    for (size_t i = 0; i + 2 < triples.size(); i += 3) {
        cIGES000* curve = GetEntity(triples[i]);
        if (!curve)
            return 0;
        std::vector<cIGES000*> members{curve};
        if (curve->GetType() == 102) {
            members.clear();
            for (int32_t de : AggrInts(static_cast<cIGES102*>(curve)->members))
                members.push_back(GetEntity(de));
        }
        // SENSE 2: the element runs against its curve, its members in the other order.
        const bool against = triples[i + 1] == kAgainstCurve;
        // A composite of a, b, c with SENSE 2 gives c, b, a, and further down each member is
        // reversed as well.
        if (against)
            std::reverse(members.begin(), members.end());
        for (cIGES000* member : members) {
            PK_INTERVAL_t interval;
            const PK_CURVE_t c = member ? ConvertEither(member, false, interval) : PK_ENTITY_null;
            if (c == PK_ENTITY_null)
                return 0;
            made.push_back({c, interval});
            if (against) {
                made.back() = Reversed(made.back());
                if (made.back().curve == PK_ENTITY_null)
                    return 0;
            }
        }
    }
    AppendAll(made, out);
    return static_cast<int>(made.size());
}

// Takes the products of the first tracking record as the new edges. The tags are copied out, so
// the list outlives the tracking, but not the body the edges belong to.
std::vector<PK_EDGE_t> NewEdges(const PK_TOPOL_track_r_t& tracking) {
    if (tracking.n_track_records < 1)
        return {};
    const PK_TOPOL_track_record_t& record = tracking.track_records[0];
    return {record.product_topols, record.product_topols + record.n_product_topols};
}

// Reduces the gap analysis to three answers: 0 for closed, 2 for one gap whose ends are put in
// `gap`, and 10 for other counts and for a failed analysis. `gap` is set only with 2.
int AnalyseTrimGaps(PK_BODY_t sheet, const PK_TOPOL_track_r_t& tracking, PK_VECTOR_t gap[2]) {
    std::vector<PK_VECTOR_t> points;
    const int n = GapVertexCount(sheet, tracking, &points);
    if (n == 0)
        return 0;
    if (n != 2)
        return 10;
    gap[0] = points[0];
    gap[1] = points[1];
    return 2;
}

double RemoveShortCurves(BoundaryCurves& boundary) {
    DropCurvesNotLongerThan(boundary, GeometryTolerance);
    double shortest = kNoCurveLeft;
    for (int i = 0; i < boundary.Count(); ++i)
        shortest = std::min(shortest, LengthOf(boundary.curves[i], boundary.intervals[i]));
    return shortest;
}

// Imprints the boundary at the geometry tolerance and, when the result does not pass, once or
// twice more at another one, each time on a new copy. A false result may still come with a changed
// sheet, and `boundary` may have lost its short curves.
bool ImprintAndKeepInside(PK_BODY_t& sheet, BoundaryCurves& boundary, PK_TOPOL_track_r_t& tracking) {
    PK_BODY_t copy = CopyOf(sheet);
    if (copy == PK_ENTITY_null)
        return false;
    PK_ERROR_code_t error = Imprint(copy, boundary, GeometryTolerance, tracking);
    if (error == PK_ERROR_curve_too_short) {
        DropCurvesNotLongerThan(boundary, GeometryTolerance);
        error = boundary.Count() > 0 ? Imprint(copy, boundary, GeometryTolerance, tracking) : error;
    }
    if (error != PK_ERROR_no_errors || boundary.Count() == 0) {
        Delete(copy);
        return false;
    }
    double factor = 1.0;
    if (!NewEdges(tracking).empty()) {
        PK_VECTOR_t gap[2];
        const int gaps = AnalyseTrimGaps(copy, tracking, gap);
        const bool uncut = OneFaceWithSeveralLoops(copy);
        if (gaps == 0 && !uncut) {
            Replace(sheet, copy);
            return true;
        }
        // With no gap vertices but an uncut face, or with a single gap, double the tolerance is
        // tried; a worse result goes straight to ten times.
        factor = gaps == 0 || gaps == kGapVerticesClosed ? 2.0 : 10.0;
    } else {
        // No new edges came out. With a tolerance of 1e-5, a shortest curve of 5e-5 leads to
        // another try at 1e-7, while one of 2e-4, or an empty list with its kNoCurveLeft, accepts
        // the copy as it is.
        if (!(RemoveShortCurves(boundary) < 10.0 * GeometryTolerance)) {
            Replace(sheet, copy);
            return true;
        }
        factor = 0.01;
    }
    Delete(copy);
    // The old tracking is freed before the next imprint fills the same structure, and the new copy
    // comes from the sheet that has not been imprinted.
    PK_TOPOL_track_r_f(&tracking);
    copy = CopyOf(sheet);
    if (copy == PK_ENTITY_null || Imprint(copy, boundary, GeometryTolerance * factor, tracking)) {
        Delete(copy);
        return false;
    }
    int gaps = GapVertexCount(copy, tracking, nullptr);
    // Only the doubled tolerance has a further step, to ten times; the results of factors 10 and
    // 0.01 stand as they are.
    if (gaps != 0 && factor == 2.0) {
        Delete(copy);
        PK_TOPOL_track_r_f(&tracking);
        copy = CopyOf(sheet);
        if (copy == PK_ENTITY_null || Imprint(copy, boundary, GeometryTolerance * 10.0, tracking)) {
            Delete(copy);
            return false;
        }
        gaps = GapVertexCount(copy, tracking, nullptr);
    }
    // The last copy replaces the sheet even when gaps remain or the analysis gave -1; only the
    // returned value tells the caller.
    Replace(sheet, copy);
    return gaps == 0;
}

// Imprints the boundary and accepts only a result without gaps; on false the sheet is unchanged. A
// divisor above 1 tightens the first imprint: 1e-5 with 10 gives 1e-6. `tracking` must be
// initialised beforehand, since its old content is freed first.
bool ImprintBoundaryCurves(PK_BODY_t& sheet, BoundaryCurves& boundary, PK_TOPOL_track_r_t& tracking,
                           int gapLimit, float divisor) {
    PK_TOPOL_track_r_f(&tracking);
    PK_BODY_t copy = CopyOf(sheet);
    if (copy == PK_ENTITY_null)
        return false;
    PK_ERROR_code_t error = Imprint(copy, boundary, GeometryTolerance / divisor, tracking);
    if (error == PK_ERROR_curve_too_short) {
        DropCurvesNotLongerThan(boundary, GeometryTolerance);
        error = boundary.Count() > 0 ? Imprint(copy, boundary, GeometryTolerance, tracking) : error;
    }
    if (error == PK_ERROR_no_errors) {
        std::vector<PK_VECTOR_t> points;
        const int gaps = GapVertexCount(copy, tracking, &points);
        if (gaps == 0) {
            Replace(sheet, copy);
            return true;
        }
        PK_CURVE_t line = PK_ENTITY_null;
        PK_INTERVAL_t interval;
        if (gaps == kGapVerticesClosed && kGapVerticesClosed < gapLimit &&
            MakeGapLine(points[0], points[1], line, interval)) {
            Delete(copy);
            boundary.Append(line, interval);
            // The limit passed on is 2, and 2 < 2 fails, so the nested call does not bridge
            // another gap. The added line stays in `boundary` even if that call fails.
            return ImprintBoundaryCurves(sheet, boundary, tracking, kGapVerticesClosed, divisor);
        }
    }
    Delete(copy);
    return false;
}

// Accepts an imprint only when it made exactly one new edge per curve, with one retry that uses a
// smaller tolerance when there are short curves. The caller's `tracking` is replaced only on
// success; on false it and the sheet are unchanged.
bool ImprintBoundaryCurvesAlt(PK_BODY_t& sheet, BoundaryCurves& boundary, PK_TOPOL_track_r_t& tracking) {
    PK_TOPOL_track_r_t own{};
    PK_BODY_t copy = CopyOf(sheet);
    if (copy == PK_ENTITY_null || Imprint(copy, boundary, GeometryTolerance, own)) {
        Delete(copy);
        return false;
    }
    if (static_cast<int>(NewEdges(own).size()) != boundary.Count()) {
        double tolerance = GeometryTolerance;
        // A curve shorter than ten tolerances asks for a tenth of its length: at 1e-5 a curve of
        // 4e-5 gives 4e-6.
        for (int i = 0; i < boundary.Count(); ++i)
            if (const double length = LengthOf(boundary.curves[i], boundary.intervals[i]);
                length < 10.0 * GeometryTolerance)
                tolerance = length / 10.0;
        Delete(copy);
        PK_TOPOL_track_r_f(&own);
        copy = CopyOf(sheet);
        if (copy == PK_ENTITY_null || Imprint(copy, boundary, tolerance, own)) {
            Delete(copy);
            return false;
        }
    }
    if (own.n_track_records > 0 && static_cast<int>(NewEdges(own).size()) == boundary.Count()) {
        Replace(sheet, copy);
        PK_TOPOL_track_r_f(&tracking);
        // The structure's pointers pass to the caller, so `own` must not be freed on this path.
        tracking = own;
        return true;
    }
    Delete(copy);
    PK_TOPOL_track_r_f(&own);
    return false;
}

// Narrows the new edges when there are more of them than curves, by dropping those at the ends of
// an open chain. A false result means that a modeller query failed; when there are not exactly two
// open ends, all edges are kept and the result is true.
bool SelectBoundEdges(const PK_TOPOL_track_r_t& tracking, int curveCount, std::vector<PK_EDGE_t>& bounds) {
    bounds = NewEdges(tracking);
    if (static_cast<int>(bounds.size()) <= curveCount)
        return true;
    std::vector<PK_VERTEX_t> once;
    for (PK_EDGE_t edge : bounds) {
        PK_VERTEX_t ends[2];
        if (PK_EDGE_ask_vertices(edge, ends) != PK_ERROR_no_errors)
            return false;
        for (PK_VERTEX_t v : ends) {
            if (v == PK_ENTITY_null)
                continue;
            // Adding a vertex at first sight and removing it at the next leaves those met an odd
            // number of times. Edges AB, BC, CA and a loose PQ leave P and Q, so with three curves
            // PQ is dropped and the closed loop stays.
            const auto found = std::find(once.begin(), once.end(), v);
            if (found == once.end())
                once.push_back(v);
            else
                once.erase(found);
        }
    }
    if (once.size() != 2)
        return true;
    std::vector<PK_EDGE_t> atOpenEnds;
    for (PK_VERTEX_t v : once) {
        int n = 0;
        PK_EDGE_t* edges = nullptr;
        PK_LOGICAL_t* starts = nullptr;
        if (PK_VERTEX_ask_oriented_edges(v, &n, &edges, &starts) != PK_ERROR_no_errors)
            return false;
        atOpenEnds.insert(atOpenEnds.end(), edges, edges + n);
        PK_MEMORY_free(edges);
        PK_MEMORY_free(starts);
    }
    std::erase_if(bounds, [&](PK_EDGE_t e) {
        return std::find(atOpenEnds.begin(), atOpenEnds.end(), e) != atOpenEnds.end();
    });
    return true;
}

} // namespace iges
