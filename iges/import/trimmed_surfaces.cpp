// Trimmed (144) and bounded (143) surfaces: a sheet over the whole surface, the outer boundary
// imprinted and the faces inside kept, the holes imprinted and removed.
#include "entities/curves.h"
#include "entities/surfaces.h"
#include "entity_lists.h"
#include "import/boundary_curves.h"
#include "import/converter_seams.h"
#include "import/geometry_helpers.h"
#include "import/healing.h"
#include "import/import_state.h"
#include "import/sheet_bodies.h"
#include "import/surface_import.h"

#include <modeller/pk.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace iges {

namespace {

enum class SeedRule { Trimmed, Bounded };

struct Seed {
    PK_FACE_t face = PK_ENTITY_null;
    PK_faceset_bound_t bound = PK_faceset_bound_edges_c;
};

inline constexpr PK_LOOP_type_t kLikelyOuterLoop = 5416;
constexpr float kFineDivisor = 10.0f;
constexpr float kPlainDivisor = 1.0f;
constexpr int kGapLineLimit = 100;
constexpr double kOnSurfaceFactor = 10.0;

void Delete(PK_ENTITY_t entity) {
    if (entity != PK_ENTITY_null)
        PK_ENTITY_delete(1, &entity);
}

template <class T> std::vector<T> Take(int n, T* array) {
    std::vector<T> values(array, array + n);
    PK_MEMORY_free(array);
    return values;
}

template <class Call> std::vector<PK_ENTITY_t> Ask(PK_ENTITY_t of, Call ask, bool* ok = nullptr) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    const bool asked = ask(of, &n, &tags) == PK_ERROR_no_errors;
    if (ok)
        *ok = asked;
    return asked ? Take(n, tags) : std::vector<PK_ENTITY_t>{};
}

// The tracking record freed when it goes.
struct Tracking {
    PK_TOPOL_track_r_t r{0, nullptr};
    ~Tracking() { PK_TOPOL_track_r_f(&r); }
};

PK_FACE_t FirstFace(PK_EDGE_t edge) {
    const std::vector<PK_FACE_t> faces = Ask(edge, PK_EDGE_ask_faces);
    return faces.empty() ? PK_ENTITY_null : faces[0];
}

bool PassesFaceCheck(PK_FACE_t face) {
    PK_FACE_check_o_t options;
    int n = 0;
    PK_check_fault_t* faults = nullptr;
    if (PK_FACE_check(face, &options, &n, &faults) != PK_ERROR_no_errors)
        return false;
    PK_MEMORY_free(faults);
    return n == 0;
}

bool IsNormalEdge(PK_EDGE_t edge) {
    PK_EDGE_type_t type = 0;
    return PK_EDGE_ask_type(edge, &type) == PK_ERROR_no_errors && type == PK_EDGE_type_normal_c;
}

int LoopCount(PK_FACE_t face) {
    return static_cast<int>(Ask(face, PK_FACE_ask_loops).size());
}

PK_LOOP_type_t LoopType(PK_FACE_t face) {
    const std::vector<PK_LOOP_t> loops = Ask(face, PK_FACE_ask_loops);
    PK_LOOP_type_t type = 0;
    if (!loops.empty())
        PK_LOOP_ask_type(loops[0], &type);
    return type;
}

bool IsOuterLike(PK_LOOP_type_t type) {
    return type == kLikelyOuterLoop || type == PK_LOOP_type_outer_c;
}

int EdgeCount(PK_FACE_t face) {
    return static_cast<int>(Ask(face, PK_FACE_ask_edges).size());
}

PK_FACE_t SeedByEdges(const std::vector<PK_EDGE_t>& bounds, SeedRule rule) {
    if (rule == SeedRule::Trimmed) {
        for (PK_EDGE_t edge : bounds)
            if (IsNormalEdge(edge))
                if (const PK_FACE_t face = FirstFace(edge); face && PassesFaceCheck(face))
                    return face;
        return PK_ENTITY_null;
    }
    std::map<PK_FACE_t, int> votes;
    for (PK_EDGE_t edge : bounds)
        if (IsNormalEdge(edge))
            if (const PK_FACE_t face = FirstFace(edge))
                ++votes[face];
    // The most votes, the lowest tag on a tie (the map runs in ascending tags).
    PK_FACE_t best = PK_ENTITY_null;
    int most = 0;
    for (const auto& [face, n] : votes)
        if (n > most) {
            best = face;
            most = n;
        }
    return best;
}

PK_FACE_t SeedOfTwoFaces(const std::vector<PK_FACE_t>& faces, int boundCount, int curveCount, SeedRule rule) {
    if (boundCount == curveCount) {
        if (EdgeCount(faces[0]) > curveCount)
            return faces[1];
        if (EdgeCount(faces[1]) > curveCount)
            return faces[0];
    }
    if (LoopCount(faces[0]) != 1)
        return faces[1];
    if (LoopCount(faces[1]) != 1)
        return faces[0];
    const bool firstOuter = IsOuterLike(LoopType(faces[0]));
    if (rule == SeedRule::Trimmed)
        return firstOuter ? faces[0] : faces[1];
    if (firstOuter && IsOuterLike(LoopType(faces[1])))
        return EdgeCount(faces[1]) < EdgeCount(faces[0]) ? faces[1] : faces[0];
    return firstOuter ? faces[0] : faces[1];
}

