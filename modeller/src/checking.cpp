/*
 * Checks bodies and geometry for faults, repairs bodies, and splits a body's faces into sets
 * separated by given edges. A body marked sound skips both checking and repair, which is why
 * reshape_body clears that mark. The faceset search works on the 1-based indexes of the body's
 * face and edge maps and turns them into tags only at the end. Its result owns three arrays, which
 * PK_BODY_find_facesets_r_f releases together.
 */
#include "bodies.h"
#include "call.h"
#include "geometry.h"
#include "shape_check.h"

#include <modeller/pk_topol.h>

#include <BRepCheck_Analyzer.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using pk::Session;

PK_ERROR_code_t PK_BODY_share_geom(PK_BODY_t body, PK_LOGICAL_t /*share_only_equal*/) {
    return pk::run("PK_BODY_share_geom", [&](Session& s) {
        pk::BodyData* data = nullptr;
        return s.entities.get(body, data);
    });
}

PK_ERROR_code_t PK_BODY_check(PK_BODY_t body, const PK_BODY_check_o_t* options, int* n_faults,
                              PK_check_fault_t** faults) {
    return pk::run("PK_BODY_check", [&](Session& s) {
        if (!options || !n_faults || !faults || options->max_faults < 0)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        // A sound body is answered with an empty list, without running the checks.
        if (data->sound)
            return pk::give_array(std::vector<PK_check_fault_t>{}, n_faults, faults);
        const std::vector<PK_check_fault_t> found =
            pk::check_faults(s, body, data->shape, {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX},
                             // the fault lies in a shell or in the body's own structure
                             {PK_check_state_bad_shell_c, body}, options->max_faults);
        return pk::give_array(found, n_faults, faults);
    });
}

// Treats faces as neighbours when they share an edge that is not a bound, and collects each
// connected group. For faces 1, 2, 3 in a row with a bound between 2 and 3, seed 1 gathers {1, 2},
// seed 2 is skipped and seed 3 gathers {3}: the face counts are 2, 1 and the bound counts 1, 1.
PK_ERROR_code_t PK_BODY_find_facesets(PK_BODY_t body, int n_bounds, const PK_EDGE_t* bounds,
                                      const PK_BODY_find_facesets_o_t* options,
                                      PK_BODY_find_facesets_r_t* results) {
    return pk::run("PK_BODY_find_facesets", [&](Session& s) {
        if (!options || !results || n_bounds < 0 || (n_bounds > 0 && !bounds) ||
            options->n_include_faces < 0 || (options->n_include_faces > 0 && !options->include_faces))
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        *results = {0, nullptr, nullptr, nullptr};
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        // Turns a tag into its shape, refusing a tag of the wrong class and one that belongs to
        // another body, whose shape would have no index in this body's maps.
        auto shape_of = [&](PK_ENTITY_t tag, PK_CLASS_t cls, TopoDS_Shape& shape) {
            pk::Entity* entity = nullptr;
            pk::TopolData* topol = nullptr;
            if (PK_ERROR_code_t error = pk::get_topol(s, tag, cls, entity, topol))
                return error;
            if (entity->body != body)
                return PK_ERROR_bad_value;
            shape = topol->shape;
            return PK_ERROR_no_errors;
        };
        const TopTools_IndexedMapOfShape& faces = data->shapes_of(TopAbs_FACE);
        const TopTools_IndexedMapOfShape& edges = data->shapes_of(TopAbs_EDGE);
        std::set<int> bound_edges;
        for (int i = 0; i < n_bounds; ++i) {
            TopoDS_Shape edge;
            if (PK_ERROR_code_t error = shape_of(bounds[i], PK_CLASS_edge, edge))
                return error;
            // The map ignores orientation, so either use of an edge gives the same index, and a
            // bound passed twice is stored once.
            bound_edges.insert(edges.FindIndex(edge));
        }
        std::set<int> included;
        for (int i = 0; i < options->n_include_faces; ++i) {
            TopoDS_Shape face;
            if (PK_ERROR_code_t error = shape_of(options->include_faces[i], PK_CLASS_face, face))
                return error;
            included.insert(faces.FindIndex(face));
        }
        // Lists the faces around each edge, so the flood can step from a face to its neighbours
        // without searching the whole body.
        TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
        TopExp::MapShapesAndAncestors(data->shape, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);
        // Flood from each face not yet reached, never across a bound.
        std::vector<int> set_of(faces.Extent() + 1, -1);
        std::vector<std::vector<int>> sets;
        // Map indexes start at 1, so slot 0 of set_of stays unused. Going up through the seeds
        // orders the sets by their lowest face.
        for (int seed = 1; seed <= faces.Extent(); ++seed) {
            if (set_of[seed] >= 0)
                continue;
            const int id = static_cast<int>(sets.size());
            sets.push_back({});
            std::vector<int> todo{seed};
            set_of[seed] = id;
            while (!todo.empty()) {
                const int face = todo.back();
                todo.pop_back();
                sets[id].push_back(face);
                // Steps go through edges only, so faces that touch at just a vertex stay in
                // separate sets unless another path joins them.
                for (TopExp_Explorer e(faces(face), TopAbs_EDGE); e.More(); e.Next()) {
                    if (bound_edges.count(edges.FindIndex(e.Current())))
                        continue;
                    for (const TopoDS_Shape& next : faces_of_edge.FindFromKey(e.Current())) {
                        const int index = faces.FindIndex(next);
                        if (index > 0 && set_of[index] < 0) {
                            // Marked when queued, not when taken out, so a face reached through
                            // several edges enters the list once.
                            set_of[index] = id;
                            todo.push_back(index);
                        }
                    }
                }
            }
            // The flood visits faces depth first; sorting brings each set back to the body's own
            // face order.
            std::sort(sets[id].begin(), sets[id].end());
        }
        std::vector<int> counts_faces, counts_bounds;
        std::vector<PK_FACE_t> all_faces;
        for (const std::vector<int>& set : sets) {
            // Matters only with include_only, which drops sets holding none of the included faces;
            // otherwise every set is reported.
            const bool holds_included =
                std::any_of(set.begin(), set.end(), [&](int face) { return included.count(face) > 0; });
            if (options->include_only && !holds_included)
                continue;
            // A set, because a bound can be met more than once: a cut that does not separate the
            // faces has both its sides in the same group, yet counts as one bound.
            std::set<int> border;
            for (int face : set)
                for (TopExp_Explorer e(faces(face), TopAbs_EDGE); e.More(); e.Next())
                    if (const int edge = edges.FindIndex(e.Current()); bound_edges.count(edge))
                        border.insert(edge);
            // The counts stay in step with all_faces, where the sets lie end to end: counts 2, 1
            // mean the first two tags form set 0 and the third forms set 1.
            counts_faces.push_back(static_cast<int>(set.size()));
            counts_bounds.push_back(static_cast<int>(border.size()));
            for (int face : set)
                all_faces.push_back(s.entities.topol_tag(body, faces(face)));
        }
        // Receives lengths that are not reported, since the caller gets them from the number of
        // facesets and the sum of the face counts.
        int n = 0;
        if (PK_ERROR_code_t error = pk::give_array(counts_faces, &results->n_facesets, &results->n_faces))
            return error;
        if (PK_ERROR_code_t error = pk::give_array(counts_bounds, &n, &results->n_bounds))
            return error;
        return pk::give_array(all_faces, &n, &results->faces);
    });
}

