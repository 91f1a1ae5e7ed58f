// A sheet's face cut to its boundary loops at once: the loops' curves become the face's edges, with
// their curves on the surface, instead of splitting the whole sheet along them.
#include "bodies.h"
#include "call.h"
#include "face_builder.h"
#include "geometry.h"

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

PK_ERROR_code_t trim_sheet(Session& s, PK_BODY_t body, int n_loops, const int* loop_lengths,
                           const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, double tolerance,
                           double off_surface) {
    if (n_loops < 1 || !loop_lengths || !curves || !intervals || !(tolerance > 0.0) ||
        !std::isfinite(tolerance) || !(off_surface > 0.0) || !std::isfinite(off_surface))
        return PK_ERROR_bad_value;
    BodyData* data = nullptr;
    if (PK_ERROR_code_t error = s.entities.get(body, data))
        return error;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(data->shape, TopAbs_FACE, faces);
    if (body_type(data->shape) != PK_BODY_type_sheet_c || faces.Extent() != 1)
        return PK_ERROR_wrong_class;
    const TopoDS_Face& sheet_face = TopoDS::Face(faces(1));
    if (!sheet_face.Location().IsIdentity())
        return PK_ERROR_bad_topology;
    std::vector<TopoDS_Edge> edges;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(sheet_face, u0, u1, v0, v1);
    // Boundaries often start at a corner of the sheet, too far from its middle for a local search.
    FaceDraft draft{periodic_where_closed(BRep_Tool::Surface(sheet_face)),
                    sheet_face.Orientation() != TopAbs_REVERSED,
                    {},
                    {gp_Pnt2d((u0 + u1) / 2, (v0 + v1) / 2), gp_Pnt2d(u0, v0), gp_Pnt2d(u1, v0),
                     gp_Pnt2d(u1, v1), gp_Pnt2d(u0, v1)}};
    int next = 0;
    for (int loop = 0; loop < n_loops; ++loop) {
        if (loop_lengths[loop] < 1)
            return PK_ERROR_bad_value;
        std::vector<Span> spans;
        for (int i = next; i < next + loop_lengths[loop]; ++i) {
            CurveData* curve = nullptr;
            if (PK_ERROR_code_t error = s.entities.get(curves[i], curve))
                return error;
            if (!interval_is_valid(curve->curve, intervals[i]))
                return PK_ERROR_bad_interval;
            const Span span{curve->curve, intervals[i].value[0], intervals[i].value[1]};
            if (GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(span.curve, span.first, span.last)) <=
                tolerance)
                return PK_ERROR_curve_too_short;
            spans.push_back(span);
        }
        next += loop_lengths[loop];
        if (!loop_edges(spans, tolerance, edges, draft.loops.emplace_back()))
            return PK_ERROR_discontinuous;
    }
    FaceBuilder builder(draft, edges);
    if (!builder.build())
        return PK_ERROR_bad_topology;
    const TopoDS_Face face = builder.face();
    for (const auto& [index, on] : builder.curves())
        if (!settle_edge(edges[index], {{on.forward.IsNull() ? on.reversed : on.forward, draft.surface}},
                         off_surface, on.deviation))
            return PK_ERROR_not_on_surf;
    if (!place_within(face, sheet_face, GeomAdaptor_Surface(draft.surface), tolerance) ||
        (n_loops > 1 && !loops_nest(face)))
        return PK_ERROR_bad_topology;
    BRep_Builder().NaturalRestriction(face, Standard_False);
    s.entities.replace_shape(body, face);
    std::get<BodyData>(s.entities.find(body)->data).sound = true;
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