// The face that tells the faceset search which side of the bounds to keep; none when the sheet's
// faces cannot be asked.
Seed ChooseSeed(PK_BODY_t sheet, const std::vector<PK_EDGE_t>& bounds, int curveCount, SeedRule rule) {
    if (const PK_FACE_t face = SeedByEdges(bounds, rule))
        return {face};
    bool ok = false;
    const std::vector<PK_FACE_t> faces = Ask(sheet, PK_BODY_ask_faces, &ok);
    if (!ok || faces.empty())
        return {};
    if (faces.size() == 2)
        return {SeedOfTwoFaces(faces, static_cast<int>(bounds.size()), curveCount, rule)};
    for (PK_EDGE_t edge : Ask(sheet, PK_BODY_ask_edges)) {
        if (std::find(bounds.begin(), bounds.end(), edge) != bounds.end())
            continue;
        const std::vector<PK_FACE_t> of = Ask(edge, PK_EDGE_ask_faces);
        if (of.size() == 1 || of.size() == 2)
            return {of[0], PK_faceset_bound_imprint_c};
    }
    return {faces[0]};
}

PK_BODY_t KeepInside(PK_BODY_t sheet, const std::vector<PK_EDGE_t>& bounds, const Seed& seed) {
    PK_BODY_find_facesets_o_t options;
    options.o_t_version = 1;
    options.bound = seed.bound;
    options.allow_disjoint = PK_LOGICAL_false;
    options.n_include_faces = 1;
    options.include_faces = &seed.face;
    options.include_only = PK_LOGICAL_true;
    return HealFaceSets(sheet, static_cast<int>(bounds.size()), bounds.data(), options);
}

// The first face met through an edge the hole imprint did not make and that has one face only.
PK_FACE_t SeedOutsideHoles(PK_BODY_t sheet, const std::vector<PK_EDGE_t>& made) {
    for (PK_EDGE_t edge : Ask(sheet, PK_BODY_ask_edges)) {
        if (std::find(made.begin(), made.end(), edge) != made.end())
            continue;
        if (const std::vector<PK_FACE_t> of = Ask(edge, PK_EDGE_ask_faces); of.size() == 1)
            return of[0];
    }
    return PK_ENTITY_null;
}

// The faceset the holes leave round the seed, as a sheet; 0 unless there is exactly one. Only the
// seed's faceset is asked for: the holes' own faces are facesets too.
PK_BODY_t SheetOutsideHoles(PK_BODY_t sheet, const std::vector<PK_EDGE_t>& made, PK_FACE_t seed,
                            PK_BODY_t fallbackRule(PK_BODY_t, int)) {
    PK_BODY_find_facesets_o_t options;
    options.o_t_version = 1;
    options.bound = PK_faceset_bound_edges_c;
    options.allow_disjoint = PK_LOGICAL_false;
    options.n_include_faces = seed ? 1 : 0;
    options.include_faces = &seed;
    options.include_only = PK_LOGICAL_true;
    PK_BODY_find_facesets_r_t results{};
    PK_BODY_t kept = PK_ENTITY_null;
    if (seed && PK_BODY_find_facesets(sheet, static_cast<int>(made.size()), made.data(), &options,
                                      &results) == PK_ERROR_no_errors) {
        if (results.n_facesets == 1 &&
            PK_FACE_make_sheet_body(results.n_faces[0], results.faces, &kept) != PK_ERROR_no_errors)
            kept = PK_ENTITY_null;
        PK_BODY_find_facesets_r_f(&results);
    }
    if (kept == PK_ENTITY_null && fallbackRule)
        kept = fallbackRule(sheet, static_cast<int>(made.size()));
    return kept;
}

// A sheet of the first face with more edges than the hole imprint made.
PK_BODY_t FirstFaceWithMoreEdges(PK_BODY_t sheet, int madeCount) {
    for (PK_FACE_t face : Ask(sheet, PK_BODY_ask_faces)) {
        PK_BODY_t kept = PK_ENTITY_null;
        if (EdgeCount(face) > madeCount)
            return PK_FACE_make_sheet_body(1, &face, &kept) == PK_ERROR_no_errors ? kept : PK_ENTITY_null;
    }
    return PK_ENTITY_null;
}

// Model-space boundary curves lie where the trimmed surface places its surface, which the surface's
// own matrix maps there: they are taken back into the surface's space, where the sheet is cut before
// that matrix moves it. Curves in the surface's parameters lie in it already.
void IntoSurfaceSpace(BoundaryCurves& curves, int32_t surfaceMatrix) {
    if (surfaceMatrix == 0)
        return;
    const PK_TRANSF_t inverse = BuildInverseTransformMatrix(surfaceMatrix);
    if (inverse == PK_ENTITY_null)
        return;
    BoundaryCurves moved;
    for (int i = 0; i < curves.Count(); ++i) {
        PK_CLASS_t type = PK_CLASS_null;
        PK_GEOM_t curve = curves.curves[i];
        PK_ENTITY_ask_class(curve, &type);
        if (type != PK_CLASS_spcurve &&
            PK_GEOM_transform(curves.curves[i], inverse, GeometryTolerance, &curve) != PK_ERROR_no_errors)
            curve = curves.curves[i];
        moved.Append(curve, curves.intervals[i]);
    }
    Delete(inverse);
    curves = moved;
}