// Works without a running session, so results can still be freed after it has stopped. Null arrays
// are fine for free, and resetting the struct makes a second call harmless.
PK_ERROR_code_t PK_BODY_find_facesets_r_f(PK_BODY_find_facesets_r_t* results) {
    return pk::run("PK_BODY_find_facesets_r_f", pk::Needs::nothing, [&](Session&) {
        if (!results)
            return PK_ERROR_bad_value;
        std::free(results->n_faces);
        std::free(results->n_bounds);
        std::free(results->faces);
        *results = {0, nullptr, nullptr, nullptr};
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_BODY_fix(PK_BODY_t body, double tolerance, PK_LOGICAL_t* changed) {
    return pk::run("PK_BODY_fix", [&](Session& s) {
        if (!changed || !(tolerance > 0.0) || !std::isfinite(tolerance))
            return PK_ERROR_bad_value;
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        *changed = PK_LOGICAL_false;
        if (data->sound)
            return PK_ERROR_no_errors;
        ShapeFix_Shape fixer(data->shape);
        fixer.SetPrecision(tolerance);
        // The fixer may loosen tolerances to 1e-4 even when asked for less: 1e-6 gives a limit of
        // 1e-4, while 1e-3 stays 1e-3.
        fixer.SetMaxTolerance(std::max(tolerance, 1e-4));
        *changed = fixer.Perform() ? PK_LOGICAL_true : PK_LOGICAL_false;
        if (*changed) {
            const TopoDS_Shape fixed = fixer.Shape();
            // Compared before replace_shape, so a repair that turns, say, a sheet into a solid is
            // refused with the body's shape still in place.
            if (pk::body_type(fixed) != pk::body_type(data->shape))
                return PK_ERROR_modeller_failure; // the repair would change what the body is
            s.entities.replace_shape(body, fixed);
        }
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_GEOM_check(PK_GEOM_t geom, const PK_GEOM_check_o_t* options, int* n_faults,
                              PK_check_fault_t** faults) {
    return pk::run("PK_GEOM_check", [&](Session& s) {
        if (!options || !n_faults || !faults || options->max_faults < 0)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        const pk::Entity* entity = s.entities.find(geom);
        if (!entity)
            return PK_ERROR_not_an_entity;
        std::vector<PK_check_fault_t> found;
        if (const auto* curve = std::get_if<pk::CurveData>(&entity->data)) {
            // A line has no finite ends, so both parameters go through within_model before the
            // length is measured.
            const double first = pk::within_model(curve->curve->FirstParameter());
            const double last = pk::within_model(curve->curve->LastParameter());
            const double length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(curve->curve, first, last));
            // A curve no longer than Open CASCADE's confusion distance counts as a point. At most
            // this one fault is reported, and none when max_faults is 0.
            if (length <= Precision::Confusion() && options->max_faults > 0)
                found.push_back({PK_check_state_degenerate_c, geom});
        } else if (!std::holds_alternative<pk::SurfData>(entity->data)) {
            return PK_ERROR_wrong_class;
        }
        return pk::give_array(found, n_faults, faults);
    });
}
