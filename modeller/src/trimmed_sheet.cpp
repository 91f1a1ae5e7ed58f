// A sheet's face cut to its boundary loops at once: the loops' curves become the face's edges, with
// their curves on the surface, instead of splitting the whole sheet along them.
#include "bodies.h"
#include "call.h"
#include "face_builder.h"
#include "geometry.h"
#include "thread_pool.h"

#include <modeller/pk_imprint.h>

#include <BRepCheck_Face.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using pk::Session;

namespace pk {
namespace {

struct Span {
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    gp_Pnt start() const { return curve->Value(first); }
    gp_Pnt end() const { return curve->Value(last); }
};

// One closed loop's edges in order, a vertex at each joint between the two ends it joins; false
// when an end does not meet the next start within the tolerance.
bool loop_edges(const std::vector<Span>& spans, double tolerance, std::vector<TopoDS_Edge>& edges,
                std::vector<FinDraft>& fins) {
    BRep_Builder builder;
    const size_t n = spans.size();
    std::vector<TopoDS_Vertex> joints(n);
    for (size_t k = 0; k < n; ++k) {
        const gp_Pnt end = spans[(k + n - 1) % n].end(), start = spans[k].start();
        const double gap = end.Distance(start);
        if (gap > tolerance)
            return false;
        builder.MakeVertex(joints[k], gp_Pnt((end.XYZ() + start.XYZ()) / 2),
                           std::max(0.51 * gap, Precision::Confusion()));
    }
    for (size_t k = 0; k < n; ++k) {
        TopoDS_Edge edge;
        builder.MakeEdge(edge, spans[k].curve, Precision::Confusion());
        builder.Range(edge, spans[k].first, spans[k].last);
        builder.Add(edge, joints[k].Oriented(TopAbs_FORWARD));
        builder.Add(edge, joints[(k + 1) % n].Oriented(TopAbs_REVERSED));
        fins.push_back({static_cast<int>(edges.size()), true});
        edges.push_back(edge);
    }
    return true;
}

// Whole periods that bring [low, high] into [from, to], if any do; a range a period wide or more
// takes anything, moved into it where it fits (a periodic B-surface's face measures soundly only
// within the surface's own range).
std::optional<double> shift_into(double low, double high, double from, double to, double period,
                                 double slack) {
    const double k = period > 0 ? std::ceil((from - slack - low) / period) : 0.0;
    const double shift = k * period;
    if (low + shift < from - slack || high + shift > to + slack)
        return period > 0 && to - from >= period - slack ? std::optional(0.0) : std::nullopt;
    return shift;
}

// The face's curves on its surface moved by (du, dv).
void translate_pcurves(const TopoDS_Face& face, double du, double dv) {
    BRep_Builder builder;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        const Handle(Geom2d_Curve) moved =
            Handle(Geom2d_Curve)::DownCast(pcurve->Translated(gp_Vec2d(du, dv)));
        builder.UpdateEdge(edge, moved, face, BRep_Tool::Tolerance(edge));
        builder.Range(edge, face, first, last);
    }
}

// The face lies within the sheet's face on the surface, moved by whole periods where it needs to.
bool place_within(const TopoDS_Face& face, const TopoDS_Face& sheet_face, const GeomAdaptor_Surface& surface,
                  double tolerance) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0, su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepTools::UVBounds(sheet_face, su0, su1, sv0, sv1);
    const double u_period = surface.IsUPeriodic() ? surface.UPeriod() : 0;
    const double v_period = surface.IsVPeriodic() ? surface.VPeriod() : 0;
    const std::optional<double> du = shift_into(u0, u1, su0, su1, u_period, surface.UResolution(tolerance));
    const std::optional<double> dv = shift_into(v0, v1, sv0, sv1, v_period, surface.VResolution(tolerance));
    if (!du || !dv)
        return false;
    if (*du != 0 || *dv != 0)
        translate_pcurves(face, *du, *dv);
    return true;
}

// Holes inside the outer loop and clear of it and of each other.
bool loops_nest(const TopoDS_Face& face) {
    BRepCheck_Face check(face);
    return check.IntersectWires() == BRepCheck_NoError && check.ClassifyWires() == BRepCheck_NoError;
}