bool CollectInSurfaceSpace(cIGES000* curveOnSurface, PK_SURF_t surface, int32_t surfaceMatrix,
                           BoundaryCurves& curves) {
    if (!CollectBoundaryCurves(curveOnSurface, surface, curves))
        return false;
    IntoSurfaceSpace(curves, surfaceMatrix);
    return true;
}

// The outer boundary's curves imprinted by the strategies in turn, each on a fresh copy; the PREF
// switched and the curves collected anew for a last try.
bool ImprintOuterBoundary(PK_BODY_t& sheet, cIGES000* outer, PK_SURF_t surface, int32_t surfaceMatrix,
                          BoundaryCurves& curves, Tracking& tracking) {
    const auto attempt = [&](auto strategy) {
        PK_BODY_t work = PK_ENTITY_null;
        if (PK_ENTITY_copy(sheet, &work) != PK_ERROR_no_errors)
            return false;
        PK_TOPOL_track_r_f(&tracking.r);
        if (strategy(work)) {
            Delete(sheet);
            sheet = work;
            return true;
        }
        Delete(work);
        return false;
    };
    if (attempt([&](PK_BODY_t& work) { return ImprintAndKeepInside(work, curves, tracking.r); }) ||
        attempt([&](PK_BODY_t& work) {
            return ImprintBoundaryCurves(work, curves, tracking.r, kGapLineLimit, kFineDivisor);
        }) ||
        attempt([&](PK_BODY_t& work) {
            return ImprintBoundaryCurves(work, curves, tracking.r, kGapLineLimit, kPlainDivisor);
        }))
        return true;
    auto& curveOnSurface = *static_cast<cIGES142*>(outer);
    curveOnSurface.PREF = curveOnSurface.PREF == 1 ? 2 : 1;
    // Only the curves of the other representation: both at once would imprint the boundary twice.
    BoundaryCurves again;
    if (!CollectInSurfaceSpace(outer, surface, surfaceMatrix, again))
        return false;
    curves = again;
    RunCounterClockwise(curves, sheet, surface);
    return attempt([&](PK_BODY_t& work) { return ImprintAndKeepInside(work, curves, tracking.r); });
}

// The holes' curves, all of them, or none when any hole gives none.
bool CollectHoles(const std::vector<cIGES000*>& holes, PK_SURF_t surface, int32_t surfaceMatrix,
                  std::vector<BoundaryCurves>& curves) {
    for (cIGES000* hole : holes)
        if (!CollectInSurfaceSpace(hole, surface, surfaceMatrix, curves.emplace_back()))
            return false;
    return true;
}

// Curves that made no edge are the sheet's own border only when they run along its edges.
bool RunsAlongBorder(const BoundaryCurves& curves, PK_BODY_t sheet) {
    std::vector<PK_CURVE_t> border;
    for (PK_EDGE_t edge : Ask(sheet, PK_BODY_ask_edges)) {
        PK_CURVE_t curve = PK_ENTITY_null;
        if (PK_EDGE_ask_curve(edge, &curve) == PK_ERROR_no_errors && curve != PK_ENTITY_null)
            border.push_back(curve);
    }
    const auto nearBorder = [&](const PK_VECTOR_t& p) {
        return std::any_of(border.begin(), border.end(), [&](PK_CURVE_t curve) {
            PK_range_result_t range{};
            return PK_GEOM_range_vector(curve, p, nullptr, &range) == PK_ERROR_no_errors &&
                   range.distance <= kOnSurfaceFactor * GeometryTolerance;
        });
    };
    for (int i = 0; i < curves.Count(); ++i) {
        const double t0 = curves.intervals[i].value[0], t1 = curves.intervals[i].value[1];
        for (double t : {t0, 0.5 * (t0 + t1), t1}) {
            PK_VECTOR_t p;
            if (PK_CURVE_eval(curves.curves[i], t, 0, &p) != PK_ERROR_no_errors || !nearBorder(p))
                return false;
        }
    }
    return true;
}

// The curves of the holes that cut the sheet: a hole along its own border (the open end of a tube)
// takes nothing away.
BoundaryCurves CuttingHoles(const std::vector<BoundaryCurves>& holes, PK_BODY_t sheet) {
    BoundaryCurves cutting;
    for (const BoundaryCurves& hole : holes)
        if (!RunsAlongBorder(hole, sheet))
            for (int i = 0; i < hole.Count(); ++i)
                cutting.Append(hole.curves[i], hole.intervals[i]);
    return cutting;
}

// A curve on the surface further than this from its edge would bound a face measurably unlike the
// one the imprint cuts (whose curves on the surface follow the edge as closely as it can): such
// loops are left to the imprint.
constexpr double kSameFaceDeviation = 1e-7;

// A trim's loops as the modeller takes them: the outer boundary, then each hole.
struct TrimLoops {
    std::vector<int> lengths;
    std::vector<PK_CURVE_t> curves;
    std::vector<PK_INTERVAL_t> intervals;
};

