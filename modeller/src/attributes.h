// Attribute definitions the session starts with, and attaching attributes to entities.
#pragma once

#include "body_attrib.h"
#include "session.h"

#include <string_view>

namespace pk {

void add_system_attdefs(Session& session);
PK_ATTDEF_t find_attdef(const Session& session, std::string_view name);
// A new, empty attribute of the definition on the owner, replacing one the owner already has.
PK_ERROR_code_t attach_attrib(EntityTable& entities, PK_ENTITY_t owner, PK_ATTDEF_t attdef,
                              PK_ATTRIB_t* attrib);
// Sets one field, checked against the definition.
PK_ERROR_code_t set_field(EntityTable& entities, PK_ATTRIB_t attrib, int field, std::vector<double> values);

// The attributes of a body and of its sub-shapes, keyed by owner class and place.
std::vector<BodyAttrib> collect_body_attribs(Session& session, PK_BODY_t body);
// Whether every attribute names a definition of the session with fields of its sizes.
bool body_attribs_fit(const Session& session, const std::vector<BodyAttrib>& attribs);
// Attaches the attributes to a body of the same shape as the one they were collected from; those the
// definition does not allow on their owner are left out.
void apply_body_attribs(Session& session, PK_BODY_t body, const std::vector<BodyAttrib>& attribs);

// An attribute of a body's topology with the sub-shape it sits on, to carry it over when operations
// replace the topology.
struct ShapeAttrib {
    TopoDS_Shape shape;
    PK_ATTDEF_t attdef;
    std::vector<std::vector<double>> fields;
};
std::vector<ShapeAttrib> topology_attribs(Session& session, PK_BODY_t body);
// Puts the attribute on the body's sub-shape; nothing when the body has no such sub-shape.
void attach_to_shape(Session& session, PK_BODY_t body, const TopoDS_Shape& sub_shape,
                     const ShapeAttrib& attrib);

} // namespace pk
