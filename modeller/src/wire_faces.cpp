// Wires grown curve by curve from a point, and the face a closed one bounds: a surface attached to
// it, or one fitted to it.
#include "wire_faces.h"
#include "bodies.h"
#include "call.h"
#include "geometry.h"

#include <modeller/pk_imprint.h>
#include <modeller/pk_topol_create.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFill_Filling.hxx>
#include <BRepGProp.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

using pk::Session;

namespace pk {
namespace {

// A wire lies on a surface when its edges do within this distance.
constexpr double on_surface_tolerance = 1e-4;
constexpr int samples_per_edge = 8;
constexpr double heal_max_tolerance = 1e-3;

// The vertices that end one edge only: a minimum body's vertex, or the two ends of an open wire.
std::vector<gp_Pnt> open_ends(const TopoDS_Shape& shape) {
    std::vector<gp_Pnt> ends;
    if (shape.ShapeType() == TopAbs_VERTEX) {
        ends.push_back(BRep_Tool::Pnt(TopoDS::Vertex(shape)));
        return ends;
    }
    TopTools_IndexedDataMapOfShapeListOfShape edges_at;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, edges_at);
    for (int i = 1; i <= edges_at.Extent(); ++i)
        if (edges_at(i).Extent() == 1)
            ends.push_back(BRep_Tool::Pnt(TopoDS::Vertex(edges_at.FindKey(i))));
    return ends;
}

bool meets(const std::vector<gp_Pnt>& ends, const gp_Pnt& p) {
    return std::any_of(ends.begin(), ends.end(),
                       [&](const gp_Pnt& end) { return end.Distance(p) <= PK_BODY_wire_join_tolerance; });
}

// The wire's edges and the new one joined into one wire; a null wire when they do not join.
TopoDS_Wire joined_wire(const TopoDS_Shape& shape, const TopoDS_Edge& edge) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
        edges->Append(e.Current());
    edges->Append(edge);
    Handle(TopTools_HSequenceOfShape) wires;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, PK_BODY_wire_join_tolerance, Standard_False, wires);
    return wires->Length() == 1 ? TopoDS::Wire(wires->Value(1)) : TopoDS_Wire();
}

bool is_closed(const TopoDS_Wire& wire) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(wire, first, last);
    return !first.IsNull() && (first.IsSame(last) || BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last)) <=
                                                         PK_BODY_wire_join_tolerance);
}

// The closed wire a face of a wire body is bounded by, and that face; null unless the face has no
// surface yet.
PK_ERROR_code_t find_bare_face(Session& s, PK_FACE_t face, PK_BODY_t& body, TopoDS_Wire& wire) {
    Entity* entity = nullptr;
    TopolData* topol = nullptr;
    if (PK_ERROR_code_t error = get_topol(s, face, PK_CLASS_face, entity, topol))
        return error;
    if (!is_wire_face(s, face))
        return PK_ERROR_not_free; // it has its surface, or belongs to a body being described
    body = entity->body;
    TopoDS_Iterator loops(topol->shape);
    if (!loops.More())
        return PK_ERROR_bad_topology;
    wire = TopoDS::Wire(loops.Value());
    return PK_ERROR_no_errors;
}

bool lies_on(const TopoDS_Wire& wire, const Handle(Geom_Surface) & surf) {
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
        const BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        for (int i = 0; i <= samples_per_edge; ++i) {
            const double t = curve.FirstParameter() +
                             (curve.LastParameter() - curve.FirstParameter()) * i / samples_per_edge;
            GeomAPI_ProjectPointOnSurf projector(curve.Value(t), surf);
            if (projector.NbPoints() == 0 || projector.LowerDistance() > on_surface_tolerance)
                return false;
        }
    }
    return true;
}

// The face of the surface the wire bounds, its curves on the surface made and the wire turned to run
// round it (a face whose wire runs the other way has a negative area); null when the face does not
// come out sound or bounds nothing.
TopoDS_Face face_in_wire(const Handle(Geom_Surface) & surf, const TopoDS_Wire& wire) {
    const auto fixed_face = [&](const TopoDS_Wire& w, double& area) -> TopoDS_Face {
        BRep_Builder builder;
        TopoDS_Face face;
        builder.MakeFace(face, surf, on_surface_tolerance);
        builder.Add(face, w);
        ShapeFix_Face fixer(face);
        fixer.SetPrecision(on_surface_tolerance);
        fixer.SetMaxTolerance(heal_max_tolerance);
        fixer.FixOrientationMode() = 0;
        fixer.Perform();
        const TopoDS_Shape fixed = fixer.Result();
        if (fixed.IsNull() || fixed.ShapeType() != TopAbs_FACE)
            return {};
        GProp_GProps props;
        BRepGProp::SurfaceProperties(fixed, props);
        area = props.Mass();
        return TopoDS::Face(fixed);
    };
    double area = 0.0;
    TopoDS_Face face = fixed_face(wire, area);
    if (!face.IsNull() && area < 0.0)
        face = fixed_face(TopoDS::Wire(wire.Reversed()), area);
    if (face.IsNull() || area <= Precision::Confusion() * on_surface_tolerance)
        return {};
    return face;
}