void AppendLoops(const BoundaryCurves& outer, const std::vector<BoundaryCurves>& holes, TrimLoops& loops) {
    const auto append = [&](const BoundaryCurves& loop) {
        loops.lengths.push_back(loop.Count());
        loops.curves.insert(loops.curves.end(), loop.curves.begin(), loop.curves.end());
        loops.intervals.insert(loops.intervals.end(), loop.intervals.begin(), loop.intervals.end());
    };
    append(outer);
    for (const BoundaryCurves& hole : holes)
        append(hole);
}

// The sheet cut to its outer boundary and holes at once, where they close on its surface, nest
// within its face and lie within `offSurface` of it, and turned as the repair chain turns a sheet of
// faces against their surface. The face is built sound, so nothing is left for the rest of the
// chain; false leaves the sheet as it was.
bool TrimAtOnce(PK_BODY_t sheet, const BoundaryCurves& outer, const std::vector<BoundaryCurves>& holes,
                double offSurface) {
    TrimLoops loops;
    AppendLoops(outer, holes, loops);
    if (PK_BODY_trim_sheet(sheet, static_cast<int>(loops.lengths.size()), loops.lengths.data(),
                           loops.curves.data(), loops.intervals.data(), GeometryTolerance,
                           offSurface) != PK_ERROR_no_errors)
        return false;
    CheckAndReverseFace(sheet);
    return true;
}

// Where the imprint cuts nothing, or nothing away, the boundary's curves may lie too far off the
// surface for it to follow them all the way (a line written straight across a cone's narrow end):
// a fresh sheet cut at once to them, taking curves as far off as the imprint's widest tolerance;
// 0 when they do not bound a face so either.
PK_BODY_t TrimFarOffSurface(cIGES000* base, const BoundaryCurves& outer,
                            const std::vector<BoundaryCurves>& holes) {
    PK_SURF_t surface = PK_ENTITY_null;
    PK_BODY_t sheet = MakeSheetFromSurface(base, &surface);
    if (sheet == PK_ENTITY_null)
        return PK_ENTITY_null;
    if (TrimAtOnce(sheet, outer, holes, kOnSurfaceFactor * GeometryTolerance) &&
        ApplyTransformMatrix(base->transformMatrix, sheet))
        return sheet;
    Delete(sheet);
    return PK_ENTITY_null;
}

bool IsOfType(cIGES000* entity, int32_t type) {
    return entity && entity->GetType() == type;
}

constexpr double kFallbackTolerance = 1e-5;

// What both fallbacks start from: the boundaries and the surface converted (none when there are no
// boundaries).
struct FallbackInput {
    std::vector<int32_t> boundaries;
    PK_SURF_t surface = PK_ENTITY_null;
    int reverse = 0;
};

FallbackInput ReadFallbackInput(const cIGES143& bounded) {
    FallbackInput in{AggrInts(bounded.boundaries)};
    PK_UVBOX_t box = kNoUvBox;
    if (!in.boundaries.empty())
        in.surface = ConvertSurface(GetEntity(bounded.SPTR), &in.reverse, &box);
    return in;
}

// The fallbacks cache the body they made on the 143.
PK_BODY_t Cached(cIGES000* entity, PK_BODY_t body) {
    entity->convertedTag = body;
    return body;
}

// The curves the geometry check does not find degenerate.
BoundaryCurves WithoutDegenerate(const BoundaryCurves& curves) {
    BoundaryCurves kept;
    for (int i = 0; i < curves.Count(); ++i) {
        PK_GEOM_check_o_t options;
        int n = 0;
        PK_check_fault_t* faults = nullptr;
        bool degenerate = false;
        if (PK_GEOM_check(curves.curves[i], &options, &n, &faults) == PK_ERROR_no_errors) {
            degenerate = std::any_of(faults, faults + n, [](const PK_check_fault_t& f) {
                return f.state == PK_check_state_degenerate_c;
            });
            PK_MEMORY_free(faults);
        }
        if (!degenerate)
            kept.Append(curves.curves[i], curves.intervals[i]);
    }
    return kept;
}

PK_BODY_t SheetOfFace(PK_FACE_t face) {
    PK_BODY_t sheet = PK_ENTITY_null;
    return face && PK_FACE_make_sheet_body(1, &face, &sheet) == PK_ERROR_no_errors ? sheet : PK_ENTITY_null;
}

// Every curve's start and end meet some vertex of the face.
bool FaceMatchesCurveEnds(PK_FACE_t face, const BoundaryCurves& curves) {
    std::vector<PK_VECTOR_t> corners;
    for (PK_EDGE_t edge : Ask(face, PK_FACE_ask_edges)) {
        PK_VERTEX_t ends[2] = {PK_ENTITY_null, PK_ENTITY_null};
        if (PK_EDGE_ask_vertices(edge, ends) != PK_ERROR_no_errors)
            continue;
        for (PK_VERTEX_t vertex : ends) {
            PK_POINT_t point = PK_ENTITY_null;
            PK_POINT_sf_t sf;
            if (vertex && PK_VERTEX_ask_point(vertex, &point) == PK_ERROR_no_errors &&
                PK_POINT_ask(point, &sf) == PK_ERROR_no_errors)
                corners.push_back(sf.position);
        }
    }
    const auto atCorner = [&](const PK_VECTOR_t& p) {
        return std::any_of(corners.begin(), corners.end(), [&](const PK_VECTOR_t& c) {
            return std::abs(c.coord[0] - p.coord[0]) <= kFallbackTolerance &&
                   std::abs(c.coord[1] - p.coord[1]) <= kFallbackTolerance &&
                   std::abs(c.coord[2] - p.coord[2]) <= kFallbackTolerance;
        });
    };
    for (int i = 0; i < curves.Count(); ++i)
        for (double t : curves.intervals[i].value) {
            PK_VECTOR_t p;
            if (PK_CURVE_eval(curves.curves[i], t, 0, &p) != PK_ERROR_no_errors || !atCorner(p))
                return false;
        }
    return true;
}

