/*
 * Divides the faces of a sheet body along curves, and answers questions about how a body's edges,
 * vertices and faces meet. Both imprint calls share one path: the arguments are checked, the
 * curves become tool edges, the faces are cut, the body takes the cut shape, and the new edges get
 * tags. The calls differ in how they hand those tags back, as a plain array or as a tracking
 * record that PK_TOPOL_track_r_f later frees. The edge queries walk the body's faces; the gap
 * search counts edge ends at vertices.
 */
#include "bodies.h"
#include "call.h"
#include "geometry.h"
#include "quick_imprint.h"
#include "shape_check.h"

#include <modeller/pk_imprint.h>

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

using pk::Session;

namespace pk {
namespace {

// The split faces as one sheet: a face alone, several in a shell sharing the edges the split gave them.
TopoDS_Shape sheet_of(const TopoDS_Shape& split) {
    // The map holds a face once however often it is met. With no faces at all the result is an
    // empty shell, not a null shape.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(split, TopAbs_FACE, faces);
    if (faces.Extent() == 1)
        return faces(1);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (int i = 1; i <= faces.Extent(); ++i)
        builder.Add(shell, faces(i));
    return shell;
}

// How many times each vertex of the body ends an edge (twice for a closed edge).
std::map<int, int> edge_ends_at(BodyData& body) {
    const TopTools_IndexedMapOfShape& vertices = body.shapes_of(TopAbs_VERTEX);
    const TopTools_IndexedMapOfShape& edges = body.shapes_of(TopAbs_EDGE);
    // Keys are positions in the body's own vertex map, so vertices must be looked up in that same
    // map. An open chain of two edges counts 1, 2, 1 along its vertices; closing it with a third
    // edge makes every count 2. A vertex that ends no edge has no entry.
    std::map<int, int> ends;
    for (int i = 1; i <= edges.Extent(); ++i) {
        TopoDS_Vertex first, last;
        TopExp::Vertices(TopoDS::Edge(edges(i)), first, last);
        for (const TopoDS_Vertex& v : {first, last})
            if (!v.IsNull())
                ++ends[vertices.FindIndex(v)];
    }
    return ends;
}

// The faces of the body that use the edge, the one that uses it forwards first.
std::vector<TopoDS_Shape> faces_of_edge(BodyData& body, const TopoDS_Shape& edge) {
    std::vector<TopoDS_Shape> forward, other;
    for (TopExp_Explorer faces(body.shape, TopAbs_FACE); faces.More(); faces.Next()) {
        for (TopExp_Explorer edges(faces.Current(), TopAbs_EDGE); edges.More(); edges.Next()) {
            if (!edges.Current().IsSame(edge))
                continue;
            // The explorer folds the orientations of face and wire into that of the edge, so this
            // is the sense in which the face, as it lies in the body, uses the edge.
            auto& into = edges.Current().Orientation() == TopAbs_FORWARD ? forward : other;
            bool known = false;
            for (const TopoDS_Shape& f : forward)
                known = known || f.IsSame(faces.Current());
            for (const TopoDS_Shape& f : other)
                known = known || f.IsSame(faces.Current());
            if (!known)
                into.push_back(faces.Current());
            // One use settles the face: a seam, which the same face runs in both directions, lists
            // it once, under the sense met first.
            break;
        }
    }
    forward.insert(forward.end(), other.begin(), other.end());
    return forward;
}

// Hands the made edges over as a single record with no originals. Nothing made leaves the tracking
// as it was, so the caller must have cleared it; it is written last, after the product array has
// been filled, so a failure there does not touch it.
PK_ERROR_code_t give_tracking(const std::vector<PK_ENTITY_t>& made, PK_TOPOL_track_r_t* tracking) {
    if (made.empty())
        return PK_ERROR_no_errors;
    auto records = caller_array<PK_TOPOL_track_record_t>(1);
    records[0] = {0, nullptr, 0, nullptr};
    if (PK_ERROR_code_t error = give_array(made, &records[0].n_product_topols, &records[0].product_topols))
        return error;
    tracking->n_track_records = 1;
    tracking->track_records = records.release();
    return PK_ERROR_no_errors;
}

// Splits the sheet along the tools with the general splitter; the edges made, in the tools' order.
PK_ERROR_code_t split(const TopoDS_Shape& sheet, const std::vector<TopoDS_Edge>& tool_edges, double tolerance,
                      TopoDS_Shape& imprinted, std::vector<TopoDS_Shape>& made) {
    TopTools_ListOfShape objects, tools;
    objects.Append(sheet);
    for (const TopoDS_Edge& tool : tool_edges)
        tools.Append(tool);
    BRepAlgoAPI_Splitter splitter;
    splitter.SetArguments(objects);
    splitter.SetTools(tools);
    splitter.SetFuzzyValue(tolerance);
    // The sheet is the body's live shape. Without this the splitter may alter its tolerances in
    // place, and a failed split could leave the body changed.
    splitter.SetNonDestructive(Standard_True);
    splitter.Build();
    if (splitter.HasErrors() || !splitter.IsDone())
        return PK_ERROR_modeller_failure;
    imprinted = sheet_of(splitter.Shape());
    TopTools_IndexedMapOfShape result_edges;
    TopExp::MapShapes(imprinted, TopAbs_EDGE, result_edges);
    // Edges of the sheet as it was, split or not, are not new even where a curve ran along them.
    TopTools_MapOfShape old_edges;
    for (TopExp_Explorer e(sheet, TopAbs_EDGE); e.More(); e.Next()) {
        // Modified gives the pieces an edge was cut into and nothing for an edge left whole, so
        // the edge itself goes in as well.
        old_edges.Add(e.Current());
        for (const TopoDS_Shape& image : splitter.Modified(e.Current()))
            old_edges.Add(image);
    }
    TopTools_MapOfShape seen;
    for (const TopoDS_Shape& tool : tools) {
        TopTools_ListOfShape images = splitter.Modified(tool);
        // A tool cut by another tool or by the sheet's edges yields its pieces; one left whole
        // yields an empty list and stands for itself.
        if (images.IsEmpty())
            images.Append(tool);
        // An image counts once, under the first tool that yields it, so curves that overlap do not
        // report their shared stretch twice. The edge kept is the one held by the result's map,
        // oriented as met in the sheet. Two crossing curves cut into a1, a2 and b1, b2 give a1,
        // a2, b1, b2.
        for (const TopoDS_Shape& image : images)
            if (result_edges.Contains(image) && !old_edges.Contains(image) && seen.Add(image))
                made.push_back(result_edges.FindKey(result_edges.FindIndex(image)));
    }
    return PK_ERROR_no_errors;
}

// Splits the sheet's faces along the curves; the tags of the edges made, in the curves' order.
PK_ERROR_code_t imprint(Session& s, PK_BODY_t body, int n_curves, const PK_CURVE_t* curves,
                        const PK_INTERVAL_t* intervals, double tolerance,
                        std::vector<PK_ENTITY_t>& made_tags) {
    // The negated comparison refuses a NaN tolerance too; infinity passes it and is caught by
    // isfinite.
    if (n_curves < 1 || !curves || !intervals || !(tolerance > 0.0) || !std::isfinite(tolerance))
        return PK_ERROR_bad_value;
    BodyData* data = nullptr;
    if (PK_ERROR_code_t error = s.entities.get(body, data))
        return error;
    if (body_type(data->shape) != PK_BODY_type_sheet_c)
        return PK_ERROR_wrong_class;
    std::vector<TopoDS_Edge> tools;
    // All curves are checked and turned into edges before the body is touched, so one bad curve
    // refuses the whole call with the sheet unchanged.
    for (int i = 0; i < n_curves; ++i) {
        CurveData* curve = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(curves[i], curve))
            return error;
        if (!interval_is_valid(curve->curve, intervals[i]))
            return PK_ERROR_bad_interval;
        const double t0 = intervals[i].value[0], t1 = intervals[i].value[1];
        // This is length along the curve, not the distance between its ends, so a full circle can
        // pass. With a tolerance of 0.01 a piece 0.008 long is refused, and so is one of exactly
        // 0.01.
        if (GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(curve->curve, t0, t1)) <= tolerance)
            return PK_ERROR_curve_too_short;
        BRepBuilderAPI_MakeEdge edge(curve->curve, t0, t1);
        if (!edge.IsDone())
            return PK_ERROR_bad_interval;
        tools.push_back(edge.Edge());
    }
    // Curves along the sheet's own edges make nothing: the body stays as it is.
    if (runs_along_edges(data->shape, tools, tolerance))
        return PK_ERROR_no_errors;
    TopoDS_Shape imprinted;
    std::vector<TopoDS_Shape> made;
    // The cut for inner loops is tried first, and the general splitter runs when it gives no
    // result. Either way both outputs are filled before anything is stored.
    if (std::optional<LoopCut> cut = cut_inner_loops(data->shape, tools, tolerance)) {
        imprinted = cut->sheet;
        made = cut->made;
    } else if (PK_ERROR_code_t error = split(data->shape, tools, tolerance, imprinted, made)) {
        return error;
    }
    // The new shape goes in before tags are asked for, since the made edges belong to it and not
    // to the old one. The error returns all lie above this line, so none of them leaves a
    // half-changed body.
    s.entities.replace_shape(body, imprinted);
    for (const TopoDS_Shape& edge : made)
        made_tags.push_back(s.entities.topol_tag(body, edge));
    return PK_ERROR_no_errors;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_BODY_imprint_cus_normal(PK_BODY_t body, int n_curves, const PK_CURVE_t* curves,
                                           const PK_INTERVAL_t* intervals, double tolerance,
                                           const PK_BODY_imprint_cus_normal_o_t* options,
                                           PK_TOPOL_track_r_t* tracking) {
    return pk::run("PK_BODY_imprint_cus_normal", [&](Session& s) {
        if (!options || !tracking)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        *tracking = {0, nullptr};
        std::vector<PK_ENTITY_t> made;
        if (PK_ERROR_code_t error = pk::imprint(s, body, n_curves, curves, intervals, tolerance, made))
            return error;
        return pk::give_tracking(made, tracking);
    });
}

// Does the same cut as PK_BODY_imprint_cus_normal. Zero edges with no error is a normal answer, as
// when the curves follow edges the sheet already has.
PK_ERROR_code_t PK_BODY_imprint_curves_normal(PK_BODY_t body, int n_curves, const PK_CURVE_t* curves,
                                              const PK_INTERVAL_t* intervals, double tolerance,
                                              int* n_new_edges, PK_EDGE_t** new_edges) {
    return pk::run("PK_BODY_imprint_curves_normal", [&](Session& s) {
        if (!n_new_edges || !new_edges)
            return PK_ERROR_bad_value;
        *n_new_edges = 0;
        *new_edges = nullptr;
        std::vector<PK_ENTITY_t> made;
        if (PK_ERROR_code_t error = pk::imprint(s, body, n_curves, curves, intervals, tolerance, made))
            return error;
        return pk::give_array(made, n_new_edges, new_edges);
    });
}

PK_ERROR_code_t PK_TOPOL_track_r_f(PK_TOPOL_track_r_t* tracking) {
    return pk::run("PK_TOPOL_track_r_f", pk::Needs::nothing, [&](Session&) {
        if (!tracking)
            return PK_ERROR_bad_value;
        // The inner arrays go first, as they are reached through the record array freed below.
        // Clearing the structure afterwards makes a second call do nothing: no records to walk and
        // a null pointer to free.
        for (int i = 0; i < tracking->n_track_records; ++i) {
            std::free(tracking->track_records[i].original_topols);
            std::free(tracking->track_records[i].product_topols);
        }
        std::free(tracking->track_records);
        *tracking = {0, nullptr};
        return PK_ERROR_no_errors;
    });
}

// Finds, among the ends of the given edges, the vertices where no other edge of the body meets.
// The two output arrays run in step, one point for one vertex, in the order the edges lead to
// them.
PK_ERROR_code_t PK_BODY_trim_gap_analysis(PK_BODY_t body, int n_edges, const PK_EDGE_t* edges,
                                          double /*value*/, int* n_gap_vertices, PK_VERTEX_t** gap_vertices,
                                          PK_VECTOR_t** gap_points) {
    return pk::run("PK_BODY_trim_gap_analysis", [&](Session& s) {
        if (n_edges < 0 || (n_edges > 0 && !edges) || !n_gap_vertices || !gap_vertices || !gap_points)
            return PK_ERROR_bad_value;
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        // Counted over the whole body, so an end met by an edge the caller did not list is no gap.
        const std::map<int, int> ends = pk::edge_ends_at(*data);
        const TopTools_IndexedMapOfShape& vertices = data->shapes_of(TopAbs_VERTEX);
        std::vector<PK_VERTEX_t> gaps;
        std::vector<PK_VECTOR_t> points;
        for (int i = 0; i < n_edges; ++i) {
            pk::Entity* entity = nullptr;
            pk::TopolData* topol = nullptr;
            if (PK_ERROR_code_t error = pk::get_topol(s, edges[i], PK_CLASS_edge, entity, topol))
                return error;
            if (entity->body != body)
                return PK_ERROR_bad_value;
            TopoDS_Vertex first, last;
            TopExp::Vertices(TopoDS::Edge(topol->shape), first, last);
            for (const TopoDS_Vertex& v : {first, last}) {
                // In an open chain A, B, C the counts are 1, 2, 1, so A and C are gaps and B is
                // not. A closed edge counts 2 at its one vertex and is no gap either.
                if (v.IsNull() || ends.at(vertices.FindIndex(v)) != 1)
                    continue;
                const PK_VERTEX_t tag = s.entities.topol_tag(body, v);
                if (std::find(gaps.begin(), gaps.end(), tag) != gaps.end())
                    continue;
                gaps.push_back(tag);
                const gp_Pnt p = BRep_Tool::Pnt(v);
                points.push_back({{p.X(), p.Y(), p.Z()}});
            }
        }
        int n = 0;
        if (PK_ERROR_code_t error = pk::give_array(points, &n, gap_points))
            return error;
        return pk::give_array(gaps, n_gap_vertices, gap_vertices);
    });
}

PK_ERROR_code_t PK_EDGE_ask_type(PK_EDGE_t edge, PK_EDGE_type_t* type) {
    return pk::run("PK_EDGE_ask_type", [&](Session& s) {
        if (!type)
            return PK_ERROR_bad_value;
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, edge, PK_CLASS_edge, entity, topol))
            return error;
        auto& body = std::get<pk::BodyData>(s.entities.find(entity->body)->data);
        // Indexed by the number of faces on the edge: none is wire, one laminar, two normal. Three
        // or more would run past the table's end, so the count is tested before indexing and they
        // become general.
        constexpr PK_EDGE_type_t kByFaces[] = {PK_EDGE_type_wire_c, PK_EDGE_type_laminar_c,
                                               PK_EDGE_type_normal_c};
        const size_t n = pk::faces_of_edge(body, topol->shape).size();
        *type = n < 3 ? kByFaces[n] : PK_EDGE_type_general_c;
        return PK_ERROR_no_errors;
    });
}

