/*
 * Finds the sub-shape kind of a topology class by trying six kinds through topol_class; no match
 * gives nullopt.
 */
#include "body_attrib.h"

#include "entity_table.h"

namespace pk {

std::optional<TopAbs_ShapeEnum> owner_kind(PK_CLASS_t owner_class) {
    for (TopAbs_ShapeEnum kind :
         {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE, TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
        if (topol_class(kind) == owner_class)
            return kind;
    }
    return std::nullopt;
}

} // namespace pk