// Of a new edge's faces, the ones with a single loop (the inside of a boundary) or with several
// (what is left round a hole).
std::vector<PK_FACE_t> FacesOfEdgeByLoops(PK_EDGE_t edge, bool singleLoop) {
    std::vector<PK_FACE_t> found;
    for (PK_FACE_t face : Ask(edge, PK_EDGE_ask_faces))
        if ((LoopCount(face) == 1) == singleLoop)
            found.push_back(face);
    return found;
}

PK_EDGE_t FirstNormalEdge(const std::vector<PK_EDGE_t>& edges) {
    const auto found = std::find_if(edges.begin(), edges.end(), IsNormalEdge);
    return found == edges.end() ? PK_ENTITY_null : *found;
}

// The face the outer boundary cut from the whole sheet, as a sheet; 0 when it cannot be told.
PK_BODY_t OuterFaceSheet(PK_BODY_t sheet, const std::vector<PK_EDGE_t>& made, const BoundaryCurves& curves) {
    if (const PK_EDGE_t edge = FirstNormalEdge(made)) {
        const std::vector<PK_FACE_t> inside = FacesOfEdgeByLoops(edge, true);
        return inside.size() == 1 ? SheetOfFace(inside[0]) : PK_ENTITY_null;
    }
    const std::vector<PK_FACE_t> faces = Ask(sheet, PK_BODY_ask_faces);
    if (faces.size() == 2)
        return SheetOfFace(LoopCount(faces[0]) == 1 ? faces[0] : faces[1]);
    for (PK_FACE_t face : faces)
        if (FaceMatchesCurveEnds(face, curves))
            return SheetOfFace(face);
    return PK_ENTITY_null;
}

// The face left round a hole, as a sheet; 0 when the hole cut nothing or it cannot be told.
PK_BODY_t FaceRoundHole(const std::vector<PK_EDGE_t>& made) {
    const PK_EDGE_t edge = FirstNormalEdge(made);
    const std::vector<PK_FACE_t> round = edge ? FacesOfEdgeByLoops(edge, false) : std::vector<PK_FACE_t>{};
    return round.size() == 1 ? SheetOfFace(round[0]) : PK_ENTITY_null;
}

std::vector<PK_EDGE_t> ImprintNormal(PK_BODY_t sheet, const BoundaryCurves& curves, bool& ok) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    ok = PK_BODY_imprint_curves_normal(sheet, curves.Count(), curves.curves.data(), curves.intervals.data(),
                                       kFallbackTolerance, &n, &edges) == PK_ERROR_no_errors;
    return ok ? Take(n, edges) : std::vector<PK_EDGE_t>{};
}

// A wire grown from the first curve's start through every curve in order; 0 when any fails.
PK_BODY_t GrowWire(const BoundaryCurves& curves) {
    PK_POINT_sf_t start;
    PK_POINT_t point = PK_ENTITY_null;
    PK_BODY_t wire = PK_ENTITY_null;
    if (PK_CURVE_eval(curves.curves[0], curves.intervals[0].value[0], 0, &start.position) !=
            PK_ERROR_no_errors ||
        PK_POINT_create(&start, &point) != PK_ERROR_no_errors ||
        PK_POINT_make_minimum_body(point, &wire) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    for (int i = 0; i < curves.Count(); ++i) {
        PK_ENTITY_t copy = PK_ENTITY_null;
        if (PK_ENTITY_copy(curves.curves[i], &copy) != PK_ERROR_no_errors ||
            PK_BODY_imprint_curve(wire, copy, curves.intervals[i]) != PK_ERROR_no_errors) {
            Delete(wire);
            return PK_ENTITY_null;
        }
    }
    return wire;
}

PK_FACE_t OnlyFace(PK_BODY_t body) {
    bool ok = false;
    const std::vector<PK_FACE_t> faces = Ask(body, PK_BODY_ask_faces, &ok);
    return ok && !faces.empty() ? faces[0] : PK_ENTITY_null;
}

bool Attach(PK_FACE_t face, PK_SURF_t surface, PK_LOGICAL_t sense) {
    return PK_FACE_attach_surfs(1, &face, &surface, &sense) == PK_ERROR_no_errors;
}

bool FitSurface(PK_FACE_t face) {
    PK_FACE_fitting_status_t status = PK_FACE_fitting_failed_c;
    return PK_FACE_attach_surf_fitting(face, PK_LOGICAL_true, &status) == PK_ERROR_no_errors &&
           status != PK_FACE_fitting_failed_c;
}

} // namespace

