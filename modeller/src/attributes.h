// Attribute definitions the session starts with, and attaching attributes to entities.
#pragma once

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

} // namespace pk