// The order comes from faces_of_edge, with the face that uses the edge forwards in front; an edge
// with no faces gives an empty list.
PK_ERROR_code_t PK_EDGE_ask_faces(PK_EDGE_t edge, int* n_faces, PK_FACE_t** faces) {
    return pk::run("PK_EDGE_ask_faces", [&](Session& s) {
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, edge, PK_CLASS_edge, entity, topol))
            return error;
        const PK_BODY_t body = entity->body;
        std::vector<PK_FACE_t> tags;
        for (const TopoDS_Shape& face :
             pk::faces_of_edge(std::get<pk::BodyData>(s.entities.find(body)->data), topol->shape))
            tags.push_back(s.entities.topol_tag(body, face));
        return pk::give_array(tags, n_faces, faces);
    });
}

PK_ERROR_code_t PK_FACE_check(PK_FACE_t face, const PK_FACE_check_o_t* options, int* n_faults,
                              PK_check_fault_t** faults) {
    return pk::run("PK_FACE_check", [&](Session& s) {
        if (!options || !n_faults || !faults || options->max_faults < 0)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, face, PK_CLASS_face, entity, topol))
            return error;
        const std::vector<PK_check_fault_t> found = pk::check_faults(
            s, entity->body, topol->shape, {TopAbs_FACE, TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX},
            {PK_check_state_bad_face_c, face}, options->max_faults);
        return pk::give_array(found, n_faults, faults);
    });
}