namespace {

// A 144 on its way through the passes: what the first made of it, whether the direct trim cut it.
struct TrimmedSurfaceWork {
    cIGES000* base = nullptr;
    cIGES000* outer = nullptr;
    std::vector<cIGES000*> holes;
    PK_SURF_t surface = PK_ENTITY_null;
    PK_BODY_t sheet = PK_ENTITY_null; // none: the 144 gives no body
    BoundaryCurves curves;            // of the outer boundary
    std::vector<BoundaryCurves> holeBoundaries;
    bool trimmed = false;
};

// The 144's boundaries, where it has them.
std::vector<cIGES000*> BoundariesOf(cIGES000* entity) {
    if (!IsOfType(entity, 144))
        return {};
    const auto& trimmed = *static_cast<cIGES144*>(entity);
    std::vector<cIGES000*> boundaries;
    if (trimmed.PTO)
        boundaries.push_back(GetEntity(trimmed.PTO));
    for (int32_t de : AggrInts(trimmed.PTI))
        boundaries.push_back(GetEntity(de));
    std::erase(boundaries, nullptr);
    return boundaries;
}

// The sheet over the 144's surface and, with an outer boundary, the boundaries' curves.
TrimmedSurfaceWork PrepareTrimmedSurface(cIGES000* entity) {
    TrimmedSurfaceWork work;
    if (!IsOfType(entity, 144))
        return work;
    auto& trimmed = *static_cast<cIGES144*>(entity);
    work.base = GetEntity(trimmed.PTS);
    work.outer = trimmed.PTO ? GetEntity(trimmed.PTO) : nullptr;
    for (int32_t de : AggrInts(trimmed.PTI))
        work.holes.push_back(GetEntity(de));
    if (!work.base || (trimmed.PTO && !IsOfType(work.outer, 142)) ||
        std::any_of(work.holes.begin(), work.holes.end(), [](cIGES000* h) { return !IsOfType(h, 142); }))
        return work;
    // The direct trim checks the face it cuts; the rest of the road needs the sheet checked.
    const PK_BODY_t sheet =
        MakeSheetFromSurface(work.base, &work.surface, work.outer ? SheetCheck::Later : SheetCheck::Now);
    if (sheet == PK_ENTITY_null)
        return work;
    if (work.outer &&
        (!CollectInSurfaceSpace(work.outer, work.surface, work.base->transformMatrix, work.curves) ||
         !CollectHoles(work.holes, work.surface, work.base->transformMatrix, work.holeBoundaries)))
        return work;
    work.sheet = sheet;
    return work;
}

// The sheets with an outer boundary cut to their boundaries by the direct trim, all at once.
void TrimAllAtOnce(std::vector<TrimmedSurfaceWork>& works) {
    std::vector<TrimmedSurfaceWork*> cut;
    std::vector<PK_BODY_t> sheets;
    std::vector<int> loopCounts;
    TrimLoops loops;
    for (TrimmedSurfaceWork& work : works) {
        if (work.sheet == PK_ENTITY_null || !work.outer)
            continue;
        const size_t before = loops.lengths.size();
        AppendLoops(work.curves, work.holeBoundaries, loops);
        cut.push_back(&work);
        sheets.push_back(work.sheet);
        loopCounts.push_back(static_cast<int>(loops.lengths.size() - before));
    }
    std::vector<PK_ERROR_code_t> errors(cut.size(), PK_ERROR_no_errors);
    if (cut.empty() ||
        PK_BODY_trim_sheets(static_cast<int>(cut.size()), sheets.data(), loopCounts.data(),
                            loops.lengths.data(), loops.curves.data(), loops.intervals.data(),
                            GeometryTolerance, kSameFaceDeviation, errors.data()) != PK_ERROR_no_errors)
        return;
    for (size_t i = 0; i < cut.size(); ++i)
        cut[i]->trimmed = errors[i] == PK_ERROR_no_errors;
}

// The rest of the 144's road once the direct trim has cut it or not: the sheet placed, or the
// boundaries imprinted and the faces inside kept.
PK_BODY_t FinishTrimmedSurface(TrimmedSurfaceWork& work) {
    PK_BODY_t sheet = work.sheet;
    if (sheet == PK_ENTITY_null)
        return PK_ENTITY_null;
    cIGES000* const base = work.base;
    cIGES000* const outer = work.outer;
    const PK_SURF_t surface = work.surface;
    BoundaryCurves& curves = work.curves;
    const std::vector<cIGES000*>& holes = work.holes;
    std::vector<BoundaryCurves>& holeBoundaries = work.holeBoundaries;
    // Without an outer boundary the surface's own boundary is the outer one.
    BoundaryCurves collected;
    Tracking tracking;
    if (outer) {
        bool trimmed = work.trimmed;
        if (trimmed) {
            CheckAndReverseFace(sheet);
        } else {
            bool same = false;
            sheet = CheckSheet(base, sheet, same);
            if (sheet == PK_ENTITY_null)
                return PK_ENTITY_null;
            // A sheet that fails the check gives way to another, which the direct trim tries in turn.
            trimmed = !same && TrimAtOnce(sheet, curves, holeBoundaries, kSameFaceDeviation);
        }
        if (trimmed)
            return ApplyTransformMatrix(base->transformMatrix, sheet) ? sheet : PK_ENTITY_null;
        collected = curves;
        MoveSeamClearOfBoundary(sheet, surface, curves);
        RunCounterClockwise(curves, sheet, surface);
        if (!ImprintOuterBoundary(sheet, outer, surface, base->transformMatrix, curves, tracking))
            return TrimFarOffSurface(base, collected, holeBoundaries);
        if (NewEdges(tracking.r).size() == 1 && curves.Count() > 1)
            ImprintBoundaryCurvesAlt(sheet, curves, tracking.r);
        if (NewEdges(tracking.r).empty() && !RunsAlongBorder(curves, sheet))
            return TrimFarOffSurface(base, collected, holeBoundaries);
    }
    // An outer boundary along the surface's own keeps the whole sheet, which still loses its holes.
    PK_BODY_t kept = sheet;
    if (outer && !NewEdges(tracking.r).empty()) {
        std::vector<PK_EDGE_t> bounds;
        if (!SelectBoundEdges(tracking.r, curves.Count(), bounds))
            return PK_ENTITY_null;
        const Seed seed = ChooseSeed(sheet, bounds, curves.Count(), SeedRule::Trimmed);
        if (seed.face == PK_ENTITY_null)
            return PK_ENTITY_null;
        const size_t cut = Ask(sheet, PK_BODY_ask_faces).size();
        kept = KeepInside(sheet, bounds, seed);
        if (kept == PK_ENTITY_null)
            kept = HealSheetBody(sheet, static_cast<int>(bounds.size()));
        if (kept == PK_ENTITY_null)
            return PK_ENTITY_null;
        // Every face kept: the boundary bounds nothing it cut.
        if (Ask(kept, PK_BODY_ask_faces).size() == cut)
            if (PK_BODY_t trimmed = TrimFarOffSurface(base, collected, holeBoundaries))
                return trimmed;
    }
    if (!outer && !CollectHoles(holes, surface, base->transformMatrix, holeBoundaries))
        return PK_ENTITY_null;
    BoundaryCurves holeCurves = CuttingHoles(holeBoundaries, kept);
    PK_BODY_t result = kept;
    if (holeCurves.Count() > 0) {
        Tracking holeTracking;
        if (!ImprintAndKeepInside(kept, holeCurves, holeTracking.r))
            return PK_ENTITY_null;
        const std::vector<PK_EDGE_t> made = NewEdges(holeTracking.r);
        // A hole that cuts nothing lies outside the face.
        if (made.empty())
            return PK_ENTITY_null;
        result = SheetOutsideHoles(kept, made, SeedOutsideHoles(kept, made), nullptr);
    }
    if (result == PK_ENTITY_null || !ApplyTransformMatrix(base->transformMatrix, result))
        return PK_ENTITY_null;
    return result;
}

} // namespace