// What a trim reads of the session, on the caller's thread: the sheet's face and each loop's
// curves, as far as they could be read.
struct TrimInput {
    TopoDS_Face sheet_face;
    std::vector<std::vector<Span>> loops;
    // Why reading stopped short, in the last loop read; none when it did not.
    PK_ERROR_code_t read_error = PK_ERROR_no_errors;
};

bool arguments_valid(double tolerance, double off_surface) {
    return tolerance > 0.0 && std::isfinite(tolerance) && off_surface > 0.0 && std::isfinite(off_surface);
}

// The sheet's face and the loops' curves; an error of the sheet itself at once, one of a loop's curves
// kept for the cut to answer where the loops are taken in turn.
PK_ERROR_code_t read_trim(Session& s, PK_BODY_t body, int n_loops, const int* loop_lengths,
                          const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, TrimInput& in) {
    if (n_loops < 1)
        return PK_ERROR_bad_value;
    BodyData* data = nullptr;
    if (PK_ERROR_code_t error = s.entities.get(body, data))
        return error;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(data->shape, TopAbs_FACE, faces);
    if (body_type(data->shape) != PK_BODY_type_sheet_c || faces.Extent() != 1)
        return PK_ERROR_wrong_class;
    in.sheet_face = TopoDS::Face(faces(1));
    if (!in.sheet_face.Location().IsIdentity())
        return PK_ERROR_bad_topology;
    int next = 0;
    for (int loop = 0; loop < n_loops; ++loop) {
        std::vector<Span>& spans = in.loops.emplace_back();
        if (loop_lengths[loop] < 1) {
            in.read_error = PK_ERROR_bad_value;
            return PK_ERROR_no_errors;
        }
        for (int i = next; i < next + loop_lengths[loop]; ++i) {
            CurveData* curve = nullptr;
            in.read_error = s.entities.get(curves[i], curve);
            if (!in.read_error && !interval_is_valid(curve->curve, intervals[i]))
                in.read_error = PK_ERROR_bad_interval;
            if (in.read_error)
                return PK_ERROR_no_errors;
            spans.push_back({curve->curve, intervals[i].value[0], intervals[i].value[1]});
        }
        next += loop_lengths[loop];
    }
    return PK_ERROR_no_errors;
}

// The face cut from the sheet's face to the loops; Open CASCADE's shapes only, so any thread.
PK_ERROR_code_t cut_face(const TrimInput& in, double tolerance, double off_surface, TopoDS_Face& face) {
    const TopoDS_Face& sheet_face = in.sheet_face;
    std::vector<TopoDS_Edge> edges;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(sheet_face, u0, u1, v0, v1);
    // Boundaries often start at a corner of the sheet, too far from its middle for a local search.
    FaceDraft draft{periodic_where_closed(BRep_Tool::Surface(sheet_face)),
                    sheet_face.Orientation() != TopAbs_REVERSED,
                    {},
                    {gp_Pnt2d((u0 + u1) / 2, (v0 + v1) / 2), gp_Pnt2d(u0, v0), gp_Pnt2d(u1, v0),
                     gp_Pnt2d(u1, v1), gp_Pnt2d(u0, v1)}};
    for (size_t loop = 0; loop < in.loops.size(); ++loop) {
        const std::vector<Span>& spans = in.loops[loop];
        for (const Span& span : spans)
            if (GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(span.curve, span.first, span.last)) <=
                tolerance)
                return PK_ERROR_curve_too_short;
        if (in.read_error && loop + 1 == in.loops.size())
            return in.read_error;
        if (!loop_edges(spans, tolerance, edges, draft.loops.emplace_back()))
            return PK_ERROR_discontinuous;
    }
    FaceBuilder builder(draft, edges);
    if (!builder.build())
        return PK_ERROR_bad_topology;
    face = builder.face();
    for (const auto& [index, on] : builder.curves())
        if (!settle_edge(edges[index], {{on.forward.IsNull() ? on.reversed : on.forward, draft.surface}},
                         off_surface, on.deviation))
            return PK_ERROR_not_on_surf;
    if (!place_within(face, sheet_face, GeomAdaptor_Surface(draft.surface), tolerance) ||
        (in.loops.size() > 1 && !loops_nest(face)))
        return PK_ERROR_bad_topology;
    BRep_Builder().NaturalRestriction(face, Standard_False);
    return PK_ERROR_no_errors;
}

