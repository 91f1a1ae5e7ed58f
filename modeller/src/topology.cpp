/*
 * Makes bodies from points, curves, surfaces and primitive sizes, and answers questions about a
 * body's type, its sub-shapes and their geometry. A making call checks its arguments, looks up its
 * inputs in the session's entity table, lets Open CASCADE build the shape, and ends in give_body,
 * which enters the shape in the session and hands back the tag. The list queries go through
 * ask_topol and the geometry queries through ask_attached_geom. Work runs inside pk::run, which
 * supplies the session and receives the name of the call.
 */
#include "bodies.h"
#include "call.h"
#include "geometry.h"
#include "vectors.h"

#include <modeller/pk_topol.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

using pk::Session;

namespace pk {
namespace {

// In model units: how closely a space curve must follow an SP-curve, and the size below which a
// side of a sheet counts as degenerate.
constexpr double edge_tolerance = 1e-7;

// Makes a single edge over the given interval, on the curve itself or, for an SP-curve, on its
// surface. Each edge gets vertices of its own, even where two curves end at the same point, so
// joining edges is left to the caller.
PK_ERROR_code_t make_edge(Session& s, PK_CURVE_t curve_tag, const PK_INTERVAL_t& interval,
                          TopoDS_Edge* edge) {
    CurveData* curve = nullptr;
    if (PK_ERROR_code_t error = s.entities.get(curve_tag, curve))
        return error;
    const Handle(Geom_Curve)& geometry = curve->curve;
    if (!interval_is_valid(geometry, interval))
        return PK_ERROR_bad_interval;
    // An SP-curve's edge lies on its surface, with a model-space curve of its own as every edge has.
    BRepBuilderAPI_MakeEdge maker =
        curve->pcurve.IsNull()
            ? BRepBuilderAPI_MakeEdge(geometry, interval.value[0], interval.value[1])
            : BRepBuilderAPI_MakeEdge(curve->pcurve, curve->surface, interval.value[0], interval.value[1]);
    // Edge() throws on a maker that is not done, so this test has to come first.
    if (!maker.IsDone())
        return PK_ERROR_bad_interval;
    *edge = maker.Edge();
    // An edge made from a parameter curve has no space curve until BuildCurve3d derives one. The
    // edge is already handed over when this fails, so callers must go by the returned code.
    if (!curve->pcurve.IsNull() && !BRepLib::BuildCurve3d(*edge, edge_tolerance))
        return PK_ERROR_cant_get_within_tolerance;
    return PK_ERROR_no_errors;
}

// The last step of the making calls. Its result is always success, which lets them end in one
// return; body must already have been checked for null.
PK_ERROR_code_t give_body(Session& s, const TopoDS_Shape& shape, PK_BODY_t* body) {
    *body = add_body(s, shape);
    return PK_ERROR_no_errors;
}

PK_ERROR_code_t ask_topol(const char* call, PK_BODY_t body, TopAbs_ShapeEnum kind, int* n,
                          PK_ENTITY_t** tags) {
    return run(call, [&](Session& s) {
        BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        return give_array(topol_tags(s, body, kind), n, tags);
    });
}

// The geometry of a face, edge or vertex: made from the sub-shape when first asked, then kept.
PK_ERROR_code_t ask_attached_geom(const char* call, PK_ENTITY_t tag, PK_CLASS_t cls, PK_GEOM_t* geom) {
    // The class comes from the public call and goes to get_topol with the tag, so one body of code
    // serves faces, edges and vertices.
    return run(call, [&](Session& s) {
        if (!geom)
            return PK_ERROR_bad_value;
        Entity* entity = nullptr;
        TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = get_topol(s, tag, cls, entity, topol))
            return error;
        if (topol->geom != PK_ENTITY_null) {
            *geom = topol->geom;
            return PK_ERROR_no_errors;
        }
        // A sub-shape may have no geometry to give. The answer is then the null tag with success,
        // not an error, and nothing is stored, so the next call tries again.
        std::optional<Entity> made = geometry_of(topol->shape);
        *geom = made ? s.entities.attached_geom_tag(tag, std::move(*made)) : PK_ENTITY_null;
        return PK_ERROR_no_errors;
    });
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_POINT_make_minimum_body(PK_POINT_t point, PK_BODY_t* body) {
    return pk::run("PK_POINT_make_minimum_body", [&](Session& s) {
        if (!body)
            return PK_ERROR_bad_value;
        pk::PointData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(point, data))
            return error;
        // The body is a bare vertex at the point's position. Only the position is passed on, so
        // the body keeps no link to the point's tag.
        return pk::give_body(s, BRepBuilderAPI_MakeVertex(data->position).Vertex(), body);
    });
}

PK_ERROR_code_t PK_BODY_create_solid_block(double x, double y, double z, const PK_AXIS2_sf_t* basis_set,
                                           PK_BODY_t* body) {
    return pk::run("PK_BODY_create_solid_block", [&](Session& s) {
        if (!basis_set || !body)
            return PK_ERROR_bad_value;
        for (double size : {x, y, z}) {
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // sizes. The limit is Open CASCADE's confusion distance, 1e-7: a side of 1e-8 would
            // have ends that count as the same point.
            if (!(size > Precision::Confusion()) || !std::isfinite(size))
                return PK_ERROR_bad_value;
        }
        gp_Ax2 basis;
        if (PK_ERROR_code_t error = pk::to_ax2(*basis_set, &basis))
            return error;
        // MakeBox puts one corner at the basis location and runs x, y and z along the basis axes.
        return pk::give_body(s, BRepPrimAPI_MakeBox(basis, x, y, z).Solid(), body);
    });
}

PK_ERROR_code_t PK_BODY_create_solid_cyl(double radius, double height, const PK_AXIS2_sf_t* basis_set,
                                         PK_BODY_t* body) {
    return pk::run("PK_BODY_create_solid_cyl", [&](Session& s) {
        if (!basis_set || !body)
            return PK_ERROR_bad_value;
        // The same limits as for a block, applied to the radius and not the diameter.
        for (double size : {radius, height}) {
            if (!(size > Precision::Confusion()) || !std::isfinite(size))
                return PK_ERROR_bad_value;
        }
        gp_Ax2 basis;
        if (PK_ERROR_code_t error = pk::to_ax2(*basis_set, &basis))
            return error;
        // The base circle is centred on the basis location, and the height runs along the basis z
        // axis.
        return pk::give_body(s, BRepPrimAPI_MakeCylinder(basis, radius, height).Solid(), body);
    });
}

PK_ERROR_code_t PK_SURF_make_sheet_body(PK_SURF_t surf, PK_UVBOX_t uvbox, PK_BODY_t* body) {
    // Default options stand in for the caller's, so both forms share the same checks and
    // construction.
    const PK_SURF_make_sheet_body_o_t options;
    return PK_SURF_make_sheet_body_2(surf, uvbox, &options, body);
}

PK_ERROR_code_t PK_SURF_make_sheet_body_2(PK_SURF_t surf, PK_UVBOX_t uvbox,
                                          const PK_SURF_make_sheet_body_o_t* options, PK_BODY_t* body) {
    return pk::run("PK_SURF_make_sheet_body", [&](Session& s) {
        if (!body || !options)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        pk::SurfData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(surf, data))
            return error;
        const Handle(Geom_Surface)& geometry = data->surf;
        if (!pk::uvbox_is_valid(geometry, uvbox))
            return PK_ERROR_uvbox_outside_surf;
        // The box holds its low corner and then its high corner, while MakeFace wants both u
        // limits before both v limits. A box of 0, 1, 2, 3 means u from 0 to 2 and v from 1 to 3;
        // passing the four in stored order would make a different face.
        const double u0 = uvbox.param[0], v0 = uvbox.param[1], u1 = uvbox.param[2], v1 = uvbox.param[3];
        // The tolerance decides which sides shrink to a point, such as the side of a sphere's
        // patch that lies on a pole.
        BRepBuilderAPI_MakeFace maker(geometry, u0, u1, v0, v1, pk::edge_tolerance);
        if (!maker.IsDone())
            return PK_ERROR_uvbox_outside_surf;
        // The check is optional and looks at the finished face, before it enters the session, so a
        // refused sheet leaves no body behind.
        if (options->check && !BRepCheck_Analyzer(maker.Face()).IsValid())
            return PK_ERROR_bad_sheet;
        return pk::give_body(s, maker.Face(), body);
    });
}