std::vector<PK_BODY_t> ImportTrimmedSurfaces(const std::vector<cIGES000*>& entities,
                                             const std::function<void(cIGES000*)>& finished) {
    std::vector<PK_BODY_t> bodies;
    for (size_t first = 0; first < entities.size();) {
        // A run of 144s sharing no boundary: the road of one may switch its boundary's representation,
        // which a later one must then see as it would on its own.
        std::set<cIGES000*> boundaries;
        size_t end = first;
        for (; end < entities.size(); ++end) {
            const std::vector<cIGES000*> own = BoundariesOf(entities[end]);
            if (std::any_of(own.begin(), own.end(), [&](cIGES000* b) { return boundaries.count(b) > 0; }))
                break;
            boundaries.insert(own.begin(), own.end());
        }
        std::vector<TrimmedSurfaceWork> works;
        for (size_t i = first; i < end; ++i)
            works.push_back(PrepareTrimmedSurface(entities[i]));
        TrimAllAtOnce(works);
        for (size_t i = first; i < end; ++i) {
            bodies.push_back(FinishTrimmedSurface(works[i - first]));
            if (finished)
                finished(entities[i]);
        }
        first = end;
    }
    return bodies;
}

PK_BODY_t ImportTrimmedSurface(cIGES000* entity) {
    return ImportTrimmedSurfaces({entity})[0];
}

