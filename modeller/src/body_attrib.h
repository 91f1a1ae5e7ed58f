// An attribute of a body or of one of its sub-shapes, keyed so that it survives a copy or a round trip
// through a file: the owner's class and its 1-based place in the body's fixed order of sub-shapes of that
// class (the body itself: class body, place 0).
#pragma once

#include <modeller/pk_types.h>

#include <TopAbs_ShapeEnum.hxx>

#include <optional>
#include <string>
#include <vector>

namespace pk {

struct BodyAttrib {
    PK_CLASS_t owner_class = PK_CLASS_body;
    int owner_index = 0;
    std::string attdef;
    std::vector<std::vector<double>> fields;
};

// The sub-shape kind that attributes of a topology class are keyed by; none for the body itself.
std::optional<TopAbs_ShapeEnum> owner_kind(PK_CLASS_t owner_class);

} // namespace pk