PK_ERROR_code_t PK_CURVE_make_wire_body(PK_CURVE_t curve, PK_INTERVAL_t interval, PK_BODY_t* body) {
    return pk::run("PK_CURVE_make_wire_body", [&](Session& s) {
        if (!body)
            return PK_ERROR_bad_value;
        TopoDS_Edge edge;
        if (PK_ERROR_code_t error = pk::make_edge(s, curve, interval, &edge))
            return error;
        // The edge is wrapped in a wire so that the body is a wire even with one curve, as it is
        // in the form that takes several.
        TopoDS_Wire wire;
        BRep_Builder builder;
        builder.MakeWire(wire);
        builder.Add(wire, edge);
        return pk::give_body(s, wire, body);
    });
}

PK_ERROR_code_t PK_CURVE_make_wire_body_2(int n_curves, const PK_CURVE_t* curves, const PK_INTERVAL_t* bounds,
                                          const PK_CURVE_make_wire_body_o_t* options, PK_BODY_t* body) {
    return pk::run("PK_CURVE_make_wire_body_2", [&](Session& s) {
        if (n_curves < 1 || !curves || !bounds || !options || !body)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        // This tolerance is the gap allowed between curve ends when they are joined; it does not
        // affect how the edges are made.
        if (!(options->tolerance > 0.0) || !std::isfinite(options->tolerance))
            return PK_ERROR_bad_value;
        Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
        // The edges are all made before anything enters the session, so a bad curve or interval at
        // any place in the list leaves no body.
        for (int i = 0; i < n_curves; ++i) {
            TopoDS_Edge edge;
            if (PK_ERROR_code_t error = pk::make_edge(s, curves[i], bounds[i], &edge))
                return error;
            edges->Append(edge);
        }
        Handle(TopTools_HSequenceOfShape) wires;
        // Standard_False joins edges whose ends lie within the tolerance. Standard_True would ask
        // for shared vertices, which these separately made edges do not have, so they would stay
        // apart.
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, options->tolerance, Standard_False, wires);
        if (wires->Length() == 1)
            return pk::give_body(s, wires->Value(1), body);
        // Three curves of which only two meet give two wires: an error here, unless the caller
        // accepts disjoint pieces, which then go into one compound as one body.
        if (!options->allow_disjoint)
            return PK_ERROR_bad_topology;
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        for (const TopoDS_Shape& wire : *wires)
            builder.Add(compound, wire);
        return pk::give_body(s, compound, body);
    });
}