PK_BODY_t ImportBoundedSurface(cIGES000* entity) {
    if (!IsOfType(entity, 143))
        return PK_ENTITY_null;
    auto& bounded = *static_cast<cIGES143*>(entity);
    const std::vector<int32_t> boundaries = AggrInts(bounded.boundaries);
    cIGES000* base = GetEntity(bounded.SPTR);
    if (!base || boundaries.empty())
        return PK_ENTITY_null;
    PK_SURF_t surface = PK_ENTITY_null;
    PK_BODY_t sheet = MakeSheetFromSurface(base, &surface);
    if (sheet == PK_ENTITY_null)
        return PK_ENTITY_null;
    BoundaryCurves curves;
    if (AssembleBoundaryLoops(GetEntity(boundaries[0]), surface, curves) == 0)
        return PK_ENTITY_null;
    MoveSeamClearOfBoundary(sheet, surface, curves);
    RunCounterClockwise(curves, sheet, surface);
    Tracking tracking;
    ImprintAndKeepInside(sheet, curves, tracking.r);
    // Curves that cut nothing are the surface's own boundary, or lie off it.
    const bool alongBorder = NewEdges(tracking.r).empty();
    if (alongBorder && !RunsAlongBorder(curves, sheet))
        return PK_ENTITY_null;
    PK_BODY_t kept = sheet;
    if (!alongBorder) {
        std::vector<PK_EDGE_t> bounds;
        if (!SelectBoundEdges(tracking.r, curves.Count(), bounds))
            return PK_ENTITY_null;
        const Seed seed = ChooseSeed(sheet, bounds, curves.Count(), SeedRule::Bounded);
        if (seed.face == PK_ENTITY_null)
            return PK_ENTITY_null;
        kept = KeepInside(sheet, bounds, seed);
        if (kept == PK_ENTITY_null)
            return PK_ENTITY_null;
    }
    std::vector<BoundaryCurves> holes;
    for (size_t i = 1; i < boundaries.size(); ++i)
        if (AssembleBoundaryLoops(GetEntity(boundaries[i]), surface, holes.emplace_back()) == 0)
            return PK_ENTITY_null;
    BoundaryCurves holeCurves = CuttingHoles(holes, kept);
    if (holeCurves.Count() == 0)
        return kept;
    Tracking holeTracking;
    PK_BODY_t cut = PK_ENTITY_null;
    if (PK_ENTITY_copy(kept, &cut) != PK_ERROR_no_errors)
        return kept;
    if (!ImprintAndKeepInside(cut, holeCurves, holeTracking.r)) {
        Delete(cut);
        return kept; // the holes are left out
    }
    const std::vector<PK_EDGE_t> made = NewEdges(holeTracking.r);
    if (made.empty())
        return PK_ENTITY_null;
    return SheetOutsideHoles(cut, made, SeedOutsideHoles(cut, made), FirstFaceWithMoreEdges);
}

PK_BODY_t ImportBoundedSurfaceByImprint(cIGES000* entity) {
    if (!IsOfType(entity, 143))
        return PK_ENTITY_null;
    if (entity->convertedTag)
        return entity->convertedTag;
    const FallbackInput in = ReadFallbackInput(*static_cast<cIGES143*>(entity));
    PK_UVBOX_t box = kNoUvBox;
    PK_BODY_t sheet = PK_ENTITY_null;
    if (!in.surface || PK_SURF_ask_uvbox(in.surface, &box) != PK_ERROR_no_errors ||
        PK_SURF_make_sheet_body(in.surface, box, &sheet) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // The outer boundary cuts its face from the whole sheet, each hole its disc from what is left.
    PK_BODY_t result = sheet;
    for (size_t i = 0; i < in.boundaries.size(); ++i) {
        BoundaryCurves curves;
        if (AssembleBoundaryLoops(GetEntity(in.boundaries[i]), in.surface, curves) == 0)
            return PK_ENTITY_null;
        bool ok = false;
        const BoundaryCurves kept = WithoutDegenerate(curves);
        const std::vector<PK_EDGE_t> made = ImprintNormal(result, kept, ok);
        if (!ok)
            return PK_ENTITY_null;
        result = i == 0 ? OuterFaceSheet(result, made, kept) : FaceRoundHole(made);
        if (result == PK_ENTITY_null)
            return PK_ENTITY_null;
    }
    return Cached(entity, result);
}

PK_BODY_t ImportBoundedSurfaceByAttach(cIGES000* entity) {
    if (!IsOfType(entity, 143))
        return PK_ENTITY_null;
    if (entity->convertedTag)
        return entity->convertedTag;
    const FallbackInput in = ReadFallbackInput(*static_cast<cIGES143*>(entity));
    BoundaryCurves curves;
    if (!in.surface || AssembleBoundaryLoops(GetEntity(in.boundaries[0]), in.surface, curves) == 0)
        return PK_ENTITY_null;
    const PK_BODY_t wire = GrowWire(curves);
    if (wire == PK_ENTITY_null)
        return PK_ENTITY_null;
    PK_BODY_t spareWire = PK_ENTITY_null;
    PK_ENTITY_t spareSurface = PK_ENTITY_null;
    const PK_FACE_t face = OnlyFace(wire);
    const auto fail = [&] {
        Delete(wire);
        Delete(spareWire);
        Delete(spareSurface);
        return PK_ENTITY_null;
    };
    if (PK_ENTITY_copy(wire, &spareWire) != PK_ERROR_no_errors ||
        PK_ENTITY_copy(in.surface, &spareSurface) != PK_ERROR_no_errors || face == PK_ENTITY_null)
        return fail();
    if (!Attach(face, in.surface, PK_LOGICAL_false) && !(AllowSurfaceFitting && FitSurface(face)))
        return fail();
    PK_FACE_t kept = face;
    if (!PassesFaceCheck(face)) {
        // The other sense, on the spare wire.
        kept = OnlyFace(spareWire);
        if (kept == PK_ENTITY_null || !Attach(kept, spareSurface, PK_LOGICAL_true) || !PassesFaceCheck(kept))
            return fail();
    }
    const PK_BODY_t sheet = SheetOfFace(kept);
    if (sheet == PK_ENTITY_null)
        return fail();
    if (in.reverse)
        PK_BODY_reverse_orientation(sheet);
    return Cached(entity, sheet);
}

} // namespace iges