// The sheet's face replaced by the one cut from it, which is built sound.
void write_trim(Session& s, PK_BODY_t body, const TopoDS_Face& face) {
    s.entities.replace_shape(body, face);
    std::get<BodyData>(s.entities.find(body)->data).sound = true;
}

PK_ERROR_code_t trim_sheet(Session& s, PK_BODY_t body, int n_loops, const int* loop_lengths,
                           const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, double tolerance,
                           double off_surface) {
    if (n_loops < 1 || !loop_lengths || !curves || !intervals || !arguments_valid(tolerance, off_surface))
        return PK_ERROR_bad_value;
    TrimInput in;
    if (PK_ERROR_code_t error = read_trim(s, body, n_loops, loop_lengths, curves, intervals, in))
        return error;
    TopoDS_Face face;
    if (PK_ERROR_code_t error = cut_face(in, tolerance, off_surface, face))
        return error;
    write_trim(s, body, face);
    return PK_ERROR_no_errors;
}

// The sheets read in turn, cut at once on the pool, and written in turn.
PK_ERROR_code_t trim_sheets(Session& s, int n_sheets, const PK_BODY_t* sheets, const int* n_loops,
                            const int* loop_lengths, const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals,
                            double tolerance, double off_surface, PK_ERROR_code_t* errors) {
    if (n_sheets < 0 ||
        (n_sheets > 0 && (!sheets || !n_loops || !loop_lengths || !curves || !intervals || !errors)) ||
        !arguments_valid(tolerance, off_surface))
        return PK_ERROR_bad_value;
    // Where each sheet's loops and curves start; a negative count leaves them unknown.
    std::vector<int> first_loop(n_sheets + 1, 0), first_curve(n_sheets + 1, 0);
    for (int i = 0; i < n_sheets; ++i) {
        if (n_loops[i] < 0)
            return PK_ERROR_bad_value;
        first_loop[i + 1] = first_loop[i] + n_loops[i];
        first_curve[i + 1] = first_curve[i];
        for (int loop = first_loop[i]; loop < first_loop[i + 1]; ++loop) {
            if (loop_lengths[loop] < 0)
                return PK_ERROR_bad_value;
            first_curve[i + 1] += loop_lengths[loop];
        }
    }
    // A sheet given twice would be cut from its face as it was, twice over.
    std::vector<PK_BODY_t> distinct(sheets, sheets + n_sheets);
    std::sort(distinct.begin(), distinct.end());
    if (std::adjacent_find(distinct.begin(), distinct.end()) != distinct.end())
        return PK_ERROR_bad_value;
    std::vector<TrimInput> inputs(n_sheets);
    for (int i = 0; i < n_sheets; ++i)
        errors[i] = read_trim(s, sheets[i], n_loops[i], loop_lengths + first_loop[i], curves + first_curve[i],
                              intervals + first_curve[i], inputs[i]);
    std::vector<TopoDS_Face> faces(n_sheets);
    for_each_on_pool(n_sheets, [&](int i) {
        if (!errors[i])
            errors[i] = guarded([&] { return cut_face(inputs[i], tolerance, off_surface, faces[i]); });
    });
    for (int i = 0; i < n_sheets; ++i)
        if (!errors[i])
            write_trim(s, sheets[i], faces[i]);
    return PK_ERROR_no_errors;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_BODY_trim_sheet(PK_BODY_t body, int n_loops, const int* loop_lengths,
                                   const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, double tolerance,
                                   double off_surface) {
    return pk::run("PK_BODY_trim_sheet", [&](Session& s) {
        return pk::trim_sheet(s, body, n_loops, loop_lengths, curves, intervals, tolerance, off_surface);
    });
}

PK_ERROR_code_t PK_BODY_trim_sheets(int n_sheets, const PK_BODY_t* sheets, const int* n_loops,
                                    const int* loop_lengths, const PK_CURVE_t* curves,
                                    const PK_INTERVAL_t* intervals, double tolerance, double off_surface,
                                    PK_ERROR_code_t* errors) {
    return pk::run("PK_BODY_trim_sheets", [&](Session& s) {
        return pk::trim_sheets(s, n_sheets, sheets, n_loops, loop_lengths, curves, intervals, tolerance,
                               off_surface, errors);
    });
}
