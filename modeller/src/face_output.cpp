#include "bodies.h"
#include "call.h"
#include "geometry.h"

#include <modeller/pk_face_output.h>

#include <Adaptor3d_CurveOnSurface.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <ShapeConstruct_ProjectCurveOnSurface.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

using pk::Session;

namespace pk {
namespace {

struct Piece {
    Handle(Geom2d_BSplineCurve) uv;
    TopoDS_Shape edge;
};

// How far along a direction the surface comes back to itself; 0 when it does not.
double turn_of(bool periodic, bool closed, double period, double low, double high) {
    return periodic ? period : closed ? high - low : 0.0;
}

// The edge's curve projected afresh on the surface, moved a whole turn where the surface closes so
// that it starts nearest to `near`; none when the projection fails.
Handle(Geom2d_BSplineCurve)
    projected(const TopoDS_Edge& edge, const Handle(Geom_Surface) & surface, const gp_Pnt2d& near) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return {};
    Handle(ShapeConstruct_ProjectCurveOnSurface) projector = new ShapeConstruct_ProjectCurveOnSurface;
    projector->Init(surface, Precision::Confusion());
    Handle(Geom2d_Curve) pcurve;
    if (!projector->Perform(curve, first, last, pcurve) || pcurve.IsNull())
        return {};
    Handle(Geom2d_BSplineCurve) uv =
        Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(pcurve, first, last));
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    surface->Bounds(u0, u1, v0, v1);
    const double u_turn = turn_of(surface->IsUPeriodic(), surface->IsUClosed(),
                                  surface->IsUPeriodic() ? surface->UPeriod() : 0.0, u0, u1);
    const double v_turn = turn_of(surface->IsVPeriodic(), surface->IsVClosed(),
                                  surface->IsVPeriodic() ? surface->VPeriod() : 0.0, v0, v1);
    const gp_Pnt2d start = uv->StartPoint();
    const double du = u_turn > 0 ? u_turn * std::round((near.X() - start.X()) / u_turn) : 0.0;
    const double dv = v_turn > 0 ? v_turn * std::round((near.Y() - start.Y()) / v_turn) : 0.0;
    if (du != 0.0 || dv != 0.0)
        uv->Translate(gp_Vec2d(du, dv));
    return uv;
}

// The curve with its poles brought into the surface's box where it does not run on round, when that
// moves its image by no more than `tolerance` (an edge lying off its surface projects a hair outside
// the box); none otherwise. The curve keeps within the hull of its poles, so it then keeps within.
Handle(Geom2d_BSplineCurve) poles_within(const Handle(Geom2d_BSplineCurve) & uv,
                                         const Handle(Geom_Surface) & surface, double tolerance) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    surface->Bounds(u0, u1, v0, v1);
    const Handle(Geom2d_BSplineCurve) moved = Handle(Geom2d_BSplineCurve)::DownCast(uv->Copy());
    for (int i = 1; i <= moved->NbPoles(); ++i) {
        const gp_Pnt2d p = moved->Pole(i);
        moved->SetPole(i, gp_Pnt2d(surface->IsUPeriodic() ? p.X() : std::clamp(p.X(), u0, u1),
                                   surface->IsVPeriodic() ? p.Y() : std::clamp(p.Y(), v0, v1)));
    }
    constexpr int samples = 256;
    for (int i = 0; i <= samples; ++i) {
        const double t = uv->FirstParameter() + (uv->LastParameter() - uv->FirstParameter()) * i / samples;
        const gp_Pnt2d a = uv->Value(t), b = moved->Value(t);
        if (surface->Value(a.X(), a.Y()).Distance(surface->Value(b.X(), b.Y())) > tolerance)
            return {};
    }
    return moved;
}

// The loop's (u, v) curves in the order and sense that keep the face's inside on their left. The
// conversion re-fits a curve whose parameters it changes (round a surface of revolution), and the fit
// of one that winds fast (round a cone's narrow end) may leave the surface's box, where readers refuse
// it: such a curve is projected afresh from its edge, or, where that leaves the box too, brought in.
bool loop_pieces(const TopoDS_Face& face, const TopoDS_Wire& wire, std::vector<Piece>& out) {
    const bool reversed_face = face.Orientation() == TopAbs_REVERSED;
    std::vector<Piece> pieces;
    for (BRepTools_WireExplorer edges(wire, face); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = edges.Current();
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (pcurve.IsNull() || !(last > first))
            return false;
        Handle(Geom2d_BSplineCurve) uv =
            Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(pcurve, first, last));
        if (uv.IsNull())
            return false;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (!within_surface(uv, surface)) {
            if (Handle(Geom2d_BSplineCurve) again = projected(edge, surface, uv->StartPoint());
                !again.IsNull() && within_surface(again, surface))
                uv = again;
            else if (Handle(Geom2d_BSplineCurve) inside =
                         poles_within(uv, surface, BRep_Tool::Tolerance(edge)))
                uv = inside;
        }
        // An edge used backwards runs against its curve; a reversed face turns every loop round.
        if ((edge.Orientation() == TopAbs_REVERSED) != reversed_face)
            uv->Reverse();
        pieces.push_back({uv, edge});
    }
    if (pieces.empty())
        return false;
    if (reversed_face)
        std::reverse(pieces.begin(), pieces.end());
    out.insert(out.end(), pieces.begin(), pieces.end());
    return true;
}