// A face on a surface spanned over the wire's edges; null when the wire spans none (the spanning
// throws on a wire that bounds nothing).
TopoDS_Face face_spanned_over(const TopoDS_Wire& wire) {
    try {
        BRepFill_Filling filling;
        for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next())
            filling.Add(TopoDS::Edge(e.Current()), GeomAbs_C0);
        filling.Build();
        return filling.IsDone() ? face_in_wire(BRep_Tool::Surface(filling.Face()), wire) : TopoDS_Face();
    } catch (const Standard_Failure&) {
        return {};
    }
}

// The body becomes the sheet of the face, which keeps its tag.
void give_face(Session& s, PK_BODY_t body, PK_FACE_t face, const TopoDS_Face& made) {
    BodyData& data = std::get<BodyData>(s.entities.find(body)->data);
    std::erase(data.members, face);
    s.entities.replace_shape(body, made);
    auto& topol = std::get<TopolData>(s.entities.find(face)->data);
    topol.shape = made;
    topol.geom = PK_ENTITY_null;
    data.topol_tags.Bind(made, face);
    data.members.push_back(face);
}

} // namespace

PK_ERROR_code_t attach_surf_to_wire_face(Session& s, PK_FACE_t face, PK_SURF_t surf, bool sense) {
    PK_BODY_t body = PK_ENTITY_null;
    TopoDS_Wire wire;
    if (PK_ERROR_code_t error = find_bare_face(s, face, body, wire))
        return error;
    Handle(Geom_Surface) surface;
    if (PK_ERROR_code_t error = get_surf(s, surf, surface))
        return error;
    if (!lies_on(wire, surface))
        return PK_ERROR_not_on_surf;
    TopoDS_Face made = face_in_wire(Handle(Geom_Surface)::DownCast(surface->Copy()), wire);
    if (made.IsNull())
        return PK_ERROR_bad_topology;
    if (!sense)
        made.Reverse();
    give_face(s, body, face, made);
    return PK_ERROR_no_errors;
}

bool is_wire_face(Session& s, PK_FACE_t face) {
    const Entity* entity = s.entities.find(face);
    const auto* topol = entity ? std::get_if<TopolData>(&entity->data) : nullptr;
    // A face of a body still being described has no shape at all.
    return topol && entity->cls == PK_CLASS_face && !topol->shape.IsNull() &&
           BRep_Tool::Surface(TopoDS::Face(topol->shape)).IsNull();
}

} // namespace pk

PK_ERROR_code_t PK_BODY_imprint_curve(PK_BODY_t body, PK_CURVE_t curve, PK_INTERVAL_t interval) {
    return pk::run("PK_BODY_imprint_curve", [&](Session& s) {
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        const PK_BODY_type_t type = pk::body_type(data->shape);
        if (type != PK_BODY_type_minimum_c && type != PK_BODY_type_wire_c)
            return PK_ERROR_wrong_class; // a closed wire, which has its face, grows no further
        Handle(Geom_Curve) geom;
        pk::CurveData* curve_data = nullptr;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, geom, &curve_data))
            return error;
        if (curve_data->dimension != 3)
            return PK_ERROR_wrong_class;
        if (!pk::interval_is_valid(geom, interval))
            return PK_ERROR_bad_interval;
        BRepBuilderAPI_MakeEdge maker(geom, interval.value[0], interval.value[1]);
        if (!maker.IsDone())
            return PK_ERROR_bad_interval;
        const std::vector<gp_Pnt> ends = pk::open_ends(data->shape);
        if (!pk::meets(ends, geom->Value(interval.value[0])) &&
            !pk::meets(ends, geom->Value(interval.value[1])))
            return PK_ERROR_discontinuous;
        const TopoDS_Wire wire = pk::joined_wire(data->shape, maker.Edge());
        if (wire.IsNull())
            return PK_ERROR_discontinuous;
        TopoDS_Shape grown = wire;
        if (pk::is_closed(wire)) {
            BRep_Builder builder;
            TopoDS_Face bare;
            builder.MakeFace(bare);
            builder.Add(bare, wire);
            grown = bare;
        }
        s.entities.replace_shape(body, grown);
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_FACE_attach_surf_fitting(PK_FACE_t face, PK_LOGICAL_t check_face,
                                            PK_FACE_fitting_status_t* status) {
    return pk::run("PK_FACE_attach_surf_fitting", [&](Session& s) {
        if (!status)
            return PK_ERROR_bad_value;
        PK_BODY_t body = PK_ENTITY_null;
        TopoDS_Wire wire;
        if (PK_ERROR_code_t error = pk::find_bare_face(s, face, body, wire))
            return error;
        *status = PK_FACE_fitting_failed_c;
        TopoDS_Face made;
        // The plane the wire lies in, else a surface spanned over its edges.
        if (BRepLib_FindSurface plane(wire, pk::on_surface_tolerance, Standard_True); plane.Found())
            made = pk::face_in_wire(plane.Surface(), wire);
        if (made.IsNull())
            made = pk::face_spanned_over(wire);
        if (made.IsNull() || (check_face && !BRepCheck_Analyzer(made).IsValid()))
            return PK_ERROR_no_errors;
        pk::give_face(s, body, face, made);
        *status = PK_FACE_fitting_ok_c;
        return PK_ERROR_no_errors;
    });
}
