#include "bodies.h"

#include <TopExp_Explorer.hxx>

namespace pk {

PK_BODY_t add_body(Session& s, const TopoDS_Shape& shape) {
    Entity entity;
    entity.cls = PK_CLASS_body;
    entity.data = BodyData{shape, {}, {}, {}};
    return s.entities.add(std::move(entity));
}

PK_BODY_type_t body_type(const TopoDS_Shape& shape) {
    auto has = [&](TopAbs_ShapeEnum kind, TopAbs_ShapeEnum outside = TopAbs_SHAPE) {
        return TopExp_Explorer(shape, kind, outside).More();
    };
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

PK_ERROR_code_t get_topol(Session& s, PK_ENTITY_t tag, PK_CLASS_t cls, Entity*& entity, TopolData*& topol) {
    entity = s.entities.find(tag);
    if (!entity)
        return PK_ERROR_not_an_entity;
    topol = std::get_if<TopolData>(&entity->data);
    return topol && entity->cls == cls ? PK_ERROR_no_errors : PK_ERROR_wrong_class;
}

} // namespace pk
