/*
 * Puts Open CASCADE shapes into the session's table as bodies and keeps tags steady when a body's
 * shape is exchanged. Sub-shapes are numbered from 1 by the body's indexed maps, and that number
 * links an old sub-shape to its replacement. Topology entities refer to their geometry by tag, so
 * a new shape means renewing both the topology's shape and the geometry's data.
 */
#include "bodies.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

namespace pk {

PK_BODY_t add_body(Session& s, const TopoDS_Shape& shape) {
    Entity entity;
    entity.cls = PK_CLASS_body;
    entity.data = BodyData{shape, {}, {}, {}};
    return s.entities.add(std::move(entity));
}

PK_BODY_type_t body_type(const TopoDS_Shape& shape) {
    // With outside given, the explorer skips what lies inside that kind: a solid with one loose
    // face beside it is general, a lone solid is not, though it has faces too.
    auto has = [&](TopAbs_ShapeEnum kind, TopAbs_ShapeEnum outside = TopAbs_SHAPE) {
        return TopExp_Explorer(shape, kind, outside).More();
    };
    // Kinds are tried from solid down to vertex, because a solid also contains faces, edges and
    // vertices and would match the later tests.
    if (has(TopAbs_SOLID))
        return has(TopAbs_FACE, TopAbs_SOLID) ? PK_BODY_type_general_c : PK_BODY_type_solid_c;
    if (has(TopAbs_FACE))
        return PK_BODY_type_sheet_c;
    if (has(TopAbs_EDGE))
        return PK_BODY_type_wire_c;
    if (has(TopAbs_VERTEX))
        return PK_BODY_type_minimum_c;
    return PK_BODY_type_empty_c;
}

std::vector<PK_ENTITY_t> topol_tags(Session& s, PK_BODY_t body_tag, TopAbs_ShapeEnum kind) {
    BodyData& body = std::get<BodyData>(s.entities.find(body_tag)->data);
    const TopTools_IndexedMapOfShape& shapes = body.shapes_of(kind);
    std::vector<PK_ENTITY_t> tags;
    tags.reserve(shapes.Extent());
    for (int i = 1; i <= shapes.Extent(); ++i)
        tags.push_back(s.entities.topol_tag(body_tag, shapes(i)));
    return tags;
}

std::optional<Entity> geometry_of(const TopoDS_Shape& sub_shape) {
    Entity geometry;
    switch (sub_shape.ShapeType()) {
    case TopAbs_FACE: {
        const Handle(Geom_Surface) surf = BRep_Tool::Surface(TopoDS::Face(sub_shape));
        if (surf.IsNull())
            return std::nullopt; // the face of a closed wire, before it has its surface
        geometry.cls = surf_class(surf);
        geometry.data = SurfData{surf};
        return geometry;
    }
    case TopAbs_EDGE: {
        double first, last;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(sub_shape), first, last);
        if (curve.IsNull())
            return std::nullopt; // a degenerate edge has no curve
        geometry.cls = curve_class(curve);
        geometry.data = CurveData{curve};
        return geometry;
    }
    case TopAbs_VERTEX:
        geometry.cls = PK_CLASS_point;
        geometry.data = PointData{BRep_Tool::Pnt(TopoDS::Vertex(sub_shape))};
        return geometry;
    default:
        return std::nullopt;
    }
}

void reshape_body(Session& s, PK_BODY_t body_tag, const TopoDS_Shape& shape) {
    s.entities.drop_fins(body_tag);
    BodyData& body = std::get<BodyData>(s.entities.find(body_tag)->data);
    struct Place {
        PK_ENTITY_t tag;
        TopAbs_ShapeEnum kind;
        int index;
    };
    std::vector<Place> places;
    // Places are read while the maps still describe the old shape; once they are cleared below,
    // the old sub-shapes have no index left to look up.
    for (PK_ENTITY_t member : body.members) {
        if (const auto* topol = std::get_if<TopolData>(&s.entities.find(member)->data)) {
            const TopAbs_ShapeEnum kind = topol->shape.ShapeType();
            places.push_back({member, kind, body.shapes_of(kind).FindIndex(topol->shape)});
        }
    }
    body.shape = shape;
    body.sound = false;
    body.sub_shapes.clear();
    body.topol_tags.Clear();
    // The new shape must list its sub-shapes in the same order: the tag of face 3 goes to whatever
    // is face 3 now.
    for (const Place& place : places) {
        const TopoDS_Shape& sub_shape = body.shapes_of(place.kind)(place.index);
        auto& topol = std::get<TopolData>(s.entities.find(place.tag)->data);
        topol.shape = sub_shape;
        body.topol_tags.Bind(sub_shape, place.tag);
        if (topol.geom == PK_ENTITY_null)
            continue;
        // Only the data is exchanged, so the geometry entity keeps its tag and class.
        if (auto geometry = geometry_of(sub_shape))
            s.entities.find(topol.geom)->data = std::move(geometry->data);
    }
}

TopoDS_Shape as_held(const BodyData& body, const TopoDS_Shape& sub_shape) {
    for (TopExp_Explorer found(body.shape, sub_shape.ShapeType()); found.More(); found.Next()) {
        // IsSame ignores orientation, so a reversed copy matches too, and the result carries the
        // orientation met in the body.
        if (found.Current().IsSame(sub_shape))
            return found.Current();
    }
    return sub_shape;
}

PK_ERROR_code_t get_topol(Session& s, PK_ENTITY_t tag, PK_CLASS_t cls, Entity*& entity, TopolData*& topol) {
    entity = s.entities.find(tag);
    if (!entity)
        return PK_ERROR_not_an_entity;
    topol = std::get_if<TopolData>(&entity->data);
    // On a wrong class entity is already set and topol may be null, so callers must test the code
    // first.
    return topol && entity->cls == cls ? PK_ERROR_no_errors : PK_ERROR_wrong_class;
}

} // namespace pk
