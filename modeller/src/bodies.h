// Bodies as shapes: making body entities, telling their type, and finding their topology by tag.
#pragma once

#include "session.h"

#include <TopoDS_Shape.hxx>

#include <optional>

namespace pk {

PK_BODY_t add_body(Session& s, const TopoDS_Shape& shape);
PK_BODY_type_t body_type(const TopoDS_Shape& shape);

// The body's sub-shapes of a kind, as tags, in their fixed order.
std::vector<PK_ENTITY_t> topol_tags(Session& s, PK_BODY_t body, TopAbs_ShapeEnum kind);

// The geometry entity of a face, edge or vertex; none for an edge without a curve.
std::optional<Entity> geometry_of(const TopoDS_Shape& sub_shape);

// Gives a body a new shape of the same structure (moved, or turned the other way): its topology keeps
// its tags, found by place, and their geometry follows.
void reshape_body(Session& s, PK_BODY_t body, const TopoDS_Shape& shape);

// The sub-shape as the body holds it, oriented as the body's shape uses it.
TopoDS_Shape as_held(const BodyData& body, const TopoDS_Shape& sub_shape);

// The topology entity of the given class behind a tag.
PK_ERROR_code_t get_topol(Session& s, PK_ENTITY_t tag, PK_CLASS_t cls, Entity*& entity, TopolData*& topol);

} // namespace pk