PK_ERROR_code_t PK_BODY_ask_type(PK_BODY_t body, PK_BODY_type_t* body_type) {
    return pk::run("PK_BODY_ask_type", [&](Session& s) {
        // The output pointer is tested before the tag, so a null pointer gives bad_value even when
        // the tag is wrong too. The type is worked out from the shape on each call.
        if (!body_type)
            return PK_ERROR_bad_value;
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        *body_type = pk::body_type(data->shape);
        return PK_ERROR_no_errors;
    });
}

// This and the next three queries differ only in the kind of sub-shape they pass on, so a change
// to how lists are returned belongs in ask_topol.
PK_ERROR_code_t PK_BODY_ask_faces(PK_BODY_t body, int* n_faces, PK_FACE_t** faces) {
    return pk::ask_topol("PK_BODY_ask_faces", body, TopAbs_FACE, n_faces, faces);
}

PK_ERROR_code_t PK_BODY_ask_edges(PK_BODY_t body, int* n_edges, PK_EDGE_t** edges) {
    return pk::ask_topol("PK_BODY_ask_edges", body, TopAbs_EDGE, n_edges, edges);
}

PK_ERROR_code_t PK_BODY_ask_vertices(PK_BODY_t body, int* n_vertices, PK_VERTEX_t** vertices) {
    return pk::ask_topol("PK_BODY_ask_vertices", body, TopAbs_VERTEX, n_vertices, vertices);
}

PK_ERROR_code_t PK_BODY_ask_shells(PK_BODY_t body, int* n_shells, PK_SHELL_t** shells) {
    return pk::ask_topol("PK_BODY_ask_shells", body, TopAbs_SHELL, n_shells, shells);
}

PK_ERROR_code_t PK_FACE_ask_surf(PK_FACE_t face, PK_SURF_t* surf) {
    return pk::ask_attached_geom("PK_FACE_ask_surf", face, PK_CLASS_face, surf);
}

PK_ERROR_code_t PK_EDGE_ask_curve(PK_EDGE_t edge, PK_CURVE_t* curve) {
    return pk::ask_attached_geom("PK_EDGE_ask_curve", edge, PK_CLASS_edge, curve);
}

// For a body from PK_POINT_make_minimum_body this gives a point made from the vertex, not the tag
// the body was created from.
PK_ERROR_code_t PK_VERTEX_ask_point(PK_VERTEX_t vertex, PK_POINT_t* point) {
    return pk::ask_attached_geom("PK_VERTEX_ask_point", vertex, PK_CLASS_vertex, point);
}