Handle(Geom_Curve)
    image_of(const Handle(Geom2d_BSplineCurve) & uv, const Handle(Geom_Surface) & surface, double tolerance) {
    Adaptor3d_CurveOnSurface on_surface(new Geom2dAdaptor_Curve(uv), new GeomAdaptor_Surface(surface));
    Handle(Geom_Curve) image;
    double max_deviation = 0.0, average_deviation = 0.0;
    GeomLib::BuildCurve3d(tolerance, on_surface, uv->FirstParameter(), uv->LastParameter(), image,
                          max_deviation, average_deviation);
    return image;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_FACE_output_surf_trimmed(PK_FACE_t face, const PK_FACE_output_surf_trimmed_o_t* options,
                                            PK_FACE_output_surf_trimmed_r_t* result) {
    return pk::run("PK_FACE_output_surf_trimmed", [&](Session& s) {
        if (!options || !result || !(options->curve_tolerance > 0.0))
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        *result = {};
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, face, PK_CLASS_face, entity, topol))
            return error;
        const TopoDS_Shape held =
            pk::as_held(std::get<pk::BodyData>(s.entities.find(entity->body)->data), topol->shape);
        BRepBuilderAPI_NurbsConvert converter(held, Standard_True);
        if (!converter.IsDone())
            return PK_ERROR_cant_output_trimmed;
        const TopoDS_Face converted = TopoDS::Face(converter.Shape());
        const Handle(Geom_BSplineSurface) surface =
            Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(converted));
        if (surface.IsNull())
            return PK_ERROR_cant_output_trimmed;
        // The outer loop first, numbered 0; one face is one trim set.
        std::vector<TopoDS_Wire> wires;
        const TopoDS_Wire outer = BRepTools::OuterWire(converted);
        if (!outer.IsNull())
            wires.push_back(outer);
        for (TopoDS_Iterator it(converted); it.More(); it.Next())
            if (it.Value().ShapeType() == TopAbs_WIRE && !it.Value().IsSame(outer))
                wires.push_back(TopoDS::Wire(it.Value()));
        std::vector<pk::Piece> pieces;
        std::vector<int> loops;
        for (size_t i = 0; i < wires.size(); ++i) {
            const size_t before = pieces.size();
            if (!pk::loop_pieces(converted, wires[i], pieces))
                return PK_ERROR_cant_output_trimmed;
            loops.insert(loops.end(), pieces.size() - before, static_cast<int>(i));
        }
        PK_SURF_t surf = PK_ENTITY_null;
        if (PK_ERROR_code_t error = pk::add_surf(s, surface, &surf))
            return error;
        std::vector<PK_CURVE_t> spcurves;
        std::vector<PK_INTERVAL_t> intervals;
        std::vector<PK_TOPOL_t> edges;
        for (const pk::Piece& piece : pieces) {
            Handle(Geom_Curve) image = pk::image_of(piece.uv, surface, options->curve_tolerance);
            if (image.IsNull())
                return PK_ERROR_cant_output_trimmed;
            PK_CURVE_t spcurve = PK_ENTITY_null;
            pk::CurveData data;
            data.curve = image;
            data.pcurve = piece.uv;
            data.surface = surface;
            data.surface_tag = surf;
            if (PK_ERROR_code_t error = pk::add_curve(s, std::move(data), &spcurve))
                return error;
            spcurves.push_back(spcurve);
            intervals.push_back({{piece.uv->FirstParameter(), piece.uv->LastParameter()}});
            edges.push_back(s.entities.topol_tag(entity->body, piece.edge));
        }
        const std::vector<int> sets(spcurves.size(), 0);
        int n = 0;
        PK_TRIM_data_t& trim = result->trim_data;
        result->surf = surf;
        if (PK_ERROR_code_t error = pk::give_array(spcurves, &trim.n_spcurves, &trim.spcurves))
            return error;
        for (PK_ERROR_code_t error :
             {pk::give_array(intervals, &n, &trim.intervals), pk::give_array(loops, &n, &trim.trim_loop),
              pk::give_array(sets, &n, &trim.trim_set),
              pk::give_array(std::vector<PK_GEOM_t>{surf}, &result->n_geoms, &result->geoms),
              pk::give_array(edges, &result->n_topols, &result->topols)})
            if (error)
                return error;
        return PK_ERROR_no_errors;
    });
}
